import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import QtQuick.Window
import dwel.vorlane

// The program's one main window and the interface's shared scope: the tab pages over the
// navigation bar on the left, the right pane's page stack on the right, the overlays above both,
// and the functions every document inside calls by name (px, changeView, openChat, pushPopup...).
QQC.ApplicationWindow {
    id: appWindow

    readonly property QQC.ApplicationWindow mainWindow: appWindow
    readonly property bool isProfileDefault: Qt.application.name === "VorlaneDesktop"
                                             || Qt.application.name === "Vorlane"
    readonly property string profileName: appWindow.isProfileDefault
                                          ? "" : Utils.fill(" (%1)", Qt.application.name)
    property bool forceActive: false
    property bool oddBetaAnimation: false
    property bool shouldEnableVideo: false
    // The popup stack, the top one last; all but the top one are open at opacity 0.
    property alias popups: windowPopups.popups
    // Shift-clicks of the server-settings gesture on the connection banner.
    readonly property ServerSettingsGesture serverSettingsGesture: splitViewLeft.banners.serverSettingsGesture
    // The callbacks of the latest microphone and camera checks.
    property alias microphonePermissionGrantedCallback: callWindows.microphonePermissionGrantedCallback
    property alias microphonePermissionDeniedCallback: callWindows.microphonePermissionDeniedCallback
    property alias cameraPermissionGrantedCallback: callWindows.cameraPermissionGrantedCallback
    property alias cameraPermissionDeniedCallback: callWindows.cameraPermissionDeniedCallback
    property alias notificationWindow: windowNotifications.notificationWindow
    property var __mediaPlayer: null
    // A close request refused during a call: carried out when the call ends, unless the person
    // brought the minimised window back meanwhile.
    property bool closeAfterCall: false
    // The user whose profile was opened last.
    property alias contact: navigation.contact
    // The tab pages, null until their tab is first shown. Only the chats page, shown at start, is
    // named by its type: the others' documents load with their first visit.
    readonly property var contactsView: splitViewLeft.tabPages.contactsView
    readonly property ChatsPage chatView: splitViewLeft.tabPages.chatView
    readonly property var callsView: splitViewLeft.tabPages.callsView
    readonly property var settingsView: splitViewLeft.tabPages.settingsView
    // How long after the window is made the kept chat page of the right pane is made, in ms.
    property alias chatPagePrepareDelay: navigation.chatPagePrepareDelay

    // Sizes.

    function px(size: real): real {
        return Theme.scale(size)
    }

    function messageStatusToIcon(status: int): string {
        switch (status) {
        case MessageManager.MessageStatusPersisted:
            return Theme.image("icon/12/fill/sending_chatlist")
        case MessageManager.MessageStatusSent:
            return Theme.image("icon/12/fill/sent_chatlist")
        case MessageManager.MessageStatusDelivered:
            return Theme.image("icon/12/fill/delivered_chatlist")
        case MessageManager.MessageStatusRead:
            return Theme.image("icon/12/fill/viewed_chatlist")
        }
        return ""
    }

    function messageStatusToText(status: int): string {
        switch (status) {
        case MessageManager.MessageStatusPersisted:
            //% "Sending"
            return qsTrId("ChatViewController.StatusText.sending")
        case MessageManager.MessageStatusSent:
            //% "Sent"
            return qsTrId("ChatViewController.StatusText.sent")
        case MessageManager.MessageStatusDelivered:
            //% "Delivered"
            return qsTrId("ChatViewController.StatusText.delivered")
        case MessageManager.MessageStatusRead:
            //% "Viewed"
            return qsTrId("ChatViewController.StatusText.read")
        }
        return ""
    }

    function avatarColor(): color {
        return Qt.rgba(Math.random(), Math.random(), Math.random(), 1)
    }

    // Made on first use: a media player opens the audio system, and its type comes with the
    // media player module. Null when the module does not load.
    function player(): var {
        if (!appWindow.__mediaPlayer && QmlUtils.loadMediaPlayer())
            appWindow.__mediaPlayer = Qt.createComponent("SharedMediaPlayer.qml").createObject(appWindow)
        return appWindow.__mediaPlayer
    }

    function showBusyOverlay(): void {
        overlays.showBusyOverlay()
    }

    function hideBusyOverlay(): void {
        overlays.hideBusyOverlay()
    }

    // Right pane navigation (window/RightPaneNavigation.qml).

    function changeView(url: string, parameters: var): var {
        return navigation.changeView(url, parameters)
    }

    function replaceView(url: string, parameters: var): var {
        return navigation.replaceView(url, parameters)
    }

    function removeViews(pageChain: string): void {
        navigation.removeViews(pageChain)
    }

    function focusToRightPane(): void {
        navigation.focusToRightPane()
    }

    function openChat(chatId: string, peerType: int, replace = true, messageId = "", messageText = ""): var {
        return navigation.openChat(chatId, peerType, replace, messageId, messageText)
    }

    function openChatWithMessageId(messageId: string): void {
        navigation.openChatWithMessageId(messageId)
    }

    function openFavorites(): void {
        navigation.openFavorites()
    }

    function openSettings(pageUrl: string): void {
        navigation.openSettings(pageUrl)
    }

    function addContact(url: string): void {
        navigation.addContact(url)
    }

    function openProfile(pkHash: string): void {
        navigation.openProfile(pkHash)
    }

    function updateChatHidden(hiddenObject: var, value: bool): void {
        navigation.updateChatHidden(hiddenObject, value)
    }

    // Popups and dialogs (window/WindowPopups.qml, window/WindowDialogs.qml).

    function pushPopup(url: var, properties: var, parent: var): var {
        return windowPopups.pushPopup(url, properties, parent)
    }

    function showPopup(url: var, properties: var, parent: var): var {
        return windowPopups.showPopup(url, properties, parent)
    }

    function popPopup(): void {
        windowPopups.popPopup()
    }

    function showErrorDialog(message: string, title = ""): void {
        windowDialogs.showErrorDialog(message, title)
    }

    function showError404(incoming: bool): void {
        windowDialogs.showError404(incoming)
    }

    function showConfirmationDialog(title: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        windowDialogs.showConfirmationDialog(title, confirmText, cancelText, danger, confirmCallback)
    }

    function showConfirmationDialogMessage(title: string, message: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        windowDialogs.showConfirmationDialogMessage(title, message, confirmText, cancelText, danger, confirmCallback)
    }

    function showCleanChatDialog(pkHash: string, groupUuid: string, showCheckbox = true): void {
        windowDialogs.showCleanChatDialog(pkHash, groupUuid, showCheckbox)
    }

    function showShowPopup(showObject: var): void {
        windowDialogs.showShowPopup(showObject)
    }

    function showPinPopup(pinObject: var, callback: var): void {
        windowDialogs.showPinPopup(pinObject, callback)
    }

    function showHidePopup(hiddenObject: var): void {
        windowDialogs.showHidePopup(hiddenObject)
    }

    function showDeleteContactAndChatPopup(pkHash: string, removeContact: bool): void {
        windowDialogs.showDeleteContactAndChatPopup(pkHash, removeContact)
    }

    function showFriendRejectDialog(pkHash: string, displayName: string): void {
        windowDialogs.showFriendRejectDialog(pkHash, displayName)
    }

    function showDeleteGroupDialog(groupUuid: string): void {
        windowDialogs.showDeleteGroupDialog(groupUuid)
    }

    function showFriendRequestPopup(hash: string): void {
        windowDialogs.showFriendRequestPopup(hash)
    }

    function addCancellableAction(action: var): void {
        windowDialogs.addCancellableAction(action)
    }

    function settleCancellableAction(): void {
        windowDialogs.settleCancellableAction()
    }

    function showSnackbar(message: string, callback = undefined, showIcon = true, parent = appWindow.contentItem): void {
        windowDialogs.showSnackbar(message, callback, showIcon, parent)
    }

    function photoPreviewPopupShow(url: string, rounded = false): void {
        windowDialogs.photoPreviewPopupShow(url, rounded)
    }

    function openMedia(message: var, peer: var): void {
        windowDialogs.openMedia(message, peer)
    }

    // Calls (calls/CallWindows.qml).

    function makeCall(hash: string, isFriend = false, group = false, sessionId = ""): void {
        callWindows.makeCall(hash, isFriend, group, sessionId)
    }

    function checkMicrophonePermission(grantedCallback: var, deniedCallback: var): void {
        callWindows.checkMicrophonePermission(grantedCallback, deniedCallback)
    }

    function checkCameraPermission(grantedCallback: var, deniedCallback: var): void {
        callWindows.checkCameraPermission(grantedCallback, deniedCallback)
    }

    function showMicrophonePermissionWarning(): void {
        callWindows.showMicrophonePermissionWarning()
    }

    function showFriendWarningPopup(hash: string): void {
        callWindows.showFriendWarningPopup(hash)
    }

    function createCallWindow(peer: var, sessionId: string, isIncoming: bool, enableVideo: bool): void {
        callWindows.createCallWindow(peer, sessionId, isIncoming, enableVideo)
    }

    // Window state.

    function __storeWindowState(): void {
        const fullScreen = appWindow.visibility === Window.FullScreen
                || appWindow.visibility === Window.Maximized
        AppSettings.appWindowFullscreen = fullScreen
        AppSettings.appWindowGeometryX = fullScreen ? 0 : appWindow.x
        AppSettings.appWindowGeometryY = fullScreen ? 0 : appWindow.y
        AppSettings.appWindowGeometryWidth = fullScreen ? 0 : appWindow.width
        AppSettings.appWindowGeometryHeight = fullScreen ? 0 : appWindow.height
        AppSettings.appWindowSplitViewLeft = splitViewLeft.SplitView.preferredWidth
    }

    width: px(960)
    height: px(600)
    minimumWidth: px(747)
    minimumHeight: px(520)
    visible: false
    //% "Vorlane"
    title: Utils.fill("%1%2", [qsTrId("MainWindow.Title"), appWindow.profileName])
    color: Theme.surfaceBgColor
    // What the stock controls draw with (the program's own file dialog, a selection's
    // highlight): the theme's colours, not a light palette over the dark window.
    palette.window: Theme.surfaceBgAlertsColor
    palette.windowText: Theme.textPrimaryColor
    palette.base: Theme.surfaceLowerColor
    palette.alternateBase: Theme.surfaceUpperColor
    palette.text: Theme.textPrimaryColor
    palette.button: Theme.surfaceUpperColor
    palette.buttonText: Theme.textPrimaryColor
    palette.brightText: Theme.textAlwaysWhiteColor
    palette.highlight: Theme.surfaceAccentColor
    palette.highlightedText: Theme.textPrimaryOnAccentColor
    palette.placeholderText: Theme.textSecondaryColor
    palette.light: Theme.surfaceLowerColor
    palette.midlight: Theme.surfaceUpperColor
    palette.mid: Theme.surfaceStrokeColor
    palette.dark: Theme.surfaceStrokeColor
    palette.shadow: Theme.surfaceDimmer1Color
    palette.link: Theme.textAccentColor
    flags: appWindow.forceActive ? (Qt.Window | Qt.WindowStaysOnTopHint | Qt.WindowTitleHint
                                    | Qt.WindowMinMaxButtonsHint | Qt.WindowCloseButtonHint)
                                 : Qt.Window
    // Mirroring does not cross windows: every top-level window of the module binds it.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    onForceActiveChanged: {
        appWindow.requestActivate()
        if (appWindow.forceActive)
            forceActiveTimer.restart()
    }

    // Ends the program, as a required update the user will not install does.
    function quitApplication(): void {
        Qt.quit()
    }

    // Closing during a call only minimises, and the program ends with the call; the state is
    // stored on every close request but the one carried out then (the window is minimised).
    onClosing: function (close) {
        if (!appWindow.closeAfterCall)
            appWindow.__storeWindowState()
        if (activeCallIndicatorLoader.item && !App.quitting) {
            close.accepted = false
            appWindow.showMinimized()
            appWindow.closeAfterCall = true
            return
        }
        appWindow.settleCancellableAction()
        if (!App.quitting) {
            close.accepted = false
            Qt.quit()
        }
    }

    // The close waits for the call manager too: the call's record is complete once it has let
    // the call go.
    function __closeIfCallsEnded(): void {
        if (appWindow.closeAfterCall && !activeCallIndicatorLoader.item
                && Messenger.calls.activeCall === "" && Messenger.calls.waitingCall === "")
            appWindow.close()
    }

    onVisibilityChanged: {
        if (appWindow.visibility !== Window.Minimized && appWindow.visibility !== Window.Hidden)
            appWindow.closeAfterCall = false
    }

    Component.onCompleted: {
        Theme.changeTheme(AppSettings.appearanceDarkMode ? "dark" : "light")
        if (AppSettings.appWindowGeometryWidth > 0) {
            appWindow.x = AppSettings.appWindowGeometryX
            appWindow.y = AppSettings.appWindowGeometryY
            appWindow.width = AppSettings.appWindowGeometryWidth
            appWindow.height = AppSettings.appWindowGeometryHeight
        } else {
            QmlUtils.placeFirstWindow(appWindow)
        }
        if (AppSettings.appWindowFullscreen)
            appWindow.showMaximized()
        else
            appWindow.show()
        if (AppSettings.appWindowSplitViewLeft > 0)
            splitViewLeft.SplitView.preferredWidth = AppSettings.appWindowSplitViewLeft
        if (App.updater.needHardUpdate)
            pushPopup("./app_update/HardUpdatePopup.qml")
        importLeftOutNotice.tell()
    }

    Connections {
        target: Messenger.calls

        function onActiveCallChanged() {
            appWindow.__closeIfCallsEnded()
        }
        function onWaitingCallChanged() {
            appWindow.__closeIfCallsEnded()
        }
    }
    Timer {
        id: forceActiveTimer

        interval: 100
        onTriggered: appWindow.forceActive = false
    }
    Connections {
        target: App.updater

        function onNeedHardUpdateChanged() {
            if (App.updater.needHardUpdate)
                pushPopup("./app_update/HardUpdatePopup.qml")
        }
    }


    WindowPopups {
        id: windowPopups

        window: appWindow
    }

    WindowDialogs {
        id: windowDialogs

        window: appWindow
        dialogLoader: overlays.dialogLoader
        mediaViewerLoader: overlays.mediaViewerLoader
        cancellableActionLoader: splitViewLeft.banners.cancellableActionLoader
    }

    RightPaneNavigation {
        id: navigation

        window: appWindow
        pane: rightPane
        shelf: chatPageShelf
        navigationBar: splitViewLeft.navigationBar
        chatView: appWindow.chatView
        settingsView: appWindow.settingsView
    }

    CallWindows {
        id: callWindows

        window: appWindow
        indicatorLoader: activeCallIndicatorLoader
        videoAtStart: appWindow.shouldEnableVideo
        mediaPlayer: appWindow.__mediaPlayer
    }

    WindowNotifications {
        id: windowNotifications

        window: appWindow
        navigation: navigation
        onActivationRequested: appWindow.forceActive = true
    }

    ImportLeftOutNotice {
        id: importLeftOutNotice
    }
    NotificationsPermissionWarning {}
    GroupChangeFailures {}

    WindowShortcuts {
        chatView: appWindow.chatView
        chatsShown: splitViewLeft.tabPages.currentIndex === 1
    }

    // The kept chat page while it is off the right pane.
    Item {
        id: chatPageShelf

        visible: false
    }

    SplitView {
        id: splitView

        objectName: "splitView"
        anchors.fill: parent
        enabled: !overlays.syncing

        WindowLeftColumn {
            id: splitViewLeft

            objectName: "splitViewLeft"
            SplitView.minimumWidth: px(300)
            SplitView.maximumWidth: px(800)
            SplitView.preferredWidth: px(300)
            window: appWindow
            pane: rightPane
            navigation: navigation
        }

        ColumnLayout {
            objectName: "splitViewRight"
            SplitView.minimumWidth: px(447)
            SplitView.fillWidth: true
            spacing: 0

            Loader {
                id: activeCallIndicatorLoader

                objectName: "activeCallIndicatorLoader"
                Layout.fillWidth: true
                Layout.preferredHeight: px(48)
                visible: activeCallIndicatorLoader.item !== null
                onItemChanged: appWindow.__closeIfCallsEnded()
            }

            RightPaneStackView {
                id: rightPane

                objectName: "rightPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                initialItem: "PlaceholderPage.qml"
                // Without an active chat there is nothing to clear: the start does not load the
                // chat page's documents for the test.
                onCurrentItemChanged: {
                    if (Messenger.activeChat !== "" && !navigation.isChatPage(rightPane.currentItem))
                        Messenger.activeChat = ""
                }
                onBackPressed: {
                    if (rightPane.depth === 2 && splitViewLeft.navigationBar.currentIndex === 0)
                        rightPane.replace(null, "./contacts/ContactsPlaceholderPage.qml", {},
                                          QQC.StackView.PopTransition)
                    else
                        rightPane.pop()
                }
            }
        }
    }

    WindowOverlays {
        id: overlays

        anchors.fill: parent
        window: appWindow
        navigationBar: splitViewLeft.navigationBar
        pane: rightPane
    }
}
