import QtQuick
import Qt.labs.qmlmodels
import dwel.vorlane

// The message list of a conversation, newest message at the bottom, one item per message kind,
// with what floats over it: the fast scroll button, the day of the topmost message while the
// user scrolls, and the placeholder of an empty chat. The list stays transparent until its first
// positioning is done: at the first unread message as the topmost row, at the newest message
// when nothing is unread, or at once when all content fits. It is done once the list has a
// height, and a list opened at its first unread message keeps it there while its height settles
// (the page laid out around it, a resized window) until the user moves it. It brings a message
// into view with a highlight, keeps the messages to return to after following quotes, and
// collects the texts selected across messages for copying. Ctrl+Down and Ctrl+Up go to the
// newest and the oldest message. The list is one Tab stop: Up and Down move its current message
// (ringed while the list has the focus) and keep it in view, the Menu key or Shift+F10 opens that
// message's menu, and Escape gives the focus to focusReturnItem. A page that shows another chat
// calls prepareForChat() before its model changes and chatShown() after: the list starts over as
// a new one would.
Item {
    id: root

    // The page's message list model (a MessageListModel, or a stand-in with its members).
    property var model: null
    property var peer: null
    property var groupInfo: null
    property var chatInfo: null
    property var contact
    property string senderName: ""
    property bool isFavorites: false
    property bool selectionEnabled: false
    // The message menu; null until the page has one.
    property var contextMenu: null
    // Where Escape sends the focus from the list: the page's composer.
    property Item focusReturnItem: null
    // The in-chat search text while the search bar is loaded, else "".
    property string highlightedText: ""
    // How long the scroll shortcuts stay disabled after one ran, in ms.
    property int shortcutInterval: 1000
    // How long the day label stays after the user stopped moving the list, in ms.
    property int dateLabelInterval: 2000
    // How long after the list's first positioning the day label is prepared, in ms.
    property int dateLabelPrepareDelay: 500

    readonly property alias listView: list
    readonly property alias fastScrollButton: fastScroll
    readonly property alias dateLabel: topMessageSection
    readonly property alias rangeLoaded: list.rangeLoaded
    // The middle of the view, from the newest message (0) to the oldest (1) of the model's rows:
    // the model's scroll position. A jump hands it over before the model moves on again.
    readonly property real viewPosition: 1 - (list.visibleArea.yPosition + list.visibleArea.heightRatio / 2)

    function requestShowMessage(messageId: string, fromMessageId = "0",
                                reason = ChatPage.RequestShowMessageReason.Reply,
                                positionMode = ListView.Center): bool {
        return list.requestShowMessage(messageId, fromMessageId, reason, positionMode)
    }
    function resetToBeginning(): void {
        list.resetToBeginning()
    }
    function resetToEnd(): void {
        list.resetToEnd()
    }

    function prepareForChat(): void {
        list.rangeLoaded = false
        list.firstUnreadRow = -3
        list.highlightRangeMode = ListView.NoHighlightRange
        list.currentIndex = -1
        list.wasAtBeginning = true
        list.holdsFirstUnread = false
        list.topMessage = null
        list.selectedMessages = ({})
        fastScroll.replies = []
        fastScroll.scrollToUnread = false
        topMessageSection.movingActive = false
        dateLabelTimer.stop()
    }

    // The first positioning of the new chat, once its model holds the chat.
    function chatShown(): void {
        root.__positionFirst()
    }

    function __positionFirst(): void {
        if (root.model && root.model.firstUnreadMessageIndex !== undefined
                && root.model.firstUnreadMessageIndex !== -2)
            root.__onFirstUnreadIndex()
    }

    function __onFirstUnreadIndex(): void {
        const index = root.model.firstUnreadMessageIndex
        console.log("firstUnreadMessageIndex:", index, "chat:", root.peer ? root.peer.peerId : "")
        if (index === -1) {
            list.finalizeLoading()
        } else if (index >= 0) {
            fastScroll.scrollToUnread = true
            list.firstUnreadRow = index
            list.currentIndex = index
        }
    }

    function __fastScrollClicked(): void {
        const replies = fastScroll.replies.slice()
        if (replies.length > 0) {
            const topRow = list.itemAt(0, list.contentY)
            const top = topRow ? topRow.delegate : null
            if (top && Number(top.messageId) >= Number(replies[replies.length - 1]))
                replies.pop()
            const entry = replies.length > 0 ? replies.pop() : ""
            fastScroll.replies = replies
            list.requestShowMessage(entry, "0", ChatPage.RequestShowMessageReason.FastScroll, ListView.End)
        } else if (fastScroll.scrollToUnread && list.currentIndex !== root.model.firstUnreadMessageIndex) {
            list.requestShowMessage(root.model.firstUnreadMessageId, "0",
                                    ChatPage.RequestShowMessageReason.FastScroll, ListView.End)
            fastScroll.scrollToUnread = false
        } else {
            list.resetToBeginning()
            if (root.peer)
                Messenger.chats.readAllMessagesInChat(root.peer.peerId, root.peer.type)
        }
    }

    Component.onCompleted: root.__positionFirst()

    Connections {
        target: root.model

        function onFirstUnreadMessageIdChanged() {
            console.log("firstUnreadMessageId:", root.model.firstUnreadMessageId, "chat:",
                        root.peer ? root.peer.peerId : "")
        }
        function onFirstUnreadMessageIndexChanged() {
            root.__onFirstUnreadIndex()
        }
    }

    ChatMultiSelectListView {
        id: list

        readonly property alias groupInfo: root.groupInfo
        property bool rangeLoaded: false
        // The row the first positioning holds at the top edge (the one just older than the first
        // unread message); -3 until the model reports it. The view moves its current row by
        // itself (to the first row once there are rows), so the reported row is kept here.
        property int firstUnreadRow: -3
        // The height the list stood at before its last change, and whether it showed its newest
        // message then: the moves the view makes of itself while it takes a new height (keeping
        // its bottom edge, rounding) come before the change is announced, and are no sign of where
        // the user left it.
        property real prevHeight: list.height
        property bool wasAtBeginning: true
        // The first positioning's row stays at the top edge as the height changes, until the
        // list is moved.
        property bool holdsFirstUnread: false
        property var topMessage: null
        // Local message id to its selected text, for copying.
        property var selectedMessages: ({})
        readonly property bool __contentTaller: list.contentHeight > list.height
        // A list without a height yet (its page made ready off the window) shows no row where it
        // will stand: the first positioning waits for one.
        readonly property bool __sized: list.height > 0

        signal moveOutside(int px, int py, int pressedY, bool dir)
        signal clearSelection

        function finalizeLoading(): void {
            if (list.rangeLoaded)
                return
            list.rangeLoaded = true
            list.__updateRange()
            list.returnToBounds()
            list.holdsFirstUnread = list.firstUnreadRow >= 0 && list.__contentTaller && !list.atYEnd
            prepareTimer.start()
        }

        // The row just older than the first unread message ends at the top edge again, as far as
        // the content reaches.
        function __keepFirstUnread(): void {
            const row = list.itemAtIndex(list.firstUnreadRow)
            if (!row) {
                list.holdsFirstUnread = false
                return
            }
            list.contentY = Math.min(row.y + row.height, list.originY + list.contentHeight - list.height)
        }

        // The range holds the current row while the first positioning runs on a content taller
        // than the list. Set here rather than bound: moving the range changes the content height.
        function __updateRange(): void {
            list.highlightRangeMode = !list.rangeLoaded && list.firstUnreadRow >= 0 && list.__sized
                    && list.__contentTaller ? ListView.StrictlyEnforceRange : ListView.NoHighlightRange
        }

        function __checkLoaded(): void {
            if (list.rangeLoaded || !list.__sized || list.contentHeight === 0 || list.firstUnreadRow === -3)
                return
            if (list.firstUnreadRow < 0 || list.contentHeight <= list.height)
                list.finalizeLoading()
        }

        function resetToBeginning(): void {
            list.holdsFirstUnread = false
            root.model.autoScroll = false
            root.model.resetToBeginning()
            // The new page first, then the move.
            list.forceLayout()
            list.positionViewAtBeginning()
            list.forceLayout()
            list.positionViewAtBeginning()
            root.model.scrollPosition = root.viewPosition
            root.model.autoScroll = true
        }

        function resetToEnd(): void {
            list.holdsFirstUnread = false
            root.model.autoScroll = false
            root.model.resetToEnd()
            list.forceLayout()
            // The rows' heights are estimated until they are made: the second move lands on the
            // measured top.
            list.positionViewAtEnd()
            list.forceLayout()
            list.positionViewAtEnd()
            root.model.scrollPosition = root.viewPosition
            root.model.autoScroll = true
        }

        function requestShowMessage(messageId: string, fromMessageId = "0",
                                    reason = ChatPage.RequestShowMessageReason.Reply,
                                    positionMode = ListView.Center): bool {
            // A jump ends the first positioning: the list shows where it jumped to.
            list.finalizeLoading()
            list.holdsFirstUnread = false
            root.model.autoScroll = false
            const index = messageId !== "" ? root.model.requestGetMessage(messageId) : -1
            const found = index >= 0
            if (found) {
                list.forceLayout()
                // A search hit wholly in view stays where it is: the list keeps following its
                // newest message when that one was in view.
                const shown = list.itemAtIndex(index)
                if (reason !== ChatPage.RequestShowMessageReason.Search || !shown || shown.y < list.contentY
                        || shown.y + shown.height > list.contentY + list.height)
                    list.positionViewAtIndex(index, positionMode)
                const row = list.itemAtIndex(index)
                const item = row ? row.delegate : null
                if (item && typeof item.highlight === "function")
                    item.highlight()
            }
            if (reason === ChatPage.RequestShowMessageReason.Reply)
                fastScroll.replies = fastScroll.replies.concat([fromMessageId !== "" ? String(fromMessageId) : "0"])
            root.model.scrollPosition = root.viewPosition
            root.model.autoScroll = true
            return found
        }

        function messageTextSelected(key: string, msg: string): void {
            const selected = Object.assign({}, list.selectedMessages)
            if (msg.trim() !== "")
                selected[key] = msg
            else if (key in selected)
                delete selected[key]
            list.selectedMessages = selected
        }

        // The newest message in view, for the list taking the focus while its current one is out
        // of view.
        function __takeCurrentInView(): void {
            // Laid out from the bottom: the lowest row in view is the newest.
            const newest = list.indexAt(list.width / 2, list.contentY + list.height - 1)
            const oldest = list.indexAt(list.width / 2, list.contentY + 1)
            if (newest >= 0 && (list.currentIndex < newest || (oldest >= 0 && list.currentIndex > oldest)))
                list.currentIndex = newest
        }

        // The message item of a row of the list.
        function __messageOf(row: var): var {
            return row ? row.delegate : null
        }

        function __openCurrentMenu(): bool {
            const item = list.__messageOf(list.currentItem)
            if (!item || typeof item.openContextMenu !== "function" || !item.canShowContextMenu || !root.contextMenu)
                return false
            list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            item.openContextMenu(item, item.width / 2, Math.min(item.height / 2, px(24)))
            return true
        }

        // Return on the current message runs its own action where it has one (a file's save).
        function __activateCurrent(): bool {
            const item = list.__messageOf(list.currentItem)
            if (root.selectionEnabled || !item || typeof item.activate !== "function")
                return false
            list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            item.activate()
            return true
        }

        function copyPressed(): void {
            if (root.contextMenu && root.contextMenu.multipleSelectedMessages)
                root.contextMenu.copySelected()
        }

        objectName: "chatMessagesArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        model: root.model
        mode: root.selectionEnabled ? MultiSelectListView.ViewMode.ModeMultiSelect
                                    : MultiSelectListView.ViewMode.ModeView
        idFieldName: "messageId"
        dataFieldNames: ["messageId", "text", "messageType", "senderPkHash"]
        maxSelectedItems: 100
        mirrored: true
        showSeparator: false
        verticalLayoutDirection: ListView.BottomToTop
        spacing: px(5)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: list.count > 0
        keyNavigationEnabled: true
        currentIndex: -1
        highlightRangeMode: ListView.NoHighlightRange
        preferredHighlightBegin: list.height
        preferredHighlightEnd: list.height
        highlightMoveDuration: 1
        highlightMoveVelocity: -1
        opacity: list.rangeLoaded ? 1 : 0
        ScrollBar.vertical: AutoHideScrollBar {}

        onContentYChanged: {
            if (root.contextMenu)
                root.contextMenu.close()
            if (list.__contentTaller) {
                const row = list.itemAt(list.width / 2, list.contentY + topMessageSection.height + px(4))
                if (row && row.delegate)
                    list.topMessage = row.delegate
            } else {
                list.topMessage = null
            }
            if (list.height === list.prevHeight)
                list.wasAtBeginning = list.atYEnd
            const current = list.currentItem
            if (!list.rangeLoaded && list.firstUnreadRow >= 0 && list.__sized && current
                    && Math.abs(list.contentY - (current.y + current.height)) < 1)
                list.finalizeLoading()
        }
        onContentHeightChanged: {
            list.__updateRange()
            list.__checkLoaded()
        }
        onCurrentIndexChanged: {
            // Moved by the keys, or shifted by rows coming or going before it.
            if (list.rangeLoaded)
                list.holdsFirstUnread = false
            list.__updateRange()
            list.__checkLoaded()
        }
        onMovementStarted: list.holdsFirstUnread = false
        onActiveFocusChanged: {
            if (list.activeFocus)
                list.__takeCurrentInView()
        }
        Keys.onMenuPressed: event => event.accepted = list.__openCurrentMenu()
        Keys.onReturnPressed: event => event.accepted = list.__activateCurrent()
        Keys.onEnterPressed: event => event.accepted = list.__activateCurrent()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)
                event.accepted = list.__openCurrentMenu()
        }
        Keys.onEscapePressed: event => {
            const target = root.focusReturnItem
            event.accepted = !root.selectionEnabled && target !== null && target.visible && target.enabled
            if (event.accepted)
                target.forceActiveFocus(Qt.TabFocusReason)
        }
        // A list laid out from the bottom ends a move under way when its height changes (the page's
        // composer showing as the user starts to scroll): it takes a new height once it stands.
        Binding on height {
            value: root.height
            when: !list.moving
            restoreMode: Binding.RestoreNone
        }

        onHeightChanged: {
            list.__updateRange()
            if (list.holdsFirstUnread)
                list.__keepFirstUnread()
            else if (list.wasAtBeginning && list.rangeLoaded)
                list.positionViewAtBeginning()
            list.prevHeight = list.height
            list.__checkLoaded()
        }

        itemDelegate: DelegateChooser {
            role: "messageType"

            DelegateChoice {
                roleValue: "text"

                TextMessage {
                    id: textItem

                    message: model
                    contact: root.contact
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    highlightedText: root.highlightedText
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id, textItem.messageId)
                    onSelectedTextChanged: list.messageTextSelected(
                                               textItem.messageId,
                                               textItem.selectedText !== ""
                                               ? Utils.fill("%1 %2\n%3", [textItem.userName, textItem.messageTime,
                                                                          textItem.selectedText])
                                               : "")
                }
            }
            DelegateChoice {
                roleValue: "conference"

                ConferenceCallMessage {
                    message: model
                    listView: list
                }
            }
            DelegateChoice {
                roleValue: "call"

                CallMessage {
                    message: model
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                }
            }
            DelegateChoice {
                roleValue: "contact"

                ContactMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "document"

                DocumentMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "image"

                ImageMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    peer: root.peer
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "location"

                MapMessage {
                    message: model
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "video"

                VideoMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    peer: root.peer
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "voice"

                VoiceMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    contextMenu: root.contextMenu
                    canShowContextMenu: !root.selectionEnabled
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
            DelegateChoice {
                roleValue: "screenshot"

                ScreenshotMessage {
                    message: model
                    listView: list
                }
            }
            DelegateChoice {
                roleValue: "friend_request_accepted"

                FriendAcceptedMessage {
                    message: model
                    listView: list
                }
            }
            DelegateChoice {
                roleValue: "group_member_change"

                GroupMemberChangeMessage {
                    message: model
                    listView: list
                }
            }
            // Every other kind, "audio" and "unknown" among them.
            DelegateChoice {
                UnsupportedMessage {
                    message: model
                    contact: root.contact
                    senderName: root.senderName
                    listView: list
                    onShowRepliedMessage: id => list.requestShowMessage(id)
                }
            }
        }
    }

    // The keyboard's current message.
    Rectangle {
        objectName: "messageFocusRing"
        parent: list.contentItem
        z: 3
        x: list.currentItem ? list.currentItem.x + px(2) : 0
        y: list.currentItem ? list.currentItem.y : 0
        width: list.currentItem ? list.currentItem.width - px(4) : 0
        height: list.currentItem ? list.currentItem.height : 0
        radius: px(8)
        color: "transparent"
        border.width: px(2)
        border.color: Theme.textAccentColor
        visible: list.activeFocus && list.currentItem !== null
    }

    EmptyChatPlaceholder {
        objectName: "emptyChatPlaceholder"
        width: list.width
        messagesListView: list
        isFavorites: root.isFavorites
    }

    FloatingDateLabel {
        id: topMessageSection

        property bool movingActive: false

        objectName: "topMessageSection"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: px(4)
        listView: list
        shown: Boolean(list.topMessage) && list.__contentTaller && topMessageSection.movingActive
               && (list.topMessage.dateSection === ""
                   || list.contentY > list.topMessage.y + topMessageSection.height + px(24))
        visible: topMessageSection.shown || topMessageSection.preparing
        text: list.topMessage && list.topMessage.message ? String(list.topMessage.message.messageDate ?? "") : ""

        Connections {
            target: list

            function onMovementStarted() {
                dateLabelTimer.stop()
                topMessageSection.movingActive = true
            }
            function onMovementEnded() {
                dateLabelTimer.start()
            }
        }

        Timer {
            id: dateLabelTimer

            interval: root.dateLabelInterval
            onTriggered: topMessageSection.movingActive = false
        }
    }

    FastScrollButton {
        id: fastScroll

        objectName: "fastScrollButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: px(12)
        anchors.bottomMargin: px(12)
        visible: !list.atYEnd && list.count > 0
        opacity: fastScroll.visible ? 1 : 0
        unreadCount: root.chatInfo && root.chatInfo.valid ? root.chatInfo.unreadCount : 0
        onClicked: root.__fastScrollClicked()
        // Gone once the list is at its newest message: the keys go on in the list.
        onVisibleChanged: {
            if (!fastScroll.visible && fastScroll.keyFocused)
                list.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // While the user reads the first page.
    Timer {
        id: prepareTimer

        interval: root.dateLabelPrepareDelay
        onTriggered: topMessageSection.prepare()
    }

    Timer {
        id: shortcutTimer

        interval: root.shortcutInterval
    }

    Shortcut {
        sequence: "Ctrl+Down"
        enabled: root.visible && !shortcutTimer.running
        onActivated: {
            shortcutTimer.start()
            list.resetToBeginning()
        }
    }

    Shortcut {
        sequence: "Ctrl+Up"
        enabled: root.visible && !shortcutTimer.running
        onActivated: {
            shortcutTimer.start()
            list.resetToEnd()
        }
    }
}
