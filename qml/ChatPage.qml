import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The conversation page: one conversation with a user, a group (the support group included) or
// the user's own favourites chat. It keys its Info objects and its message model by the peer the
// opener sets, shows the header, the in-chat search bar sliding in under it, the message list,
// the quote bar and the composer (or, in a user chat the user cannot write in, the contact
// request banner), and takes dropped files. It closes itself when its contact or group goes
// away. Escape ends selection mode (and is left to the right pane otherwise); Ctrl+F opens the
// search. The right pane keeps one page and shows each chat it opens in it (showChat): the chat
// shown before goes as it would with a page of its own.
Page {
    id: root

    enum RequestShowMessageReason {
        Reply,
        FastScroll,
        Search
    }

    property Peer peer: null
    // Handed unchanged to the message items.
    property var contact
    readonly property int avatarColor: user.valid ? user.color : group.valid ? group.color : 0
    readonly property string avatarUrl: root.isFavorites ? Messenger.chats.favoritesAvatar
                                                         : user.valid ? user.avatar
                                                                      : group.valid ? group.avatar : ""
    //% "Vorlane Support"
    readonly property string name: root.isFavorites ? chat.name
                                                    : user.valid ? user.displayName
                                                                 : !group.valid ? ""
                                                                                : group.isSupport ? qsTrId("ChatListViewController.SupportNameVorlane")
                                                                                                  : group.displayName
    property string replyMessageId: ""
    property string editMessageId: ""
    readonly property bool hasMessages: (user.valid && user.hasMessages) || group.valid
    readonly property bool isFavorites: chat.valid && chat.isFavorites
    readonly property bool requestSent: friend.valid && !friend.incoming
                                        && friend.status === FriendRequestInfo.Pending
    readonly property bool requestIncoming: friend.valid && friend.incoming
                                            && friend.status === FriendRequestInfo.Pending
                                            && !friend.temporarilyHidden
    readonly property bool requestRejectedIncoming: (friend.valid && friend.incoming
                                                     && friend.status === FriendRequestInfo.Rejected)
                                                    || (friend.status === FriendRequestInfo.Pending
                                                        && friend.temporarilyHidden)
    readonly property bool requestRejectedSent: friend.valid && !friend.incoming
                                                && friend.status === FriendRequestInfo.Rejected
    property bool selectionEnabled: false
    // The composer's text field.
    readonly property TextEdit messageField: footer.textField
    readonly property alias composer: footer
    readonly property alias sender: sender
    readonly property bool isChatPage: true

    // The in-chat search bar: an item with show(), hide(), opened and searchText, given peer,
    // groupInfo, messagesListView and availableHeight. Nothing opens while it is null.
    property Component searchBarComponent: messageSearchComponent
    // The file drop area over the page: an item with the signal attachmentsDropped(files).
    property Component dropAreaComponent: Component {
        AttachmentDropArea {}
    }

    readonly property alias user: user
    readonly property alias group: group
    readonly property alias friend: friend
    readonly property alias chat: chat
    readonly property alias groupMemberInfo: groupMemberInfo
    readonly property alias messageModel: messageModel
    readonly property alias messagesArea: messagesArea
    readonly property alias chatMessagesArea: messagesArea.listView
    readonly property alias searchBar: searchLoader
    readonly property alias dropArea: dropLoader
    readonly property alias messageMenu: messageMenu
    readonly property alias selectionFooter: selectionFooter
    readonly property alias deleteMessageAlert: deleteMessageAlert

    // The loaded search bar, of whatever type the slot is given.
    readonly property var __searchItem: searchLoader.item
    // While showChat changes the chat: the Info objects of the chat shown lose their key then,
    // which is no sign of its contact or group going away.
    property bool __switching: false
    // A group without the own membership while its member list is on its way (a new group's,
    // asked as its page opens): the own rights are not known yet, and the server decides.
    property bool __memberListPending: false

    signal filesAttached(var paths, bool isMedia)
    signal searchClosed

    onFilesAttached: (paths, isMedia) => sender.attachFiles(paths, isMedia)

    // The composer's and the request banner's conditions, not the footer's effective visibility,
    // which a page hidden under another also clears.
    readonly property bool __mayCompose: root.isFavorites || root.group.valid
                                         || (root.user.valid && root.friend.isFriend)
    readonly property bool __composes: root.__mayCompose && !root.selectionEnabled

    function __focusAfterSearch(): void {
        if (root.__composes)
            root.messageField.forceActiveFocus()
        else
            root.forceActiveFocus()
    }

    function openSearch(): void {
        if (!root.searchBarComponent)
            return
        searchLoader.sourceComponent = root.searchBarComponent
        if (root.__searchItem)
            root.__searchItem.show()
    }

    // The chat of peerId and type in this page, as a new page would show it: the chat shown
    // before keeps its draft, and its search, selection, menus and dialogs close.
    function showChat(peerId: string, type: int): void {
        const previous = root.peer
        if (previous)
            draftSaver.save()
        root.leavePage()
        root.selectionEnabled = false
        root.removeWhenOnTop = false
        messageMenu.close()
        deleteMessageAlert.close()
        emojiLoader.close()
        messagesArea.prepareForChat()
        root.__switching = true
        root.peer = peerComponent.createObject(root, {
                                                   "peerId": peerId,
                                                   "type": type
                                               })
        root.__switching = false
        messagesArea.chatShown()
        if (previous)
            previous.destroy()
    }

    function __followMemberList(): void {
        root.__memberListPending = group.uuid !== "" && Messenger.groups.isMemberListPending(group.uuid)
    }

    function requestShowMessage(messageId: string): bool {
        return messagesArea.requestShowMessage(messageId)
    }

    // Safe to run more than once.
    function leavePage(): void {
        if (root.peer && root.peer.peerId !== "" && Messenger.forwarding.chatHash !== ""
                && Messenger.compareBase64(root.peer.peerId, Messenger.forwarding.chatHash))
            Messenger.forwarding.reset()
        if (root.__searchItem)
            root.__searchItem.hide()
    }

    // Opens the removal dialog for records with messageId and senderPkHash; for everybody only
    // where the chat and the user's group permissions allow it.
    function confirmRemoval(records: var, endsSelection: bool): void {
        deleteMessageAlert.messageIds = records.map(record => String(record.messageId))
        deleteMessageAlert.canDeleteForAll = MessageActionRules.canDeleteForAll(
                    records.map(record => Messenger.isMyPkHash(String(record.senderPkHash ?? ""))),
                    group.valid, groupMemberInfo.canDeleteSelfMessageForAll,
                    groupMemberInfo.canDeleteOthersMessageForAll, root.isFavorites)
        deleteMessageAlert.endsSelection = endsSelection
        deleteMessageAlert.open()
    }

    function copySelectedTexts(): void {
        const selected = messagesArea.listView.selectedMessages
        clipboard.text = Object.keys(selected).length === 1 ? messageMenu.selectedText
                                                             : MessageActionRules.joinedTexts(selected)
        messagesArea.listView.clearSelection()
        //% "Copied"
        showSnackbar(qsTrId("alert.copied"))
    }

    function endSelection(): void {
        root.selectionEnabled = false
        root.messageField.forceActiveFocus()
    }

    function __updateSelectionFooter(): void {
        const data = messagesArea.listView.getCheckedData()
        selectionFooter.selectedMessages = messagesArea.listView.getCheckedIndexes().map(id => String(id))
        selectionFooter.selectedMessagesData = data
        selectionFooter.canCopy = MessageActionRules.selectionCanCopy(data)
        selectionFooter.canForward = MessageActionRules.selectionCanForward(data)
    }

    function openPeerInformation(): void {
        if (!root.peer)
            return
        if (root.peer.type === PeerData.PeerTypeUser) {
            if (root.isFavorites)
                changeView("FavoritesPage.qml", {
                               "pkHash": chat.pkHash
                           })
            else
                changeView("ContactPage.qml", {
                               "peer": root.peer
                           })
        } else if (root.peer.type === PeerData.PeerTypeGroup) {
            if (!(group.valid && group.isSupport))
                changeView("groups/GroupPage.qml", {
                               "peer": root.peer
                           })
        }
    }

    objectName: "chatPage"
    pageChain: root.peer ? root.peer.peerId : ""
    showSplitter: false

    header: ChatAreaHeader {
        objectName: "chatAreaHeader"
        width: root.width
        avatarColor: root.avatarColor
        avatarUrl: root.avatarUrl
        name: root.name
        page: root
        showBackButton: root.showBackButton
        isFavorites: root.isFavorites
        userInfo: user
        groupInfo: group
        friendInfo: friend
        chatInfo: chat
        peer: root.peer
        onOpenPeerInformation: root.openPeerInformation()
        onSearch: root.openSearch()
        onBack: root.back()
    }

    Keys.onEscapePressed: event => {
        if (root.selectionEnabled) {
            root.endSelection()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    T.StackView.onActivated: root.messageField.forceActiveFocus()
    T.StackView.onDeactivated: {
        draftSaver.save()
        root.leavePage()
    }
    T.StackView.onRemoved: root.leavePage()
    Component.onDestruction: root.leavePage()

    UserInfo {
        id: user

        pkHash: root.peer && root.peer.type === PeerData.PeerTypeUser ? root.peer.peerId : ""
        onValidChanged: {
            if (!user.valid && root.peer && !root.__switching)
                removeViews(root.peer.peerId)
        }
    }
    GroupInfo {
        id: group

        uuid: root.peer && root.peer.type === PeerData.PeerTypeGroup ? root.peer.peerId : ""
        onUuidChanged: root.__followMemberList()
        onValidChanged: {
            if (!group.valid && !root.__switching)
                removeViews(root.pageChain)
        }
    }
    FriendRequestInfo {
        id: friend

        pkHash: user.pkHash
        onValidChanged: {
            if (friend.valid)
                Messenger.notifications.removeById(friend.friendRequestId)
        }
    }
    ChatInfo {
        id: chat

        pkHash: root.peer ? root.peer.peerId : ""
    }
    GroupMemberInfo {
        id: groupMemberInfo

        readonly property bool canDeleteSelfMessageForAll: (groupMemberInfo.permissions
                                                            & GroupMemberInfo.PermissionDeleteSelfMessageForAll) !== 0
        readonly property bool canDeleteOthersMessageForAll: (groupMemberInfo.permissions
                                                              & GroupMemberInfo.PermissionDeleteOthersMessageForAll) !== 0

        groupUuid: group.uuid
        contactPkHash: Messenger.myPkHash(true)
    }
    MessageListModel {
        id: messageModel

        persistor: Messenger.db.messages
        peer: root.peer
    }
    // Where the list's view stands, handed to the model once the view has moved: the model moves
    // its window from there (rows removed at one end, a page inserted at the other), which a
    // ListView still in the middle of its own move takes wrongly, shifting the rows in view by a
    // page (a page of messages skipped, and a screenful of rows made at once).
    Binding {
        target: messageModel
        property: "scrollPosition"
        value: messagesArea.viewPosition
        delayed: true
    }

    ColumnLayout {
        id: mainColumn

        objectName: "chatMainColumn"
        anchors.fill: parent
        spacing: 0

        Keys.onPressed: event => {
            if (event.key === Qt.Key_F && (event.modifiers & Qt.ControlModifier)) {
                if (!searchLoader.item)
                    root.openSearch()
                event.accepted = true
            }
        }

        HorizontalLine {
            Layout.fillWidth: true
        }

        Item {
            objectName: "chatListRegion"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Loader {
                id: searchLoader

                readonly property bool opened: Boolean(root.__searchItem && root.__searchItem.opened)

                objectName: "searchBarLoader"
                anchors.top: parent.top
                anchors.topMargin: searchLoader.opened ? 0 : -px(52)
                width: parent.width
                height: px(52)
                z: 1

                Behavior on anchors.topMargin {
                    NumberAnimation {
                        duration: 180
                        easing.type: Easing.InOutQuad
                        onRunningChanged: {
                            if (!running && !searchLoader.opened)
                                searchLoader.sourceComponent = undefined
                        }
                    }
                }

                onLoaded: {
                    const bar = root.__searchItem
                    if ("peer" in bar)
                        bar.peer = Qt.binding(() => root.peer)
                    if ("groupInfo" in bar)
                        bar.groupInfo = group
                    if ("messagesListView" in bar)
                        bar.messagesListView = messagesArea.listView
                    if ("availableHeight" in bar)
                        bar.availableHeight = Qt.binding(() => messagesArea.height / 2)
                }

                Connections {
                    target: searchLoader.item
                    ignoreUnknownSignals: true

                    function onOpenedChanged() {
                        if (root.__searchItem && !root.__searchItem.opened) {
                            // The focus the bar held (or lost as it hid) goes back to the
                            // composer, or the page, once the bar is gone.
                            let focused = root.Window.activeFocusItem
                            const lost = !focused || focused === root.Window.contentItem
                            while (focused && focused !== root.__searchItem)
                                focused = focused.parent
                            searchLoader.sourceComponent = undefined
                            if (focused || lost)
                                Qt.callLater(root.__focusAfterSearch)
                            root.searchClosed()
                        }
                    }
                }
            }

            ChatMessagesArea {
                id: messagesArea

                objectName: "messagesArea"
                anchors.top: searchLoader.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                model: messageModel
                peer: root.peer
                groupInfo: group
                chatInfo: chat
                contact: root.contact
                senderName: root.name
                isFavorites: root.isFavorites
                selectionEnabled: root.selectionEnabled
                contextMenu: messageMenu
                focusReturnItem: root.messageField
                highlightedText: root.__searchItem ? String(root.__searchItem.searchText ?? "") : ""
            }

            EmojiSelectorLoader {
                id: emojiLoader

                textField: footer.textField
            }

            // Over the bottom of the list, just above the quote bar, while a forward waits here.
            ForwardSenderVisibilityMenu {
                id: senderVisibility

                objectName: "forwardSenderVisibilityMenu"
                anchors.left: parent.left
                anchors.leftMargin: px(16)
                anchors.bottom: parent.bottom
                anchors.bottomMargin: px(12)
                z: 2
                visible: sender.hasForward
            }
        }

        HorizontalLine {
            Layout.fillWidth: true
        }

        QuoteItem {
            id: quoteItem

            objectName: "quoteItem"
            Layout.topMargin: px(8)
            edit: root.editMessageId !== ""
            reply: root.replyMessageId !== ""
            quoteMessageId: root.editMessageId !== "" ? root.editMessageId : root.replyMessageId
            forward: sender.hasForward
            showSender: senderVisibility.showSender
            onClose: sender.closeQuote()
        }

        ChatAreaFooter {
            id: footer

            objectName: "footer"
            Layout.fillWidth: true
            Layout.topMargin: px(12)
            Layout.rightMargin: px(16)
            Layout.bottomMargin: px(8)
            visible: root.__composes
            enabled: root.__composes
            permissionAllowed: root.isFavorites || !root.group.valid
                               || (!groupMemberInfo.valid && root.__memberListPending)
                               || (groupMemberInfo.permissions
                                   & GroupMemberInfo.PermissionSendMessage) !== 0
            hasEdit: root.editMessageId !== ""
            hasForward: sender.hasForward
            isFavorites: root.isFavorites
            emojiButton.highlighted: emojiLoader.active
            onSend: (message, attachments, silent, isMedia, compression) => sender.send(
                        message, attachments, silent, isMedia, compression)
            onFilesAttached: (paths, isMedia) => sender.attachFiles(paths, isMedia)
            onContactsAttached: contacts => sender.sendContacts(contacts)
            onOpenEmojiSelector: {
                const corner = messagesArea.mapToGlobal(messagesArea.width - px(16),
                                                        messagesArea.height - px(8))
                emojiLoader.toggleEmojiSelector(corner.x, corner.y)
            }
        }

        FriendRequestBanner {
            objectName: "friendRequestBanner"
            Layout.fillWidth: true
            visible: root.user.valid && !root.__mayCompose && !root.selectionEnabled
            user: root.user
            friend: root.friend
            requestSent: root.requestSent
            requestIncoming: root.requestIncoming
            requestRejectedIncoming: root.requestRejectedIncoming
            requestRejectedSent: root.requestRejectedSent
        }

        MessageSelectionFooter {
            id: selectionFooter

            objectName: "selectionFooter"
            visible: root.selectionEnabled
            onClose: root.endSelection()
            onRemove: records => root.confirmRemoval(records, true)
            onForward: ids => sender.forwardMessages(ids)
        }
    }

    Connections {
        target: Messenger.groups

        function onMemberListPendingChanged(groupUuid: string, pending: bool): void {
            if (groupUuid === group.uuid)
                root.__memberListPending = pending
        }
    }

    Connections {
        target: messagesArea.listView

        function onSelectedCountChanged() {
            root.__updateSelectionFooter()
        }
    }

    ChatMessageMenu {
        id: messageMenu

        objectName: "messageMenu"
        selectedMessages: messagesArea.listView.selectedMessages
        onCopySelected: root.copySelectedTexts()
        onCopy: message => {
                    clipboard.text = String(message.text ?? "")
                    showSnackbar(qsTrId("alert.copied"))
                }
        onReply: message => sender.startReply(String(message.messageId))
        onEdit: message => sender.startEdit(String(message.messageId), String(message.text ?? ""))
        onForward: message => sender.forward(String(message.messageId))
        onSelect: message => {
                      root.selectionEnabled = true
                      messagesArea.listView.setChecked(String(message.messageId), true)
                  }
        onRemove: message => root.confirmRemoval([message], false)
        onSaveFile: attachmentId => Messenger.files.saveFile(attachmentId)
    }

    DeleteMessageDialog {
        id: deleteMessageAlert

        // Whether an acceptance of this removal also ends selection mode.
        property bool endsSelection: false

        parent: mainWindow.contentItem
        onAccepted: {
            if (deleteMessageAlert.endsSelection)
                selectionFooter.close()
        }
        onClosed: deleteMessageAlert.endsSelection = false
    }

    Component {
        id: messageSearchComponent

        MessageSearch {}
    }

    Component {
        id: peerComponent

        Peer {}
    }

    MessageSender {
        id: sender

        chatPage: root
        quoteItem: quoteItem
        footer: footer
        onSent: messagesArea.resetToBeginning()
        onContactsSent: messagesArea.listView.positionViewAtBeginning()
    }

    MessageDraftSaver {
        id: draftSaver

        chatPage: root
        footer: footer
    }

    Loader {
        id: dropLoader

        objectName: "dropAreaLoader"
        parent: root
        anchors.fill: parent
        z: 2
        active: root.dropAreaComponent !== null
                && (root.isFavorites || (group.valid && group.isSupport) || root.hasMessages)
        sourceComponent: root.dropAreaComponent

        Connections {
            target: dropLoader.item
            ignoreUnknownSignals: true

            function onAttachmentsDropped(files) {
                root.filesAttached(files, true)
            }
        }
    }
}
