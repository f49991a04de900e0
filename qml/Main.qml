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
    property var popups: []
    // Shift-clicks of the server-settings gesture on the connection banner.
    readonly property alias serverSettingsGesture: gestureArea
    // The open call windows, the first one the call the user sees; a second one waits.
    property var microphonePermissionGrantedCallback: undefined
    property var microphonePermissionDeniedCallback: undefined
    property var cameraPermissionGrantedCallback: undefined
    property var cameraPermissionDeniedCallback: undefined
    property Window notificationWindow: null
    property var __notificationSound: null
    property var __mediaPlayer: null
    // The user whose profile a desktop notification opened last.
    property Peer contact: null
    // The tab pages, null until their tab is first shown. Only the chats page, shown at start, is
    // named by its type: the others' documents load with their first visit.
    readonly property var contactsView: contactsTab.item
    readonly property ChatsPage chatView: chatsTab.item as ChatsPage
    readonly property var callsView: callsTab.item
    readonly property var settingsView: settingsTab.item
    // The chat page of the right pane, made for the first chat opened and kept from then on: each
    // chat opened is shown in it, so that an opening does not make a page and all its objects anew
    // (and destroy the one before). Off the pane it waits hidden in chatPageShelf. Untyped, as the
    // other pages not shown at start, so that its document loads when it is made.
    property var __chatPage: null
    // Its documents (the message items among them) are no part of the first screen either: they
    // are compiled on the engine's loader thread once the first frame is drawn.
    property Component __chatPageComponent: null
    // How long after the window is made the kept chat page is made, in ms.
    property int chatPagePrepareDelay: 1000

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
        loaderBusyOverlay.sourceComponent = busyOverlayComponent
    }

    function hideBusyOverlay(): void {
        loaderBusyOverlay.sourceComponent = undefined
    }

    // Right pane navigation.

    function changeView(url: string, parameters: var): var {
        console.debug("changeView", url)
        if (url === "ContactPage.qml" && parameters && parameters.peer
                && parameters.peer.type === PeerData.PeerTypeUser
                && Messenger.compareBase64(parameters.peer.peerId, Messenger.support.supportPkHash)) {
            console.warn("Replacing open profile with open support chat operation")
            openChat(Messenger.support.supportGroup.peerId, PeerData.PeerTypeGroup, false)
            return null
        }
        const operation = url === "ChatPage.qml" ? QQC.StackView.Immediate : QQC.StackView.PushTransition
        const page = rightPane.push(url, parameters ?? {}, operation)
        if (page)
            page.forceActiveFocus()
        return page
    }

    function replaceView(url: string, parameters: var): var {
        console.debug("replaceView", url)
        let target = rightPane.depth > 0 ? rightPane.__page(rightPane.depth - 1) : null
        const chain = target ? target.pageChain ?? "" : ""
        if (chain !== "") {
            for (let i = rightPane.depth - 2; i >= 0 && rightPane.__page(i).pageChain === chain; --i)
                target = rightPane.__page(i)
        }
        return rightPane.replace(target, url, parameters ?? {}, QQC.StackView.Immediate)
    }

    function removeViews(pageChain: string): void {
        console.debug("removeViews", pageChain)
        rightPane.removeChain(pageChain)
    }

    function focusToRightPane(): void {
        if (rightPane.currentItem)
            rightPane.currentItem.forceActiveFocus()
    }

    function openChat(chatId: string, peerType: int, replace = true, messageId = "", messageText = ""): var {
        if (replace) {
            rightPane.clear(QQC.StackView.Immediate)
            rightPane.push("PlaceholderPage.qml", {}, QQC.StackView.Immediate)
        }
        let id = chatId
        let type = peerType
        if (Messenger.compareBase64(chatId, Messenger.support.supportPkHash)) {
            console.warn("Replacing open private chat with open support chat operation")
            id = Messenger.support.supportGroup.peerId
            type = PeerData.PeerTypeGroup
        }
        Messenger.activeChat = id
        // The chat on top already: it shows the message, no second page of it is stacked.
        const open = rightPane.currentItem
        const reused = !replace && __isChatPage(open) && !!open.peer && open.peer.type === type
                && (open.peer.peerId === id || Messenger.compareBase64(open.peer.peerId, id))
        let page = open
        if (reused) {
            page.forceActiveFocus()
        } else if (!appWindow.__inRightPane(appWindow.__keptChatPage())) {
            page = appWindow.__chatPage
            page.showChat(id, type)
            rightPane.push(page, {}, QQC.StackView.Immediate)
            page.forceActiveFocus()
        } else {
            // Over the kept page (a chat opened from a chat): a page of its own, gone when closed.
            page = changeView("ChatPage.qml")
            appWindow.__followSearch(page)
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": id,
                                                       "type": type
                                                   })
        }
        if (messageId !== "" && !page.requestShowMessage(messageId))
            //% "Original message deleted"
            showSnackbar(qsTrId("ForwardedMessage.ShowOriginal.Error"), undefined, false)
        if (messageText !== "") {
            page.messageField.clear()
            page.messageField.append(messageText)
        }
        return page
    }

    function __keptChatPage(): Item {
        if (!appWindow.__chatPage) {
            // Before the loader thread has compiled the documents, this waits for it (or compiles
            // them here).
            const compiled = appWindow.__chatPageComponent
            const component = compiled && compiled.status === Component.Ready
                            ? compiled : Qt.createComponent("ChatPage.qml")
            appWindow.__chatPage = component.createObject(chatPageShelf)
            appWindow.__followSearch(appWindow.__chatPage)
        }
        return appWindow.__chatPage
    }

    // The chats tab's search takes the focus back when a chat page closes its in-chat search.
    function __followSearch(page: var): void {
        page.searchClosed.connect(() => {
                                      if (chatView && chatView.activeSearch)
                                          chatView.focusToSearch()
                                  })
    }

    function __inRightPane(page: Item): bool {
        for (let i = 0; i < rightPane.depth; ++i) {
            if (rightPane.get(i) === page)
                return true
        }
        return false
    }

    function openChatWithMessageId(messageId: string): void {
        messageInfo.messageId = messageId
        if (!messageInfo.valid)
            return
        const isGroup = messageInfo.groupUuid !== ""
        const peerId = isGroup ? messageInfo.groupUuid : messageInfo.senderPkHash
        const info = isGroup ? groupInfoComponent.createObject(appWindow, {"uuid": peerId})
                             : userInfoComponent.createObject(appWindow, {"pkHash": peerId})
        const hasPin = info.pinPass !== ""
        const hidden = info.hidden
        const open = () => {
            info.destroy()
            openChat(peerId, isGroup ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser)
        }
        if (hasPin)
            showPinPopup(info, open)
        else if (hidden)
            info.destroy()
        else
            open()
    }

    function openFavorites(): void {
        if (!favChatInfo.valid)
            return
        const open = () => openChat(favChatInfo.pkHash, PeerData.PeerTypeUser, false)
        if (favChatInfo.pinPass !== "")
            showPinPopup(favChatInfo, open)
        else
            open()
    }

    function openSettings(pageUrl: string): void {
        navigationBar.currentIndex = 4
        settingsView.changePage(pageUrl)
        if (pageUrl === "settings/AppUpdatePage.qml")
            settingsView.currentTab = SettingsPage.SettingsTab.AppUpdate
    }

    function addContact(url: string): void {
        const card = Messenger.contacts.linkInfo(url)
        const pkHash = String(card.pkHash)
        if (Messenger.contacts.isMyContact(pkHash)) {
            //% "You can’t add yourself in contacts!"
            showErrorDialog(qsTrId("ImportContactViewController.Alert.Message.YourContact"),
                            //% "Error"
                            qsTrId("alert.error"))
            return
        }
        if (!Messenger.contacts.validatePkHash(pkHash)) {
            //% "An error occurred while adding the contact"
            showErrorDialog(qsTrId("DocumentsTableViewDataSource.Alert.Message.Error"),
                            qsTrId("alert.error"))
            return
        }
        if (!Messenger.contacts.isNewContact(pkHash)) {
            pushPopup("./contacts/SameContactAdditionWarningPopup.qml", {"contactImportCard": card})
            return
        }
        contact.peerId = pkHash
        contact.type = PeerData.PeerTypeUser
        changeView("ContactPage.qml", {"peer": contact})
    }

    // Popups and dialogs.

    function pushPopup(url: var, properties: var, parent: var): var {
        for (const popup of appWindow.popups)
            popup.opacity = 0
        return showPopup(url, properties, parent)
    }

    function showPopup(url: var, properties: var, parent: var): var {
        const component = typeof url === "string" ? Qt.createComponent(url) : url
        if (component.status !== Component.Ready) {
            console.warn("Push popup error", component.errorString())
            appWindow.__revealTopPopup()
            return null
        }
        const popup = component.createObject(parent ?? appWindow, properties ?? {})
        if (!popup) {
            console.warn("Push popup error", component.errorString())
            appWindow.__revealTopPopup()
            return null
        }
        appWindow.popups = appWindow.popups.concat([popup])
        // The window may be going already when its popups close.
        popup.closed.connect(() => {
                                 if (appWindow)
                                     appWindow.__removePopup(popup)
                             })
        popup.open()
        return popup
    }

    function popPopup(): void {
        if (appWindow.popups.length > 0)
            appWindow.__removePopup(appWindow.popups[appWindow.popups.length - 1])
    }

    // Takes the popup off the stack wherever it lies, and shows the one on top.
    function __removePopup(popup: var): void {
        const index = appWindow.popups.indexOf(popup)
        if (index < 0)
            return
        appWindow.popups = appWindow.popups.filter(entry => entry !== popup)
        popup.destroy()
        appWindow.__revealTopPopup()
    }

    function __revealTopPopup(): void {
        if (appWindow.popups.length > 0)
            appWindow.popups[appWindow.popups.length - 1].opacity = 1
    }

    // What a loader holds, with the members of its document.
    function __loaded(loader: Loader): var {
        return loader.item
    }

    function showErrorDialog(message: string, title = ""): void {
        dialogLoader.sourceComponent = undefined
        dialogLoader.setSource("ErrorDialog.qml", {
                                   "message": message,
                                   "title": title
                               })
        __loaded(dialogLoader).open()
    }

    // Once a linking has completed: how many of the main device's records its import left out.
    // The person is told once.
    function tellImportLeftOut(): void {
        const count = Messenger.sync.importLeftOut
        if (isMaster || count <= 0 || Messenger.sync.status !== SyncManager.Completed)
            return
        Messenger.sync.acknowledgeImportLeftOut()
        //% "%n item(s) from your phone were left out: they could not be saved here"
        showErrorDialog(qsTrId("Sync.ImportLeftOut.Message", count),
                        //% "Chat history transferred"
                        qsTrId("Sync.ImportLeftOut.Title"))
    }

    function showError404(incoming: bool): void {
        //% "This attachment is no longer available"
        const gone = qsTrId("ChatViewController.Alert.Message.AttachDownloadUnreachable.Title")
        if (incoming)
            //% "Ask the user to send it again"
            showErrorDialog(qsTrId("ChatViewController.Alert.Message.AttachDownloadUnreachable.Message"),
                            gone)
        else
            showErrorDialog(gone)
    }

    function __inlineDialog(component: Component): var {
        if (dialogLoader.sourceComponent !== component) {
            dialogLoader.source = ""
            dialogLoader.sourceComponent = component
        }
        return __loaded(dialogLoader)
    }

    function showConfirmationDialog(title: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        __inlineDialog(confirmationDialogComponent).initializeAndOpen(title, confirmText, cancelText,
                                                                      danger, confirmCallback)
    }

    function showConfirmationDialogMessage(title: string, message: string, confirmText: string, cancelText: string, danger = false, confirmCallback = undefined): void {
        __inlineDialog(confirmationDialogComponent).initializeAndOpenMessage(
                    title, message, confirmText, cancelText, danger, confirmCallback)
    }

    function showCleanChatDialog(pkHash: string, groupUuid: string, showCheckbox = true): void {
        console.info("showCleanChatDialog:", pkHash, groupUuid)
        const dialog = __inlineDialog(cleanChatDialogComponent)
        dialog.pkHash = pkHash
        dialog.groupUuid = groupUuid
        dialog.showCheckbox = showCheckbox
        dialog.open()
    }

    function showShowPopup(showObject: var): void {
        dialogLoader.sourceComponent = undefined
        dialogLoader.setSource("ShowEntryPopup.qml", {"showObject": showObject})
        __loaded(dialogLoader).open()
    }

    function showPinPopup(pinObject: var, callback: var): void {
        pushPopup("PinEntryPopup.qml", {
                      "pinObject": pinObject,
                      "callback": callback
                  })
    }

    function showHidePopup(hiddenObject: var): void {
        pushPopup("HideEntryPopup.qml", {"hiddenObject": hiddenObject})
    }

    function showDeleteContactAndChatPopup(pkHash: string, removeContact: bool): void {
        const popup = deleteContactAndChatComponent.createObject(appWindow, {
                                                                     "pkHash": pkHash,
                                                                     "removeContact": removeContact
                                                                 }) as DeleteContactAndChatPopup
        popup.closed.connect(popup.destroy)
        popup.open()
    }

    function showFriendRejectDialog(pkHash: string, displayName: string): void {
        // The dialog takes the focus from a pending rejection's toast, which sends that one now,
        // whatever the answer: the one rejection action then holds one request at a time.
        settleCancellableAction()
        //% "Decline request from %@?"
        showConfirmationDialog(Utils.fill(qsTrId("FriendRequest.AlertRejected.Title"), displayName),
                               //% "Yes"
                               qsTrId("button.yes"),
                               //% "No"
                               qsTrId("button.no"), true, () => rejectAction.pkHash = pkHash)
    }

    function showDeleteGroupDialog(groupUuid: string): void {
        showConfirmationDialogMessage(
                    //% "Are you sure you want to delete the group?"
                    qsTrId("GroupChatSettingsViewController.Alert.Title.DeleteGroup"),
                    //% "The chat will be deleted from all users. All messages and data will be irretrievably lost"
                    qsTrId("GroupChatSettingsViewController.Alert.Description.DeleteGroup"),
                    //% "Delete"
                    qsTrId("button.delete"),
                    //% "Cancel"
                    qsTrId("button.cancel"), true, () => Messenger.groups.removeGroup(groupUuid))
    }

    function showFriendRequestPopup(hash: string): void {
        if (Messenger.compareBase64(hash, Messenger.support.supportPkHash)) {
            console.warn("Replacing friend request with open support chat operation")
            openChat(Messenger.support.supportGroup.peerId, PeerData.PeerTypeGroup, false)
            return
        }
        pushPopup("./FriendRequestPopup.qml", {"pkHash": hash})
    }

    // Shows the undo toast of action; a pending action of an earlier toast is executed first.
    function addCancellableAction(action: var): void {
        const shown = __loaded(cancellableActionLoader)
        if (shown && shown.action !== action)
            settleCancellableAction()
        if (!cancellableActionLoader.item)
            cancellableActionLoader.source = "./common/CancellableActionToast.qml"
        const toast = __loaded(cancellableActionLoader)
        if (toast.action !== action) {
            toast.action = action
            toast.close.connect(() => cancellableActionLoader.source = "")
        }
        // From now on a focus moving elsewhere executes the action.
        toast.forceActiveFocus()
    }

    // Executes the action of the undo toast now, if one is pending.
    function settleCancellableAction(): void {
        if (cancellableActionLoader.item)
            __loaded(cancellableActionLoader).settle()
    }

    function showSnackbar(message: string, callback = undefined, showIcon = true, parent = appWindow.contentItem): void {
        const component = Qt.createComponent("controls/Snackbar.qml")
        if (component.status !== Component.Ready)
            return
        const snackbar = component.createObject(appWindow.contentItem, {
                                                    "text": message,
                                                    "callback": callback,
                                                    "showIcon": showIcon,
                                                    "objectName": "snackbar",
                                                    "z": (parent.z ?? 0) + 1
                                                })
        if (snackbar)
            snackbar.closed.connect(snackbar.destroy)
    }

    function updateChatHidden(hiddenObject: var, value: bool): void {
        if (value && AppSettings.hidePasswordValue === "")
            //% "Hiding password was set"
            showSnackbar(qsTrId("HideChatMessage.PasswordSet"))
        else if (value)
            //% "Chat was hidden"
            showSnackbar(qsTrId("HideChatMessage.ChatHidden"))
        else
            //% "Chat is no longer hidden"
            showSnackbar(qsTrId("HideChatMessage.ChatNotHidden"))
        if (!hiddenObject || !hiddenObject.valid)
            return
        hiddenObject.updateHidden(value)
        if (value)
            appWindow.__closeChatPages(hiddenObject instanceof GroupInfo ? hiddenObject.uuid : hiddenObject.pkHash,
                                       hiddenObject instanceof GroupInfo)
    }

    // Takes the pages of the chat with peerId off the right pane, so that a hidden chat does not
    // stay open: on top at once, under another page (its contact or group page, which stays) as
    // soon as it comes on top again.
    function __closeChatPages(peerId: string, isGroup: bool): void {
        const same = id => isGroup ? id === peerId : Messenger.compareBase64(id, peerId)
        for (let i = 0; i < rightPane.depth; ++i) {
            const page = rightPane.get(i)
            if (__isChatPage(page) && page.peer && same(page.peer.peerId))
                page.removeWhenOnTop = true
        }
        const top = rightPane.currentItem
        if (__isChatPage(top) && top.removeWhenOnTop)
            removeViews(top.pageChain)
    }

    function photoPreviewPopupShow(url: string, rounded = false): void {
        const popup = photoPreviewComponent.createObject(appWindow, {
                                                             "imageSource": url,
                                                             "rounded": rounded
                                                         })
        popup.closed.connect(popup.destroy)
        popup.open()
    }

    function openMedia(message: var, peer: var): void {
        mediaViewerLoader.source = "controls/MediaViewer.qml"
        const viewer = __loaded(mediaViewerLoader)
        viewer.selectedMessage = message
        viewer.peer = peer
        viewer.open()
    }

    // Calls: the microphone is checked before a call is placed.

    function makeCall(hash: string, isFriend = false, group = false, sessionId = ""): void {
        console.info("makeCall", isFriend, group, sessionId !== "")
        let call
        if (group)
            call = () => Messenger.calls.makeGroupCall(hash, sessionId)
        else if (isFriend)
            call = () => Messenger.calls.makeDirectCall(hash)
        else
            call = () => appWindow.showFriendWarningPopup(hash)
        appWindow.checkMicrophonePermission(call, appWindow.showMicrophonePermissionWarning)
    }

    function __answerPermission(callback: var): void {
        if (callback)
            callback()
    }

    // The latest check's callbacks answer the permission's result (Connections below).
    function checkMicrophonePermission(grantedCallback: var, deniedCallback: var): void {
        console.info("checkMicrophonePermission")
        appWindow.microphonePermissionGrantedCallback = grantedCallback
        appWindow.microphonePermissionDeniedCallback = deniedCallback
        App.permissions.checkMicrophonePermission()
    }

    function checkCameraPermission(grantedCallback: var, deniedCallback: var): void {
        appWindow.cameraPermissionGrantedCallback = grantedCallback
        appWindow.cameraPermissionDeniedCallback = deniedCallback
        App.permissions.checkCameraPermission()
    }

    function showMicrophonePermissionWarning(): void {
        pushPopup("./PermissionRequestPopup.qml", {
                      "type": PermissionRequestPopup.PermissionType.Microphone
                  })
    }

    function showFriendWarningPopup(hash: string): void {
        pushPopup("./FriendWarningPopup.qml", {"pkHash": hash})
    }

    function createCallWindow(peer: var, sessionId: string, isIncoming: bool, enableVideo: bool): void {
        console.info("createCallWindow", isIncoming, enableVideo)
        CallPage.prepareWebEngine()
        const component = Qt.createComponent("CallWindow.qml")
        if (component.status !== Component.Ready) {
            console.warn("CallWindow:", component.errorString())
            return
        }
        const window = component.createObject(appWindow, {
                                                  "peer": peer,
                                                  "sessionId": sessionId,
                                                  "isIncoming": isIncoming,
                                                  "enabledVideo": enableVideo
                                              }) as CallWindow
        // An ended window leaves the bar, and the window the bar shows then learns whether
        // another still waits.
        window.callEnded.connect((ended, endedSession, isBusy) => {
                                     const bar = activeCallIndicatorLoader.item as ActiveCallIndicator
                                     if (bar) {
                                         bar.removeCallWindow(ended, endedSession, isBusy)
                                         const left = activeCallIndicatorLoader.item as ActiveCallIndicator
                                         if (left && left.callWindow)
                                             left.callWindow.waitingCall = left.waitingCall
                                     }
                                     ended.destroy()
                                 })
        const bar = activeCallIndicatorLoader.item as ActiveCallIndicator
        if (bar) {
            bar.addCallWindow(window, sessionId)
        } else {
            activeCallIndicatorLoader.initialWindow = window
            activeCallIndicatorLoader.initialSessionId = sessionId
            activeCallIndicatorLoader.source = "calls/ActiveCallIndicator.qml"
        }
        const shown = activeCallIndicatorLoader.item as ActiveCallIndicator
        if (shown)
            window.waitingCall = shown.waitingCall
    }

    // The profile of a user, over the right pane (the support account's opens its chat). The
    // page keeps the key hash it was opened with: the previous peer goes with the next opening.
    function openProfile(pkHash: string): void {
        console.info("openProfile")
        if (appWindow.contact)
            appWindow.contact.destroy()
        appWindow.contact = peerComponent.createObject(appWindow, {
                                                           "peerId": pkHash,
                                                           "type": PeerData.PeerTypeUser
                                                       })
        changeView("ContactPage.qml", {
                       "peer": appWindow.contact
                   })
    }

    // By its property, not its type: naming the type would make the chat page's documents part of
    // those the window loads before its first screen.
    function __isChatPage(page: var): bool {
        return !!page && page.isChatPage === true
    }

    function __isPeerPage(page: var): bool {
        return __isChatPage(page) || page instanceof GroupPage || page instanceof ContactPage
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

    // Closing during a call only minimises; the state is stored on every close request.
    onClosing: function (close) {
        appWindow.__storeWindowState()
        if (activeCallIndicatorLoader.item && !App.quitting) {
            close.accepted = false
            appWindow.showMinimized()
            return
        }
        appWindow.settleCancellableAction()
        if (!App.quitting) {
            close.accepted = false
            Qt.quit()
        }
    }

    Component.onCompleted: {
        Theme.changeTheme(AppSettings.appearanceDarkMode ? "dark" : "light")
        if (AppSettings.appWindowGeometryWidth > 0) {
            appWindow.x = AppSettings.appWindowGeometryX
            appWindow.y = AppSettings.appWindowGeometryY
            appWindow.width = AppSettings.appWindowGeometryWidth
            appWindow.height = AppSettings.appWindowGeometryHeight
        }
        if (AppSettings.appWindowFullscreen)
            appWindow.showMaximized()
        else
            appWindow.show()
        if (AppSettings.appWindowSplitViewLeft > 0)
            splitViewLeft.SplitView.preferredWidth = AppSettings.appWindowSplitViewLeft
        if (App.updater.needHardUpdate)
            pushPopup("./app_update/HardUpdatePopup.qml")
        appWindow.tellImportLeftOut()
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

    // After a save the file manager shows the copy; when none can, or no copy was made, the
    // person is told where the file went (or was to go).
    Connections {
        target: Messenger.files

        function onSavedFileNotShown(path) {
            //% "File saved"
            const title = qsTrId("FileSaving.Saved.Title")
            //% "No file manager could be opened to show it. It is saved here:"
            const text = qsTrId("FileSaving.NotShown.Message")
            // The path on a line of its own, isolated left to right as paths read.
            showErrorDialog(text + "\n\u2066" + path + "\u2069", title)
        }
        function onSaveFailed(attachmentId, folder) {
            //% "File not saved"
            const title = qsTrId("FileSaving.Failed.Title")
            //% "It could not be written to this folder:"
            const text = qsTrId("FileSaving.Failed.Message")
            showErrorDialog(text + "\n\u2066" + folder + "\u2069", title)
        }
    }

    Connections {
        target: Messenger.sync

        function onStatusChanged() {
            appWindow.tellImportLeftOut()
        }
        function onImportLeftOutChanged() {
            appWindow.tellImportLeftOut()
        }
    }

    Connections {
        target: Messenger.contacts

        function onContactAdded(pkHash) {
            friendRequest.pkHash = pkHash
        }
    }

    Connections {
        target: friendRequest

        function onStatusChanged() {
            if (friendRequest.valid && friendRequest.incoming
                    && friendRequest.status === FriendRequestInfo.Accepted)
                openChat(friendRequest.pkHash, PeerData.PeerTypeUser)
        }
    }

    Connections {
        target: Messenger.calls

        function onActiveCallWithPeer(peer, sessionId) {
            if (appWindow.__mediaPlayer)
                appWindow.__mediaPlayer.pause()
            appWindow.createCallWindow(peer, sessionId, false, appWindow.shouldEnableVideo)
        }
        function onActiveIncomingCall(peer, sessionId) {
            if (appWindow.__mediaPlayer)
                appWindow.__mediaPlayer.pause()
            appWindow.createCallWindow(peer, sessionId, true, false)
        }
    }

    Connections {
        target: App.permissions

        function onMicrophonePermissionGranted() {
            appWindow.__answerPermission(appWindow.microphonePermissionGrantedCallback)
        }
        function onMicrophonePermissionDenied() {
            appWindow.__answerPermission(appWindow.microphonePermissionDeniedCallback)
        }
        function onCameraPermissionGranted() {
            appWindow.__answerPermission(appWindow.cameraPermissionGrantedCallback)
        }
        function onCameraPermissionDenied() {
            appWindow.__answerPermission(appWindow.cameraPermissionDeniedCallback)
        }
    }

    // The actions of the desktop notifications: the window comes forward and the chat opens
    // through its PIN, a hidden chat without one stays closed; a friend request opens the
    // profile. The first permission report may open the notifications popup.
    Connections {
        target: Messenger.notifications

        function onOpenChatByMessageId(messageId) {
            console.info("open chat by message id:", messageId)
            appWindow.forceActive = true
            appWindow.openChatWithMessageId(messageId)
        }
        function onOpenChatByHash(hash) {
            console.info("open chat by hash")
            appWindow.forceActive = true
            const info = userInfoComponent.createObject(appWindow, {"pkHash": hash})
            const hasPin = info.pinPass !== ""
            const hidden = info.hidden
            const open = () => {
                info.destroy()
                openChat(hash, PeerData.PeerTypeUser)
            }
            if (hasPin)
                showPinPopup(info, open)
            else if (hidden)
                info.destroy()
            else
                open()
        }
        function onOpenProfile(pkHash) {
            console.info("open profile")
            appWindow.forceActive = true
            appWindow.openProfile(pkHash)
        }
    }
    NotificationsPermissionWarning {}
    GroupChangeFailures {}

    // In-app notifications of incoming messages: one window at a time, none for a muted chat or
    // the chat the user is reading.
    Connections {
        target: NotificationManagerOld

        function onShow(notification) {
            notificationMessageInfo.messageId = notification.messageId
            if (!notificationMessageInfo.valid || !AppSettings.notificationEnable)
                return
            const chat = notificationMessageInfo.groupUuid !== "" ? notificationMessageInfo.groupUuid
                                                                  : notificationMessageInfo.senderPkHash
            notificationChatInfo.pkHash = chat
            if (notificationChatInfo.muted)
                return
            if (Qt.application.state === Qt.ApplicationActive && Messenger.activeChat === chat)
                return
            if (appWindow.notificationWindow)
                appWindow.notificationWindow.destroy()
            const component = Qt.createComponent("controls/NotificationWindow.qml")
            appWindow.notificationWindow = component.createObject(appWindow, {
                                                                      "notification": notification
                                                                  })
            appWindow.notificationWindow.show()
            if (!notificationMessageInfo.silent && NotificationManagerOld.canPlaySound) {
                if (!appWindow.__notificationSound)
                    appWindow.__notificationSound = Qt.createComponent("NotificationSound.qml").createObject(appWindow)
                appWindow.__notificationSound.play()
                NotificationManagerOld.canPlaySound = false
            }
        }
        function onHide(notification) {
            if (appWindow.notificationWindow)
                appWindow.notificationWindow.close()
        }
        function onClicked(notification) {
            appWindow.openChatWithMessageId(notification.messageId)
        }
    }
    MessageInfo {
        id: notificationMessageInfo
    }
    ChatInfo {
        id: notificationChatInfo
    }

    // The shortcuts of the window: chat switching on the Chats tab, a new group everywhere.
    Shortcut {
        sequence: "Alt+Down"
        enabled: stackLayout.currentIndex === 1
        onActivated: chatView.selectNextChat()
    }
    Shortcut {
        sequence: "Alt+Up"
        enabled: stackLayout.currentIndex === 1
        onActivated: chatView.selectPrevChat()
    }
    Repeater {
        model: 9

        Item {
            id: digit

            required property int index

            Shortcut {
                sequence: "Ctrl+" + (digit.index + 1)
                enabled: stackLayout.currentIndex === 1
                onActivated: chatView.selectByIndex(digit.index)
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+Shift+N"
        onActivated: changeView("ContactsPage.qml", {
                                    "mode": ContactsPage.Mode.ModeCreateGroup,
                                    //% "Members"
                                    "title": qsTrId("ContactList.members"),
                                    "pageChain": "newchat"
                                })
    }

    ChatInfo {
        id: favChatInfo

        pkHash: Messenger.myPkHash(true)
    }

    MessageInfo {
        id: messageInfo
    }

    FriendRequestInfo {
        id: friendRequest
    }

    Peer {
        id: contact
    }

    RejectFriendRequestAction {
        id: rejectAction
    }

    Component {
        id: peerComponent

        Peer {}
    }

    // The kept chat page while it is off the right pane.
    Item {
        id: chatPageShelf

        visible: false
    }

    Connections {
        target: appWindow
        enabled: !appWindow.__chatPageComponent

        function onFrameSwapped(): void {
            appWindow.__chatPageComponent = Qt.createComponent("ChatPage.qml",
                                                               Component.Asynchronous, appWindow)
        }
    }

    // The kept chat page is made while the program waits for its user after the start, so that
    // the first chat opened is shown as quickly as the next.
    Timer {
        interval: appWindow.chatPagePrepareDelay
        running: true
        onTriggered: appWindow.__keptChatPage()
    }

    Component {
        id: userInfoComponent

        UserInfo {}
    }

    Component {
        id: groupInfoComponent

        GroupInfo {}
    }

    Component {
        id: busyOverlayComponent

        BusyIndicatorOverlay {}
    }

    Component {
        id: deleteContactAndChatComponent

        DeleteContactAndChatPopup {}
    }

    Component {
        id: photoPreviewComponent

        PhotoPreviewPopup {}
    }

    Component {
        id: confirmationDialogComponent

        ConfirmationDialog {}
    }

    Component {
        id: cleanChatDialogComponent

        CleanChatDialog {}
    }

    SplitView {
        id: splitView

        objectName: "splitView"
        anchors.fill: parent
        enabled: !syncSplashLoader.active

        ColumnLayout {
            id: splitViewLeft

            objectName: "splitViewLeft"
            // The banners' shadows stay in the column.
            clip: true
            SplitView.minimumWidth: px(300)
            SplitView.maximumWidth: px(800)
            SplitView.preferredWidth: px(300)
            spacing: 0

            StackLayout {
                id: stackLayout

                function changeCurrentIndex(newIndex: int): void {
                    stackLayout.currentIndex = newIndex
                    switch (newIndex) {
                    case 0:
                        removeViews("settings")
                        if (!(rightPane.currentItem instanceof ContactsPlaceholderPage)
                                && !appWindow.__isPeerPage(rightPane.currentItem))
                            replaceView("./contacts/ContactsPlaceholderPage.qml")
                        break
                    case 1:
                        removeViews("settings")
                        if (!(rightPane.currentItem instanceof PlaceholderPage)
                                && !appWindow.__isPeerPage(rightPane.currentItem))
                            replaceView("PlaceholderPage.qml")
                        break
                    case 2:
                        if (!(rightPane.currentItem instanceof MyProfilePage)) {
                            removeViews("settings")
                            changeView("MyProfilePage.qml")
                        }
                        break
                    case 4:
                        settingsView.currentTab = SettingsPage.SettingsTab.MyProfile
                        if (!(rightPane.currentItem instanceof MyProfilePage))
                            changeView("MyProfilePage.qml")
                        break
                    }
                }

                objectName: "stackLayout"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: 1

                // Each tab page is built on its tab's first visit (the chats, shown at start, at
                // once) and kept from then on. The pages not shown at start are named by their
                // files, so that their documents load with the page.
                Loader {
                    id: contactsTab

                    objectName: "contactsTab"
                    active: stackLayout.currentIndex === 0 || contactsTab.item !== null
                    Component.onCompleted: contactsTab.setSource("ContactsPage.qml", {
                                                                     "objectName": "contactsView",
                                                                     "rightPaneStackView": rightPane
                                                                 })
                }
                Loader {
                    id: chatsTab

                    objectName: "chatsTab"
                    active: stackLayout.currentIndex === 1 || chatsTab.item !== null

                    sourceComponent: ChatsPage {
                        objectName: "chatView"
                        rightPaneStackView: rightPane
                    }
                }
                Loader {
                    id: centralTab

                    objectName: "centralTab"
                    active: stackLayout.currentIndex === 2 || centralTab.item !== null
                    Component.onCompleted: centralTab.setSource("central/CentralPage.qml", {
                                                                    "objectName": "centralView",
                                                                    "rightPaneStackView": rightPane
                                                                })
                }
                Loader {
                    id: callsTab

                    objectName: "callsTab"
                    active: stackLayout.currentIndex === 3 || callsTab.item !== null
                    Component.onCompleted: callsTab.setSource("calls/CallsPage.qml", {
                                                                  "objectName": "callsView"
                                                              })
                }
                Loader {
                    id: settingsTab

                    objectName: "settingsTab"
                    active: stackLayout.currentIndex === 4 || settingsTab.item !== null
                    Component.onCompleted: settingsTab.setSource("SettingsPage.qml", {
                                                                     "objectName": "settingsView",
                                                                     "rightPaneStackView": rightPane
                                                                 })
                }
            }

            HorizontalLine {
                Layout.fillWidth: true
            }

            NavigationBar {
                id: navigationBar

                objectName: "navigationBar"
                Layout.fillWidth: true
                Layout.preferredHeight: px(52)
                hasSettingsWarning: Messenger.notifications.permissionStatus !== NotificationManager.Granted
                onCurrentIndexChanged: stackLayout.changeCurrentIndex(navigationBar.currentIndex)
                onContactsClicked: {
                    if (stackLayout.currentIndex === 0)
                        contactsView.scrollToTop()
                }
                onChatsClicked: {
                    if (stackLayout.currentIndex === 1)
                        chatView.scrollToTop()
                }
                onCallsClicked: {
                    if (stackLayout.currentIndex === 3)
                        callsView.scrollToTop()
                }
                onCentralClicked: Messenger.net.api.updateFeatureFlags()

                // Floats over the bottom of the tab page above the bar.
                Column {
                    anchors.bottom: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right

                    ConnectionStatus {
                        id: connectionStatus

                        objectName: "connectionStatus"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(px(320), parent.width - px(48))
                        visible: !connectionStatus.ready

                        MouseArea {
                            id: gestureArea

                            property int clickCount: 0
                            property real lastClickTime: 0

                            objectName: "serverSettingsGesture"
                            anchors.fill: parent
                            enabled: connectionStatus.visible && !Messenger.net.api.wsConnected
                            onClicked: mouse => {
                                           if (!(mouse.modifiers & Qt.ShiftModifier)) {
                                               gestureArea.clickCount = 0
                                               return
                                           }
                                           const now = Date.now()
                                           if (now - gestureArea.lastClickTime > 1000)
                                               gestureArea.clickCount = 0
                                           gestureArea.lastClickTime = now
                                           gestureArea.clickCount += 1
                                           if (gestureArea.clickCount >= 10) {
                                               gestureArea.clickCount = 0
                                               pushPopup("ServerSettingsPopup.qml")
                                           }
                                       }
                        }
                    }
                    // The margin under the banner, only while it shows.
                    Item {
                        width: 1
                        height: px(8)
                        visible: connectionStatus.visible
                    }
                    // Each loader as high as what it holds, with a margin below while it holds it.
                    Loader {
                        id: cancellableActionLoader

                        objectName: "cancellableActionLoader"
                        x: px(8)
                        width: parent.width - px(16)
                    }
                    Item {
                        width: 1
                        height: cancellableActionLoader.item ? px(8) : 0
                    }
                    // One banner for the window's life: it follows the download's progress
                    // whichever tab is shown, and shows only over the contacts and chats tabs.
                    AppUpdateNotification {
                        id: appUpdateNotification

                        x: px(8)
                        width: parent.width - px(16)
                        tabIndex: navigationBar.currentIndex
                    }
                    Item {
                        width: 1
                        height: appUpdateNotification.visible ? px(8) : 0
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "splitViewRight"
            SplitView.minimumWidth: px(447)
            SplitView.fillWidth: true
            spacing: 0

            Loader {
                id: activeCallIndicatorLoader

                property Window initialWindow: null
                property string initialSessionId: ""

                objectName: "activeCallIndicatorLoader"
                Layout.fillWidth: true
                Layout.preferredHeight: px(48)
                visible: activeCallIndicatorLoader.item !== null
                onLoaded: {
                    const indicator = activeCallIndicatorLoader.item as ActiveCallIndicator
                    if (indicator && activeCallIndicatorLoader.initialWindow)
                        indicator.addCallWindow(activeCallIndicatorLoader.initialWindow,
                                                activeCallIndicatorLoader.initialSessionId)
                }

                // The bar goes with the last call window; the display sleeps again then.
                Connections {
                    target: activeCallIndicatorLoader.item
                    ignoreUnknownSignals: true

                    function onCallWindowChanged() {
                        const indicator = activeCallIndicatorLoader.item as ActiveCallIndicator
                        const tracking = !!indicator && indicator.callWindow !== null
                        SleepManager.enabled = tracking
                        if (!tracking) {
                            activeCallIndicatorLoader.initialWindow = null
                            activeCallIndicatorLoader.sourceComponent = undefined
                            activeCallIndicatorLoader.source = ""
                        }
                    }
                }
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
                    if (Messenger.activeChat !== "" && !__isChatPage(rightPane.currentItem))
                        Messenger.activeChat = ""
                }
                onBackPressed: {
                    if (rightPane.depth === 2 && navigationBar.currentIndex === 0)
                        rightPane.replace(null, "./contacts/ContactsPlaceholderPage.qml", {},
                                          QQC.StackView.PopTransition)
                    else
                        rightPane.pop()
                }
            }
        }
    }

    Loader {
        id: loaderBusyOverlay

        objectName: "loaderBusyOverlay"
        anchors.fill: parent
    }

    Loader {
        id: mediaViewerLoader

        objectName: "mediaViewerLoader"
        anchors.fill: parent
        onLoaded: appWindow.__loaded(mediaViewerLoader).closed.connect(() => mediaViewerLoader.source = "")
    }

    Loader {
        id: dialogLoader

        objectName: "dialogLoader"
        anchors.centerIn: parent
    }

    Loader {
        id: syncSplashLoader

        objectName: "syncSplashLoader"
        anchors.fill: parent
        active: !isMaster && Messenger.sync.status < SyncManager.Completed
        source: "sync/SyncSplash.qml"
        onActiveChanged: {
            if (syncSplashLoader.active) {
                navigationBar.currentIndex = 1
                rightPane.pop(rightPane.get(0), QQC.StackView.Immediate)
            }
        }
    }
}
