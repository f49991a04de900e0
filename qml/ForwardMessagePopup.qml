import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC
import dwel.vorlane

// Where the user chooses to whom the pending forward goes: chats and contacts, each a list in
// which up to 100 receivers are ticked, and a one-line caption. A chat or contact with a PIN is
// ticked only after its PIN; hidden ones show as the chat list shows them, for the hide password
// typed into the search. Sending stores the ticked receivers of the current tab in the forwarding
// service and emits send(); clicking the favourites chat while no chat is ticked forwards there
// at once. Closing without receivers drops the forward.
Popup {
    id: root

    readonly property bool showHidden: AppSettings.hasHidePassword && AppSettings.verifyHidePassword(searchField.text)
    readonly property bool chatsTab: tabBar.currentIndex === 0
    readonly property alias chatsListView: chatsListView
    readonly property alias contactsListView: contactsListView
    readonly property alias searchField: searchField
    readonly property alias tabBar: tabBar
    readonly property alias composer: composer
    // The forwarding service untyped: its record lists pass through unread.
    readonly property var __forwarding: Messenger.forwarding

    signal send(string message, bool silent)

    function sendMessageToFavorites(pkHash: string): void {
        messageContent.forwardMessageObjects = root.__forwarding.messageObjects
        sendMessage.content = messageContent
        sendMessage.receivers = [QmlUtils.createPeerData(PeerData.PeerTypeUser, pkHash)]
        Messenger.messages.sendMessage(sendMessage)
        Messenger.forwarding.reset()
    }

    // A chat row's click once its PIN, if any, was typed: the favourites chat alone is sent to
    // at once, any other chat ticked. By values: behind the PIN popup the row may be gone.
    function __tickOrSend(chatId: string, favorites: bool, pkHash: string): void {
        if (favorites && chatsListView.selectedCount === 0) {
            root.sendMessageToFavorites(pkHash)
            //% "Saved to Favorites"
            showSnackbar(qsTrId("FavoritesChat.Placeholder.Snack"), openFavorites)
            root.close()
            return
        }
        chatsListView.setChecked(chatId, true)
    }

    // The receivers of the current tab, in the order of ticking; a group chat's contactPkHash
    // holds its id too, so the group test goes first.
    function receivers(): var {
        const result = []
        if (root.chatsTab) {
            for (const data of chatsListView.getCheckedData()) {
                if (String(data.groupUuid ?? "") !== "")
                    result.push(QmlUtils.createPeerData(PeerData.PeerTypeGroup, String(data.groupUuid)))
                else if (String(data.contactPkHash ?? "") !== "")
                    result.push(QmlUtils.createPeerData(PeerData.PeerTypeUser, String(data.contactPkHash)))
            }
        } else {
            for (const data of contactsListView.getCheckedData()) {
                if (String(data.pkHash ?? "") !== "")
                    result.push(QmlUtils.createPeerData(PeerData.PeerTypeUser, String(data.pkHash)))
            }
        }
        return result
    }

    function sendToReceivers(text: string, silent: bool): void {
        Messenger.forwarding.selectReceivers(root.receivers())
        root.send(text, silent)
        root.close()
    }

    objectName: "forwardMessagePopup"
    width: px(388)
    height: Math.min(mainWindow.height, px(492))
    padding: px(16)

    onClosed: {
        if (Messenger.forwarding.receivers.length === 0)
            Messenger.forwarding.reset()
    }

    SendMessageData {
        id: sendMessage
    }
    ContactsSortMenu {
        id: sortMenu

        model: contactsModel
    }
    MessageContent {
        id: messageContent
    }

    component ReceiversListView: MultiSelectListView {
        mode: MultiSelectListView.ViewMode.ModeMultiSelect
        mirrored: true
        maxSelectedItems: 100
        splitterLeftPadding: px(52)
        showLastSeparator: false
        delegateLeftPadding: px(16)
        delegateRightPadding: px(16)
        clip: true
        // No rows built ahead: a list shrinking under a row made in the background makes Qt
        // 6.4's view cancel it past the model's end with a warning.
        cacheBuffer: 0
        QQC.ScrollBar.vertical: AutoHideScrollBar {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: title.implicitHeight

            ContactsSortButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.chatsTab
                model: contactsModel
                menu: sortMenu
            }
            Label {
                id: title

                objectName: "forwardTitle"
                anchors.centerIn: parent
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "Forward to chat..."
                text: qsTrId("SelectForwadReceiverPopup.Title")
            }
            ToolButton {
                objectName: "forwardCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: root.close()
            }
        }

        SearchField {
            id: searchField

            objectName: "forwardSearchField"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            focus: true
            // Escape in the empty field closes the popup, as Escape elsewhere does.
            onClose: root.close()
        }

        TabBar {
            id: tabBar

            objectName: "forwardTabBar"
            Layout.fillWidth: true
            Layout.topMargin: px(24)

            TabButton {
                objectName: "forwardChatsTab"
                //% "Chats"
                text: qsTrId("ChatListViewController.Title")
            }
            TabButton {
                objectName: "forwardContactsTab"
                //% "Contacts"
                text: qsTrId("ContactListViewController.Title")
            }
        }
        HorizontalLine {
            Layout.fillWidth: true
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: px(12)
            Layout.leftMargin: -px(16)
            Layout.rightMargin: -px(16)
            currentIndex: tabBar.currentIndex

            ReceiversListView {
                id: chatsListView

                objectName: "forwardChatsList"
                idFieldName: "chatId"
                dataFieldNames: ["contactPkHash", "groupUuid"]
                section.property: root.showHidden ? "hidden" : ""
                section.delegate: root.showHidden ? chatSection : null
                model: ChatListModel {
                    id: chatsModel

                    persistor: Messenger.db.chats
                    nameFilter: searchField.text
                    showHidden: root.showHidden
                }
                itemDelegate: chatRow
            }

            ReceiversListView {
                id: contactsListView

                objectName: "forwardContactsList"
                idFieldName: "contactId"
                dataFieldNames: ["pkHash"]
                section.property: root.showHidden ? "hidden"
                                                  : contactsModel.sortOrder === ContactListModel.ByName ? "name" : ""
                section.criteria: root.showHidden ? ViewSection.FullString : ViewSection.FirstCharacter
                section.delegate: Component {
                    ContactsSectionDelegate {
                        model: contactsModel
                    }
                }
                model: ContactListModel {
                    id: contactsModel

                    persistor: Messenger.db.contacts
                    nameFilter: searchField.text
                    showHidden: root.showHidden
                }
                itemDelegate: contactRow
            }
        }

        HorizontalLine {
            Layout.fillWidth: true
            Layout.topMargin: px(12)
        }

        ChatAreaFooter {
            id: composer

            objectName: "forwardComposer"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            Layout.preferredHeight: px(36)
            textAreaMaxHeight: px(36)
            textRequired: false
            showAttachmentButton: false
            emojiButton.visible: false
            canSend: root.chatsTab ? chatsListView.selectedCount > 0 : contactsListView.selectedCount > 0
            onSend: (message, attachments, silent) => root.sendToReceivers(message, silent)
        }
    }

    Component {
        id: chatSection

        Rectangle {
            required property string section

            width: ListView.view ? ListView.view.width : 0
            implicitHeight: sectionLabel.implicitHeight
            color: Theme.surfaceUpperColor

            Label {
                id: sectionLabel

                padding: px(6)
                leftPadding: px(16)
                font: Theme.boldBodyFont
                color: Theme.textSecondaryColor
                text: parent.section === "true"
                      //% "Hidden Chats"
                      ? qsTrId("ChatsPage.Section.HiddenChats")
                      //% "Chats"
                      : qsTrId("ChatsPage.Section.Chats")
            }
        }
    }

    Component {
        id: chatRow

        ItemDelegate {
            id: row

            readonly property string chatId: String(model.chatId ?? "")
            // The list's loader around the row: it holds the row's check.
            readonly property var __holder: row.parent
            readonly property bool favorites: chatInfo.valid && chatInfo.isFavorites
            readonly property bool supportGroup: groupInfo.valid && groupInfo.isSupport
            //% "Vorlane Support"
            readonly property string chatName: row.favorites ? chatInfo.name
                                                             : userInfo.valid ? userInfo.displayName
                                                                              : !groupInfo.valid ? ""
                                                                                                 : row.supportGroup ? qsTrId("ChatListViewController.SupportNameVorlane")
                                                                                                                    : groupInfo.displayName
            readonly property bool isPinProtected: (userInfo.valid && userInfo.pinPass !== "")
                                                   || (groupInfo.valid && groupInfo.pinPass !== "")
                                                   || (chatInfo.valid && chatInfo.pinPass !== "")

            // Called by the list instead of toggling; the row's check is its loader's (the
            // button's own checked is never set).
            function clickCallback(): void {
                if (row.__holder.checked) {
                    chatsListView.setChecked(row.chatId, false)
                    return
                }
                if (!row.isPinProtected) {
                    root.__tickOrSend(row.chatId, row.favorites, chatInfo.pkHash)
                    return
                }
                // Taken now: a message arriving while the PIN is asked moves the chat and
                // rebuilds this row, whose names then resolve no more.
                const popup = root
                const chatId = row.chatId
                const favorites = row.favorites
                const pkHash = chatInfo.pkHash
                showPinPopup(row.favorites ? chatInfo : groupInfo.valid ? groupInfo : userInfo,
                             () => popup.__tickOrSend(chatId, favorites, pkHash))
            }

            objectName: "forwardChatRow"
            implicitHeight: px(56)
            leftPadding: 0
            rightPadding: 0

            GroupInfo {
                id: groupInfo

                uuid: String(model.groupUuid ?? "")
            }
            // A group chat's contactPkHash holds the group's id: no user is looked up for it.
            UserInfo {
                id: userInfo

                pkHash: String(model.groupUuid ?? "") === "" ? String(model.contactPkHash ?? "") : ""
            }
            FriendRequestInfo {
                id: friendInfo

                pkHash: userInfo.pkHash
            }
            ChatInfo {
                id: chatInfo

                pkHash: String(model.contactPkHash ?? "")
            }

            contentItem: RowLayout {
                spacing: px(12)

                Avatar {
                    Layout.preferredWidth: px(40)
                    Layout.preferredHeight: px(40)
                    color: Number(model.color ?? 0)
                    name: row.chatName
                    source: row.favorites ? Messenger.chats.favoritesAvatar
                                          : groupInfo.valid ? groupInfo.avatar : userInfo.avatar
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    UserNameLabel {
                        objectName: "forwardChatName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.boldTitle3Font
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        text: row.chatName
                    }
                    Label {
                        visible: groupInfo.valid && !row.supportGroup
                        font: Theme.regularFootnoteFont
                        color: Theme.textSecondaryColor
                        //% "group"
                        text: qsTrId("ChatMultiDeleteCell.group")
                    }
                    LastSeenLabel {
                        visible: userInfo.valid && !row.favorites && friendInfo.valid && friendInfo.isFriend
                        font: Theme.regularFootnoteFont
                        lastSeen: userInfo.lastSeen
                    }
                }
            }
        }
    }

    Component {
        id: contactRow

        ContactItemDelegate {
            id: row

            readonly property string contactId: String(model.contactId ?? "")
            readonly property var __holder: row.parent

            function clickCallback(): void {
                if (row.__holder.checked) {
                    contactsListView.setChecked(row.contactId, false)
                    return
                }
                // The id taken now: a contact's new activity may rebuild this row meanwhile.
                const list = contactsListView
                const contactId = row.contactId
                if (String(model.pinPass ?? "") !== "")
                    showPinPopup(row.user, () => list.setChecked(contactId, true))
                else
                    contactsListView.setChecked(row.contactId, true)
            }

            objectName: "forwardContactRow"
            contact: model
            rowHeight: px(56)
            leftPadding: 0
            rightPadding: 0
            avatarLeftPadding: 0
        }
    }
}
