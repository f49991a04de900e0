import QtQuick
import dwel.vorlane
import vorlane.test

// Stands in for the main window's scope in a Quick test: a test file's root is a TestHost, so
// the documents it creates find px(), appWindow, mainWindow and the main window's functions by
// name, as they do in the program. Every function records its call in the Journal under
// "host"; pushPopup() also creates and opens the popup (an address is taken relative to the
// module's folder) and popPopup() closes the latest, so a test can reach into it. The host
// mirrors its content in a right-to-left language, as the main window does.
Item {
    id: host

    readonly property var appWindow: Window.window
    readonly property var mainWindow: Window.window
    // The popups pushPopup() opened, the latest last.
    property var popups: []
    // Flipped by a page's question-mark button, as on the main window.
    property bool oddBetaAnimation: false
    // The right pane a test set up: removeViews() walks its stack, as the main window's does.
    property var rightPane: null
    // Read by the call window of an outgoing call, as on the main window.
    property bool shouldEnableVideo: false

    function record(name: string, args: var): void {
        Journal.record("host", name, args)
    }
    function px(size: real): real {
        return size
    }
    function resolved(url) {
        const text = String(url)
        return text.indexOf(":") >= 0 ? text : "qrc:/dwel/vorlane/" + text
    }
    function pushPopup(url, properties, parent) {
        record("pushPopup", [String(url), properties ?? null])
        const component = typeof url === "object" ? url : Qt.createComponent(resolved(url))
        if (component.status !== Component.Ready)
            return null
        const window = host.Window.window
        const popup = component.createObject(parent ?? (window ? window.contentItem : host),
                                             properties ?? {})
        if (popup === null)
            return null
        popups = popups.concat([popup])
        if (typeof popup.open === "function")
            popup.open()
        return popup
    }
    function showPopup(url, properties, parent) {
        return pushPopup(url, properties, parent)
    }
    function popPopup(): void {
        record("popPopup", [])
        if (popups.length === 0)
            return
        const popup = popups[popups.length - 1]
        popups = popups.slice(0, popups.length - 1)
        if (typeof popup.close === "function")
            popup.close()
        popup.destroy()
    }
    function showSnackbar(message, callback, showIcon, parent): void {
        record("showSnackbar", [message, showIcon ?? false])
    }
    function changeView(url, parameters) {
        record("changeView", [String(url), parameters ?? null])
        return null
    }
    function replaceView(url, parameters) {
        record("replaceView", [String(url), parameters ?? null])
        return null
    }
    function quitApplication(): void {
        record("quitApplication", [])
    }
    function removeViews(pageChain: string): void {
        record("removeViews", [pageChain])
        if (rightPane)
            rightPane.removeChain(pageChain)
    }
    function focusToRightPane(): void {
        record("focusToRightPane", [])
    }
    function openChat(chatId, peerType, replace, messageId, messageText) {
        record("openChat", [chatId, peerType, replace ?? true, messageId ?? "", messageText ?? ""])
        return null
    }
    function openChatWithMessageId(messageId): void {
        record("openChatWithMessageId", [messageId])
    }
    function openSettings(pageUrl): void {
        record("openSettings", [String(pageUrl)])
    }
    function showBusyOverlay(): void {
        record("showBusyOverlay", [])
    }
    function hideBusyOverlay(): void {
        record("hideBusyOverlay", [])
    }
    function addCancellableAction(action): void {
        record("addCancellableAction", [action])
    }
    // The dialogs answer nothing by themselves: a test calls the recorded callback.
    function showConfirmationDialog(title, confirmText, cancelText, danger, confirmCallback): void {
        record("showConfirmationDialog", [title, confirmText, cancelText, danger, confirmCallback])
    }
    function showConfirmationDialogMessage(title, message, confirmText, cancelText, danger,
                                           confirmCallback): void {
        record("showConfirmationDialogMessage",
               [title, message, confirmText, cancelText, danger ?? false, confirmCallback])
    }
    function showErrorDialog(message, title): void {
        record("showErrorDialog", [message, title ?? ""])
    }
    function showPinPopup(pinObject, callback): void {
        record("showPinPopup", [pinObject, callback])
    }
    function showHidePopup(hiddenObject): void {
        record("showHidePopup", [hiddenObject])
    }
    function showShowPopup(showObject): void {
        record("showShowPopup", [showObject])
    }
    // As the main window: one snackbar, then the valid object stores the flag.
    function updateChatHidden(hiddenObject, value): void {
        record("updateChatHidden", [hiddenObject, value])
        if (value && AppSettings.hidePasswordValue === "")
            showSnackbar(qsTrId("HideChatMessage.PasswordSet"))
        else if (value)
            showSnackbar(qsTrId("HideChatMessage.ChatHidden"))
        else
            showSnackbar(qsTrId("HideChatMessage.ChatNotHidden"))
        if (hiddenObject && hiddenObject.valid)
            hiddenObject.updateHidden(value)
    }
    function photoPreviewPopupShow(url, rounded): void {
        record("photoPreviewPopupShow", [String(url), rounded ?? false])
    }
    // The main window's status marks of the user's own messages.
    function messageStatusToIcon(status): string {
        const names = ["sending", "sent", "delivered", "viewed"]
        return status >= 0 && status < names.length
                ? Theme.image("icon/12/fill/" + names[status] + "_chatlist") : ""
    }
    function showFriendRequestPopup(pkHash): void {
        record("showFriendRequestPopup", [pkHash])
    }
    function showFriendRejectDialog(pkHash, displayName): void {
        record("showFriendRejectDialog", [pkHash, displayName])
    }
    function showFriendWarningPopup(pkHash): void {
        record("showFriendWarningPopup", [pkHash])
    }
    function showDeleteContactAndChatPopup(pkHash, removeContact): void {
        record("showDeleteContactAndChatPopup", [pkHash, removeContact])
    }
    function showCleanChatDialog(pkHash, groupUuid, showCheckbox): void {
        record("showCleanChatDialog", [pkHash, groupUuid, showCheckbox])
    }
    function showDeleteGroupDialog(groupUuid): void {
        record("showDeleteGroupDialog", [groupUuid])
    }
    function showError404(incoming): void {
        record("showError404", [incoming])
    }
    function openMedia(message, peer): void {
        record("openMedia", [message, peer])
    }
    function openFavorites(): void {
        record("openFavorites", [])
    }
    function addContact(url): void {
        record("addContact", [String(url)])
    }
    // The main window's texts, in English where the translations do not hold them yet.
    function messageStatusToText(status: int): string {
        const ids = ["ChatViewController.StatusText.sending", "ChatViewController.StatusText.sent",
                     "ChatViewController.StatusText.delivered", "ChatViewController.StatusText.read"]
        const english = ["Sending", "Sent", "Delivered", "Viewed"]
        if (status < 0 || status >= ids.length)
            return ""
        const text = qsTrId(ids[status])
        return text === ids[status] ? english[status] : text
    }
    function avatarColor(): color {
        return "#808080"
    }
    function player(): var {
        record("player", [])
        return null
    }
    function makeCall(hash, isFriend, group, sessionId): void {
        record("makeCall", [hash, isFriend ?? false, group ?? false, sessionId ?? ""])
    }
    function checkMicrophonePermission(grantedCallback, deniedCallback): void {
        record("checkMicrophonePermission", [grantedCallback, deniedCallback])
    }
    function checkCameraPermission(grantedCallback, deniedCallback): void {
        record("checkCameraPermission", [grantedCallback, deniedCallback])
    }
    function showMicrophonePermissionWarning(): void {
        record("showMicrophonePermissionWarning", [])
    }
    function createCallWindow(peer, sessionId, isIncoming, enableVideo): void {
        record("createCallWindow", [peer, sessionId, isIncoming, enableVideo])
    }
    function openProfile(pkHash): void {
        record("openProfile", [pkHash])
    }

    width: Rig.windowWidth
    height: Rig.windowHeight
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // The main window mirrors itself as a whole, popups included: they lie in the window's
    // overlay, beside the host, and mirror only with the window's content.
    Binding {
        target: host.Window.window ? host.Window.window.contentItem.LayoutMirroring : null
        property: "enabled"
        value: host.LayoutMirroring.enabled
    }
    Binding {
        target: host.Window.window ? host.Window.window.contentItem.LayoutMirroring : null
        property: "childrenInherit"
        value: true
    }
}
