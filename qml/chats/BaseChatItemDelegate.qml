import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "GroupRefresh.js" as GroupRefresh

// What both rows of the chat list share: the chat's Info objects keyed from its model row, the
// name, avatar, online state, unread count, mute state and PIN protection they show, opening the
// chat on a click (after its PIN where one is set) and the right click reported to the host. The
// derived rows draw the row.
T.ItemDelegate {
    id: root

    // The chat list model's row; set by the host.
    property var chat
    property alias user: userInfo
    property alias group: groupInfo
    property alias friend: friendInfo
    property alias chatInfo: chatInfoObject
    property alias groupMemberInfo: groupMemberInfoObject
    // Set by the host: the chat is the conversation shown in the right pane.
    property bool isCurrentItem: false
    // Set by the host: the row is the one the arrow keys of the list stand on.
    property bool keyFocused: false
    readonly property int unreadCount: root.chat ? root.chat.unreadCount : 0
    readonly property bool isPinProtected: (userInfo.valid && userInfo.pinPass !== "")
                                           || (groupInfo.valid && groupInfo.pinPass !== "")
                                           || (chatInfoObject.valid && chatInfoObject.pinPass !== "")
    readonly property string groupUuid: root.chat ? root.chat.groupUuid : ""
    readonly property bool isGroupChat: root.groupUuid !== ""
    readonly property string contactPkHash: root.chat ? root.chat.contactPkHash : ""
    readonly property string lastMessageId: root.chat ? root.chat.lmMessageId : ""
    readonly property bool lmIncoming: root.chat ? root.chat.lmIncoming : false
    // Presence is current only while connected.
    readonly property bool isOnline: userInfo.valid && Messenger.net.connected
                                     && QmlUtils.isOnline(userInfo.lastSeen)
    readonly property bool muted: root.chat ? root.chat.muted : false
    readonly property bool isFavorites: chatInfoObject.isFavorites
    readonly property int avatarColor: userInfo.valid ? userInfo.color
                                                      : groupInfo.valid ? groupInfo.color : 0
    readonly property string avatarUrl: root.isFavorites ? Messenger.chats.favoritesAvatar
                                                         : userInfo.valid ? userInfo.avatar
                                                         : groupInfo.valid ? groupInfo.avatar : ""
    readonly property string name: {
        if (root.isFavorites)
            return chatInfoObject.name
        if (userInfo.valid)
            return userInfo.displayName
        if (groupInfo.valid)
            //% "Vorlane Support"
            return groupInfo.isSupport ? qsTrId("ChatListViewController.SupportNameVorlane")
                                       : groupInfo.displayName
        return ""
    }
    // A group's fresh copy is asked for at most once in this time (ms), whatever the number of
    // its rows created meanwhile.
    property int groupRefreshInterval: 60000
    // Set by the host: a function run once the row opened its chat, also when the row is gone by
    // then (the chats page closes its search with it).
    property var afterChatOpened: null

    // mouse: the point of the right click in the row's coordinates.
    signal openContextMenu(var mouse)
    signal chatOpened

    function doOpenChat(): void {
        root.__opening()()
    }

    // The opening of the row's chat, taken now: behind the PIN popup it runs later, when a
    // message arriving meanwhile may have moved the chat and rebuilt its row. The names of a
    // destroyed row resolve no more and its methods must not be called; its members then read
    // as undefined, so chatOpened is emitted only by a row still there.
    function __opening(): var {
        const peerId = root.chat.contactPkHash
        const peerType = root.chat.peerType
        const open = openChat
        const after = root.afterChatOpened
        const row = root
        return () => {
            open(peerId, peerType)
            if (row.chatOpened)
                row.chatOpened()
            if (typeof after === "function")
                after()
        }
    }

    function __refreshGroup(): void {
        if (groupInfo.valid && GroupRefresh.due(groupInfo.uuid, Date.now(), root.groupRefreshInterval))
            Messenger.groups.getGroupInfo(groupInfo.uuid)
    }

    hoverEnabled: false

    onClicked: {
        if (!root.chat || Messenger.activeChat === root.contactPkHash)
            return
        if (root.isPinProtected) {
            showPinPopup(root.isFavorites ? chatInfoObject : groupInfo.valid ? groupInfo : userInfo,
                         root.__opening())
            return
        }
        root.doOpenChat()
    }
    Component.onCompleted: root.__refreshGroup()

    UserInfo {
        id: userInfo

        pkHash: root.isGroupChat ? "" : root.contactPkHash
    }
    FriendRequestInfo {
        id: friendInfo

        // The favourites chat has no friend request.
        pkHash: root.isGroupChat || (!!root.chat && root.chat.isFavorites) ? "" : root.contactPkHash
    }
    GroupInfo {
        id: groupInfo

        uuid: root.groupUuid
        onValidChanged: root.__refreshGroup()
    }
    ChatInfo {
        id: chatInfoObject

        pkHash: root.contactPkHash
    }
    GroupMemberInfo {
        id: groupMemberInfoObject

        groupUuid: root.groupUuid
        contactPkHash: root.isGroupChat ? Messenger.myPkHash(true) : ""
    }

    // While the partner counts as online, the online test is made again every second: it
    // depends on the current time.
    Timer {
        interval: 1000
        repeat: true
        running: root.isOnline
        onTriggered: userInfo.lastSeenChanged()
    }

    // Right clicks only; the left button reaches the delegate.
    MouseArea {
        property point lastPoint: Qt.point(0, 0)

        objectName: "contextMenuArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: mouse => lastPoint = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => lastPoint = Qt.point(mouse.x, mouse.y)
        onClicked: root.openContextMenu(lastPoint)
    }
}
