import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// The right pane's navigation: pages pushed, replaced and removed by chain, and the opening of
// chats, profiles, favourites and settings. The first chat opened makes the one chat page that is
// kept from then on: each chat is shown in it, off the pane it waits hidden on the shelf, and a
// chat opened from a chat gets a page of its own. Document paths are read relative to the
// window's document.
QtObject {
    id: navigation

    required property QtObject window
    required property RightPaneStackView pane
    // Where the kept chat page waits while it is off the pane.
    required property Item shelf
    required property NavigationBar navigationBar
    // The tab pages: the chats page searches, the settings page opens pages.
    property var chatView: null
    property var settingsView: null
    // The user whose profile was opened last.
    property Peer contact: null
    // The kept chat page, untyped: naming its type would make the chat page's documents part of
    // those the window loads before its first screen.
    property var __chatPage: null
    // Its documents (the message items among them) are no part of the first screen either: they
    // are compiled on the engine's loader thread once the first frame is drawn.
    property Component __chatPageComponent: null
    // How long after the window is made the kept chat page is made, in ms.
    property int chatPagePrepareDelay: 1000

    readonly property ChatInfo __favChatInfo: ChatInfo {
        pkHash: Messenger.myPkHash(true)
    }
    readonly property MessageInfo __messageInfo: MessageInfo {}
    // The user of the contact link opened last.
    readonly property Peer __linkContact: Peer {}
    readonly property Component __peer: Component {
        Peer {}
    }
    readonly property Component __userInfo: Component {
        UserInfo {}
    }
    readonly property Component __groupInfo: Component {
        GroupInfo {}
    }
    // The friend request of the contact added last: its chat opens once the user accepted it.
    readonly property FriendRequestInfo __friendRequest: FriendRequestInfo {
        onStatusChanged: {
            const request = navigation.__friendRequest
            if (request.valid && request.incoming && request.status === FriendRequestInfo.Accepted)
                navigation.openChat(request.pkHash, PeerData.PeerTypeUser)
        }
    }
    readonly property Connections __firstFrame: Connections {
        function onFrameSwapped(): void {
            navigation.__chatPageComponent = Qt.createComponent(navigation.__document("ChatPage.qml"),
                                                                Component.Asynchronous, navigation.window)
        }

        target: navigation.window
        enabled: !navigation.__chatPageComponent
    }
    // The kept chat page is made while the program waits for its user after the start, so that
    // the first chat opened is shown as quickly as the next.
    readonly property Timer __prepare: Timer {
        interval: navigation.chatPagePrepareDelay
        running: true
        onTriggered: navigation.keptChatPage()
    }
    readonly property Connections __contacts: Connections {
        function onContactAdded(pkHash) {
            navigation.__friendRequest.pkHash = pkHash
        }

        target: Messenger.contacts
    }

    function changeView(url: string, parameters: var): var {
        console.debug("changeView", url)
        if (url === "ContactPage.qml" && parameters && parameters.peer
                && parameters.peer.type === PeerData.PeerTypeUser
                && Messenger.compareBase64(parameters.peer.peerId, Messenger.support.supportPkHash)) {
            console.warn("Replacing open profile with open support chat operation")
            navigation.openChat(Messenger.support.supportGroup.peerId, PeerData.PeerTypeGroup, false)
            return null
        }
        const operation = url === "ChatPage.qml" ? QQC.StackView.Immediate : QQC.StackView.PushTransition
        const page = navigation.pane.push(navigation.__document(url), parameters ?? {}, operation)
        if (page)
            page.forceActiveFocus()
        return page
    }

    function replaceView(url: string, parameters: var): var {
        console.debug("replaceView", url)
        const pane = navigation.pane
        let target = pane.depth > 0 ? pane.__page(pane.depth - 1) : null
        const chain = target ? target.pageChain ?? "" : ""
        if (chain !== "") {
            for (let i = pane.depth - 2; i >= 0 && pane.__page(i).pageChain === chain; --i)
                target = pane.__page(i)
        }
        return pane.replace(target, navigation.__document(url), parameters ?? {}, QQC.StackView.Immediate)
    }

    function removeViews(pageChain: string): void {
        console.debug("removeViews", pageChain)
        navigation.pane.removeChain(pageChain)
    }

    function focusToRightPane(): void {
        if (navigation.pane.currentItem)
            navigation.pane.currentItem.forceActiveFocus()
    }

    function openChat(chatId: string, peerType: int, replace = true, messageId = "", messageText = ""): var {
        const pane = navigation.pane
        if (replace) {
            pane.clear(QQC.StackView.Immediate)
            pane.push(navigation.__document("PlaceholderPage.qml"), {}, QQC.StackView.Immediate)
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
        const open = pane.currentItem
        const reused = !replace && navigation.isChatPage(open) && !!open.peer && open.peer.type === type
                && (open.peer.peerId === id || Messenger.compareBase64(open.peer.peerId, id))
        let page = open
        if (reused) {
            page.forceActiveFocus()
        } else if (!navigation.__inRightPane(navigation.keptChatPage())) {
            page = navigation.__chatPage
            page.showChat(id, type)
            pane.push(page, {}, QQC.StackView.Immediate)
            page.forceActiveFocus()
        } else {
            // Over the kept page (a chat opened from a chat): a page of its own, gone when closed.
            page = navigation.changeView("ChatPage.qml")
            navigation.__followSearch(page)
            page.peer = navigation.__peer.createObject(page, {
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

    // The chat of a message, through the chat's PIN; a hidden chat without one stays closed.
    function openChatWithMessageId(messageId: string): void {
        const message = navigation.__messageInfo
        message.messageId = messageId
        if (!message.valid)
            return
        const isGroup = message.groupUuid !== ""
        const peerId = isGroup ? message.groupUuid : message.senderPkHash
        const info = isGroup ? navigation.__groupInfo.createObject(navigation.window, {"uuid": peerId})
                             : navigation.__userInfo.createObject(navigation.window, {"pkHash": peerId})
        navigation.__openThroughPin(info, peerId, isGroup ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser)
    }

    // The private chat of a user, as openChatWithMessageId opens a chat.
    function openChatWithHash(hash: string): void {
        const info = navigation.__userInfo.createObject(navigation.window, {"pkHash": hash})
        navigation.__openThroughPin(info, hash, PeerData.PeerTypeUser)
    }

    function openFavorites(): void {
        const favourites = navigation.__favChatInfo
        if (!favourites.valid)
            return
        const open = () => navigation.openChat(favourites.pkHash, PeerData.PeerTypeUser, false)
        if (favourites.pinPass !== "")
            showPinPopup(favourites, open)
        else
            open()
    }

    function openSettings(pageUrl: string): void {
        navigation.navigationBar.currentIndex = 4
        navigation.settingsView.changePage(pageUrl)
        if (pageUrl === "settings/AppUpdatePage.qml")
            navigation.settingsView.currentTab = SettingsPage.SettingsTab.AppUpdate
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
        navigation.__linkContact.peerId = pkHash
        navigation.__linkContact.type = PeerData.PeerTypeUser
        navigation.changeView("ContactPage.qml", {"peer": navigation.__linkContact})
    }

    // The profile of a user, over the right pane (the support account's opens its chat). The
    // page keeps the key hash it was opened with: the previous peer goes with the next opening.
    function openProfile(pkHash: string): void {
        console.info("openProfile")
        if (navigation.contact)
            navigation.contact.destroy()
        navigation.contact = navigation.__peer.createObject(navigation.window, {
                                                                "peerId": pkHash,
                                                                "type": PeerData.PeerTypeUser
                                                            })
        navigation.changeView("ContactPage.qml", {
                                  "peer": navigation.contact
                              })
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
            navigation.__closeChatPages(hiddenObject instanceof GroupInfo ? hiddenObject.uuid : hiddenObject.pkHash,
                                        hiddenObject instanceof GroupInfo)
    }

    function keptChatPage(): Item {
        if (!navigation.__chatPage) {
            // Before the loader thread has compiled the documents, this waits for it (or compiles
            // them here).
            const compiled = navigation.__chatPageComponent
            const component = compiled && compiled.status === Component.Ready
                            ? compiled : Qt.createComponent(navigation.__document("ChatPage.qml"))
            navigation.__chatPage = component.createObject(navigation.shelf)
            navigation.__followSearch(navigation.__chatPage)
        }
        return navigation.__chatPage
    }

    // By its property, not its type: naming the type would make the chat page's documents part of
    // those the window loads before its first screen.
    function isChatPage(page: var): bool {
        return !!page && page.isChatPage === true
    }

    function isPeerPage(page: var): bool {
        return navigation.isChatPage(page) || page instanceof GroupPage || page instanceof ContactPage
    }

    // A document's address, read relative to the window's document: the pane reads a relative
    // one relative to its caller.
    function __document(url: string): string {
        return String(Qt.resolvedUrl(url, navigation.window))
    }

    function __openThroughPin(info: var, peerId: string, peerType: int): void {
        const hasPin = info.pinPass !== ""
        const hidden = info.hidden
        const open = () => {
            info.destroy()
            navigation.openChat(peerId, peerType)
        }
        if (hasPin)
            showPinPopup(info, open)
        else if (hidden)
            info.destroy()
        else
            open()
    }

    // The chats tab's search takes the focus back when a chat page closes its in-chat search.
    function __followSearch(page: var): void {
        page.searchClosed.connect(() => {
                                      if (navigation.chatView && navigation.chatView.activeSearch)
                                          navigation.chatView.focusToSearch()
                                  })
    }

    function __inRightPane(page: Item): bool {
        for (let i = 0; i < navigation.pane.depth; ++i) {
            if (navigation.pane.get(i) === page)
                return true
        }
        return false
    }

    // Takes the pages of the chat with peerId off the right pane, so that a hidden chat does not
    // stay open: on top at once, under another page (its contact or group page, which stays) as
    // soon as it comes on top again.
    function __closeChatPages(peerId: string, isGroup: bool): void {
        const same = id => isGroup ? id === peerId : Messenger.compareBase64(id, peerId)
        for (let i = 0; i < navigation.pane.depth; ++i) {
            const page = navigation.pane.get(i)
            if (navigation.isChatPage(page) && page.peer && same(page.peer.peerId))
                page.removeWhenOnTop = true
        }
        const top = navigation.pane.currentItem
        if (navigation.isChatPage(top) && top.removeWhenOnTop)
            navigation.removeViews(top.pageChain)
    }
}
