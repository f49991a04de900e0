import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The base of every item of the conversation's message list: the row's fields as typed
// properties, the day heading and the "Unread messages" header above the derived content, and
// the read report of an incoming message of the active chat. A message counts as read once its
// top edge and then its bottom edge have each been inside the visible area while the item lived;
// the report waits for the list's first positioning. The edges are looked at a moment after they
// moved, once the list has laid out its rows, and only while the list holds the item as its row: a
// row the list has made ahead and not yet placed (at 0) or one passing through the view while the
// list repositions does not count. A left click that no inner element takes
// clears the text selection of every message.
MouseArea {
    id: root

    // The chat page's message list: contentY, height, rangeLoaded, model and clearSelection.
    property var listView
    // The row of the message list model; its properties are the model's roles.
    property var message
    property var contact
    property string senderName
    property var contextMenu: null
    property bool canShowContextMenu: true
    // Read by the list's row wrapper: whether the row may be checked in selection mode.
    property bool multiSelectAvailable: true
    // The item's top in the list's content coordinates; a row wrapper around the item writes it.
    property real listViewY: root.y
    // Latched once the edge has been inside the visible area (the bottom only after the top).
    property bool topSeen: false
    property bool bottomSeen: false
    // Set once, after creation, for an incoming message of the active chat.
    property bool messageStatusReady: false
    // The report went out; it goes out again only after the message stopped counting as unseen.
    property bool __reported: false

    readonly property string messageId: root.__field("messageId")
    readonly property string groupUuid: root.__field("groupUuid")
    readonly property string senderPkHash: root.__field("senderPkHash")
    readonly property string receiverPkHash: root.__field("receiverPkHash")
    readonly property bool incoming: root.message ? Boolean(root.message.incoming) : false
    readonly property string status: root.__field("status")
    // Date values (null without a row); an invalid date stands for none.
    readonly property var time: root.message ? root.message.time ?? null : null
    readonly property var expiration: root.message ? root.message.expiration ?? null : null
    readonly property string attachmentId: root.__field("attachmentId")
    readonly property string dateSection: root.__field("dateSection")
    readonly property string forwardMessageId: root.__field("forwardMessageId")
    readonly property string forwardMessageOriginalFingerprint: root.__field("forwardMessageOriginalFingerprint")
    readonly property string forwardMessageOriginalChatUuid: root.__field("forwardMessageOriginalChatUuid")
    readonly property string forwardOriginalMessageId: root.__field("forwardOriginalMessageId")
    readonly property string replyMessageId: root.__field("replyMessageId")
    readonly property bool showAvatar: root.message ? Boolean(root.message.showAvatar) : false
    readonly property bool edited: root.message ? Boolean(root.message.edited) : false
    readonly property string text: root.__field("text")

    readonly property real __viewTop: root.listView ? root.listView.contentY : 0
    readonly property real __viewBottom: root.__viewTop + (root.listView ? root.listView.height : 0)
    readonly property real __bottom: root.listViewY + root.height
    // Each edge is visible only while it lies inside the visible area, so an item below or above
    // the view, or a tall one seen in part, does not count as seen.
    readonly property bool topVisible: root.listViewY >= root.__viewTop && root.listViewY <= root.__viewBottom
    readonly property bool bottomVisible: root.__bottom >= root.__viewTop && root.__bottom <= root.__viewBottom
    readonly property bool fullySeen: root.topSeen && root.bottomSeen
    readonly property bool messageNotSeen: root.incoming && root.status !== "read"
    readonly property bool messageShouldSeen: Boolean(root.listView && root.listView.rangeLoaded)
                                              && root.messageNotSeen && root.fullySeen
                                              && root.messageStatusReady

    // The children of a derived item, below the day heading and the unread header.
    default property alias itemContent: column.data

    function __field(name: string): string {
        return root.message ? String(root.message[name] ?? "") : ""
    }

    function messageInActiveChat(): bool {
        if (root.groupUuid !== "")
            return Messenger.activeChat === root.groupUuid
        return root.senderPkHash !== "" && Messenger.compareBase64(Messenger.activeChat, root.senderPkHash)
    }

    // Whether the list shows the item (or a row wrapper holding it) as the row of its message; a
    // stand-in list that cannot tell is taken at its word.
    function __placed(): bool {
        const list = root.listView
        if (!list || typeof list.itemAtIndex !== "function" || !root.message || root.message.index === undefined)
            return true
        const row = list.itemAtIndex(root.message.index)
        for (let item = root; item; item = item.parent) {
            if (item === row)
                return true
        }
        return false
    }

    function updateVisibleStatus(): void {
        if (!root.messageStatusReady || root.height <= 0 || !root.__placed())
            return
        if (root.topVisible && !root.topSeen)
            root.topSeen = true
        if (root.topSeen && root.bottomVisible && !root.bottomSeen)
            root.bottomSeen = true
    }

    // Deferred: after creation, after an edge moved and after the report's conditions changed.
    function checkStatus(): void {
        if (!root.messageStatusReady && root.incoming && root.messageInActiveChat())
            root.messageStatusReady = true
        if (!root.messageStatusReady)
            return
        if (root.listView && typeof root.listView.forceLayout === "function")
            root.listView.forceLayout()
        root.updateVisibleStatus()
        if (root.messageShouldSeen && !root.__reported) {
            root.__reported = true
            Messenger.messages.updateMessageStatus(root.messageId, MessageManager.MessageStatusRead)
        }
    }

    implicitHeight: column.implicitHeight
    acceptedButtons: Qt.LeftButton
    hoverEnabled: false

    // The wheel belongs to the message list: a mouse area takes it from the list otherwise.
    onWheel: wheel => wheel.accepted = false

    onTopVisibleChanged: statusTimer.restart()
    onBottomVisibleChanged: statusTimer.restart()
    onHeightChanged: statusTimer.restart()
    onListViewYChanged: statusTimer.restart()
    onMessageShouldSeenChanged: {
        if (root.messageShouldSeen)
            statusTimer.restart()
        else
            root.__reported = false
    }
    onClicked: {
        if (root.listView)
            root.listView.clearSelection()
    }

    // The deferred check, a timer of the item so that a call never comes due after it is gone.
    Timer {
        id: statusTimer

        interval: 0
        running: true
        onTriggered: root.checkStatus()
    }

    children: [
        ColumnLayout {
            id: column

            width: root.width
            spacing: 0

            Label {
                objectName: "dateSectionLabel"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(20)
                Layout.bottomMargin: px(16)
                visible: root.dateSection !== ""
                text: root.dateSection
                padding: px(4)
                leftPadding: px(16)
                rightPadding: px(16)
                horizontalAlignment: Text.AlignHCenter
                font: Theme.boldFoornoteFont
                color: Theme.textAlwaysWhiteColor
                background: Rectangle {
                    radius: px(12)
                    color: Theme.surfacePillColor
                }
            }

            Rectangle {
                objectName: "unreadHeader"
                Layout.fillWidth: true
                Layout.preferredHeight: px(24)
                Layout.topMargin: px(8)
                Layout.bottomMargin: px(4)
                visible: Boolean(root.listView && root.listView.model) && root.messageId !== ""
                         && root.listView.model.firstUnreadMessageId === root.messageId
                color: Theme.surfaceUpperColor

                Label {
                    anchors.centerIn: parent
                    font: Theme.boldFoornoteFont
                    color: Theme.textSecondaryColor
                    //% "Unread messages"
                    text: qsTrId("ChatPage.UnreadMessages.HeaderText")
                }
            }
        }
    ]
}
