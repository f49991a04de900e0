import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The row of one found message of the chat list's search: the chat's avatar and name, the
// status of the user's own message, its time, in a group or the favourites chat who wrote it,
// and a piece of the message (its text on one line, or its file name). Texts are shown as typed and
// start at the row's start side (the right one in a mirrored layout), whatever their direction.
T.ItemDelegate {
    id: root

    // The search model's row.
    required property var model
    readonly property string messageId: root.model.messageId
    readonly property string attachmentId: root.model.attachmentId
    readonly property bool hasAttachment: root.attachmentId !== "0" && root.attachmentId !== ""
    readonly property string contactPkHash: root.model.contactPkHash
    readonly property string groupUuid: root.model.groupUuid
    readonly property bool incoming: root.model.incoming
    readonly property string forwardFingerprint: root.model.forwardFingerprint

    readonly property bool supportSender: (groupInfo.valid && groupInfo.isSupport) || userInfo.isSupport
    readonly property string userName: root.supportSender
                                       ? qsTrId("ChatListViewController.SupportNameVorlane")
                                       : groupInfo.valid ? groupInfo.displayName : userInfo.displayName
    readonly property string userAvatar: root.supportSender ? "image://avatar/support" : userInfo.avatar
    property bool isCurrentItem: false
    property bool isPinProtected: false
    readonly property string chatHash: root.groupUuid !== "" ? root.groupUuid : root.contactPkHash
    readonly property int peerType: root.groupUuid !== "" ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser
    // A message of the favourites chat: no group, and both ends are the user's own.
    readonly property bool inFavorites: root.groupUuid === "" && Messenger.isMyPkHash(root.model.senderPkHash)
                                        && Messenger.isMyPkHash(root.model.receiverPkHash)
    readonly property bool showSender: groupInfo.valid || root.inFavorites

    readonly property string senderName: {
        if (root.isPinProtected)
            return ""
        if (!root.incoming && !root.inFavorites)
            return qsTrId("ChatsTab.Chat.GroupChatSender.CurrentUser")
        if (!messageInfo.valid)
            return ""
        if (userInfo.isSupport)
            return qsTrId("ChatListViewController.SupportNameVorlane")
        if (!userInfo.valid)
            return qsTrId("AppMainController.UnknownContact")
        if (root.inFavorites)
            return root.forwardFingerprint === "" || Messenger.isMyPkHash(root.forwardFingerprint)
                    ? qsTrId("ChatsTab.Chat.GroupChatSender.CurrentUser")
                    : forwardUserInfo.displayName
        return userInfo.displayName
    }

    // text with every line break (CR LF, LF or CR) turned into one space.
    function formatText(text: string): string {
        return text.replace(/\r\n|\n|\r/g, " ")
    }

    implicitWidth: ListView.view ? ListView.view.width : 0
    // 72 px, or what the text column needs in a script of a taller fallback font.
    implicitHeight: Math.max(px(72), textColumn.implicitHeight + px(16))
    hoverEnabled: false

    background: Rectangle {
        objectName: "rowBackground"
        color: root.isCurrentItem ? Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3) : "transparent"
    }

    // Declared as a child and then made the content item: its parts are reached by id.
    contentItem: rowContent

    Item {
        id: rowContent

        // Anchored, not laid out: the lines take the heights of texts in scripts of taller
        // fallback fonts, which layouts here did not always follow when several texts changed
        // at once.
        Avatar {
            id: avatar

            objectName: "chatAvatar"
            anchors.left: parent.left
            anchors.leftMargin: px(16)
            anchors.top: parent.top
            anchors.topMargin: px(8)
            width: px(56)
            height: px(56)
            source: groupInfo.valid ? groupInfo.avatar
                                    : root.inFavorites ? Messenger.chats.favoritesAvatar : root.userAvatar
            name: root.userName
            color: userInfo.color
        }

        Item {
            id: textColumn

            anchors.left: avatar.right
            anchors.leftMargin: px(12)
            anchors.right: parent.right
            anchors.rightMargin: px(16)
            anchors.top: parent.top
            anchors.topMargin: px(8)
            implicitHeight: nameLine.height + (senderName.visible ? senderName.height : 0)
                            + Math.max(messageText.height, attachmentIcon.visible ? attachmentIcon.height : 0)

            Item {
                id: nameLine

                width: parent.width
                height: Math.max(nameLabel.implicitHeight, messageTime.implicitHeight)

                UserNameLabel {
                    id: nameLabel

                    objectName: "chatName"
                    anchors.left: parent.left
                    anchors.right: statusImage.visible ? statusImage.left : messageTime.left
                    anchors.rightMargin: px(4)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.inFavorites ? chatInfo.name : root.userName
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
                ColorizedImage {
                    id: statusImage

                    objectName: "statusImage"
                    anchors.right: messageTime.left
                    anchors.rightMargin: px(4)
                    anchors.verticalCenter: parent.verticalCenter
                    width: px(12)
                    height: px(12)
                    visible: !root.incoming
                    source: messageStatusToIcon(messageInfo.status)
                    color: root.model.messageStatus === "read" ? Theme.textAccentColor
                                                               : root.model.messageStatus === "error"
                                                           ? Theme.textErrorColor : Theme.textSecondaryColor
                }
                Label {
                    id: messageTime

                    objectName: "messageTime"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: {
                        const ms = Number(root.model.time)
                        return isNaN(ms) ? "" : Format.translated.messageReceivingTimeOrDate(ms)
                    }
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                }
            }

            Label {
                id: senderName

                objectName: "senderName"
                anchors.top: nameLine.bottom
                width: parent.width
                visible: root.showSender
                text: root.senderName
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            ColorizedImage {
                id: attachmentIcon

                objectName: "attachmentIcon"
                anchors.top: messageText.top
                anchors.left: parent.left
                visible: root.hasAttachment
                source: Theme.image("Icon/16/line/paperclip")
                color: Theme.textSecondaryColor
            }
            Label {
                id: messageText

                objectName: "messageText"
                anchors.top: senderName.visible ? senderName.bottom : nameLine.bottom
                anchors.left: attachmentIcon.visible ? attachmentIcon.right : parent.left
                anchors.leftMargin: attachmentIcon.visible ? px(4) : 0
                anchors.right: parent.right
                text: root.isPinProtected ? ""
                                          : root.hasAttachment ? root.model.attachmentName
                                                               : root.formatText(root.model.text)
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: root.showSender ? 1 : 2
            }
        }

        HorizontalLine {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(80)
        }
    }

    MessageInfo {
        id: messageInfo

        messageId: root.messageId
    }
    ChatInfo {
        id: chatInfo

        pkHash: root.inFavorites ? root.model.receiverPkHash : ""
    }
    UserInfo {
        id: userInfo

        // The writer of a message received, the other end of one sent; the user's own message to
        // a group has the group there, which is no contact.
        pkHash: root.groupUuid !== "" && !root.incoming ? "" : root.contactPkHash
    }
    UserInfo {
        id: forwardUserInfo

        pkHash: root.forwardFingerprint
    }
    GroupInfo {
        id: groupInfo

        uuid: root.groupUuid
    }
}
