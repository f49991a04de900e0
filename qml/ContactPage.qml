import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "contacts" as Contacts
import "common" as Common

// The profile page of another user: the identity header, the last-seen line, the action row, the
// friend-request panels and the chat, delete and block rows. The user, the one-to-one chat and
// the friend request come from three Info objects over the peer's key hash, which is copied from
// peer only when peer itself changes; every element binds to them. The page goes when the
// user's record goes while it is the active page.
Page {
    id: root

    enum FriendRequestStatus {
        None,
        Outgoing,
        Incoming,
        OutgoingAccepted,
        OutgoingRejected,
        IncomingAccepted,
        IncomingRejected
    }

    property Peer peer: null
    property string peerId: ""
    property int peerType: 0
    readonly property bool isFriend: user.valid && friend.valid && friend.isFriend
    readonly property int friendRequestStatus: root.statusOf(friend.valid, friend.status, friend.incoming)
    readonly property bool hasChatRows: root.isFriend || user.hasMessages

    // The page's request status from the stored request's state.
    function statusOf(valid: bool, status: int, incoming: bool): int {
        if (!valid)
            return ContactPage.FriendRequestStatus.None
        switch (status) {
        case FriendRequestInfo.Pending:
            return incoming ? ContactPage.FriendRequestStatus.Incoming
                            : ContactPage.FriendRequestStatus.Outgoing
        case FriendRequestInfo.Accepted:
            return incoming ? ContactPage.FriendRequestStatus.IncomingAccepted
                            : ContactPage.FriendRequestStatus.OutgoingAccepted
        case FriendRequestInfo.Rejected:
            return incoming ? ContactPage.FriendRequestStatus.IncomingRejected
                            : ContactPage.FriendRequestStatus.OutgoingRejected
        }
        return ContactPage.FriendRequestStatus.None
    }

    objectName: "contactPage"
    //% "Contact details"
    title: qsTrId("ContactsTab.ContactPage.Title")
    pageChain: root.peerId
    showEditButton: user.valid && root.isFriend
    Component.onCompleted: root.__takePeer()
    onPeerChanged: root.__takePeer()
    onEdit: pushPopup("./contacts/ContactEditPopup.qml", {
                          "user": user
                      })

    function __takePeer(): void {
        if (!root.peer)
            return
        root.peerId = root.peer.peerId
        root.peerType = root.peer.type
    }

    UserInfo {
        id: user

        objectName: "contactUser"
        pkHash: root.peerId
        onValidChanged: {
            if (root.peer && !user.valid && root.T.StackView.status === T.StackView.Active)
                removeViews(root.peerId)
        }
    }
    ChatInfo {
        id: chat

        pkHash: root.peerId
    }
    FriendRequestInfo {
        id: friend

        pkHash: root.peerId
    }

    Connections {
        target: Messenger.contacts

        function onContactLinkCopied(fingerprint) {
            if (Messenger.compareBase64(fingerprint, user.pkHash))
                //% "Link copied"
                showSnackbar(qsTrId("Snackbar.LinkCopiedMessage"))
        }
    }

    Flickable {
        id: flick

        objectName: "contactFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AutoHideScrollBar {}

        ColumnLayout {
            id: content

            objectName: "contactColumn"
            x: (flick.width - width) / 2
            width: Math.min(root.width - px(48), px(515))
            spacing: 0

            ContactInfo {
                objectName: "contactInfo"
                Layout.fillWidth: true
                Layout.topMargin: px(48)
                avatarName: user.displayName
                avatarColor: user.color
                avatarSource: user.avatar
                name: user.displayName
                organization: user.organization
                position: user.position
                muted: chat.muted
            }

            LastSeenLabel {
                objectName: "lastSeenLabel"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(8)
                visible: friend.valid && friend.isFriend
                lastSeen: user.lastSeen
            }

            Contacts.ContactActionRow {
                objectName: "actionRow"
                Layout.fillWidth: true
                Layout.topMargin: px(32)
                Layout.preferredHeight: px(82)
                visible: root.hasChatRows
                page: root
                user: user
                chat: chat
            }

            Contacts.FriendRequestPanels {
                id: requestPanels

                objectName: "requestPanels"
                Layout.fillWidth: true
                // The nested layout's own size hint keeps a row that went hidden.
                Layout.preferredHeight: requestPanels.implicitHeight
                status: root.friendRequestStatus
                isFriend: root.isFriend
                user: user
                friend: friend
            }

            Common.ChatSettingsRows {
                objectName: "chatRows"
                Layout.fillWidth: true
                Layout.topMargin: px(24)
                visible: root.hasChatRows
                target: user
                pkHash: root.peerId
            }

            MenuItemDelegate {
                objectName: "deleteRow"
                Layout.fillWidth: true
                Layout.topMargin: px(24)
                visible: root.hasChatRows
                isFirst: true
                isLast: true
                bgColor: Theme.surfaceLower1Color
                iconBgColor: Theme.textColorsRedColor
                iconSource: Theme.image("Icon/24/fill/Trash")
                //% "Delete contact and chat"
                text: qsTrId("ContactsTab.ContactPage.DeleteContactClearChat")
                onClicked: showDeleteContactAndChatPopup(root.peerId, true)
            }

            // The block group keeps its margins when its row is hidden.
            Column {
                objectName: "blockGroup"
                Layout.fillWidth: true
                Layout.topMargin: px(24)
                Layout.bottomMargin: px(24)

                Contacts.BlockRow {
                    objectName: "blockRow"
                    width: parent.width
                    visible: root.hasChatRows
                    pkHash: root.peerId
                    displayName: user.displayName
                }
            }
        }
    }
}
