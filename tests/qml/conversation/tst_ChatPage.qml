import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The conversation page on the fakes: its Info objects keyed by the peer, the name and avatar of
// each kind of chat, closing when its contact or group goes, the friend request's notification,
// Escape and Ctrl+F, the search bar slot sliding in and out, the drop area slot, leaving the page
// (a forward prepared for it dropped), the header's actions, bringing a stored message into view,
// and the keyboard alone.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    // In the URL-safe alphabet the records keep.
    readonly property string ann: "YW5u-2tleS1o_XNoLWZvci10aGUtcGFnZS10ZXN0cw=="
    readonly property string group: "6f1c2e0a-4444-4a2b-9c3d-000000000004"
    // Escape keys that the page left unaccepted.
    property int escapesAbove: 0

    // The in-chat search bar stand-in: it opens on show() and closes on hide().
    Component {
        id: searchComponent

        Rectangle {
            property bool opened: false
            property string searchText: ""
            property var peer: null
            property var groupInfo: null
            property var messagesListView: null
            property real availableHeight: 0
            property int shows: 0

            function show() {
                shows += 1
                opened = true
            }
            function hide() {
                opened = false
            }

            objectName: "fakeSearchBar"
            color: "grey"
        }
    }

    Component {
        id: dropComponent

        Item {
            signal attachmentsDropped(var files)

            objectName: "fakeDropArea"
        }
    }

    Component {
        id: pageComponent

        ChatPage {
            width: 900
            height: 600
            searchBarComponent: searchComponent
            dropAreaComponent: dropComponent
        }
    }

    Component {
        id: peerComponent

        Peer {}
    }

    Component {
        id: stackComponent

        QQC.StackView {
            width: 900
            height: 600
        }
    }

    Component {
        id: otherPage

        Item {}
    }

    // Stands in for the message menu: records the message it opened for.
    Component {
        id: menuStandIn

        QtObject {
            property var openedFor: null
            property point openedAt

            signal closed

            function openMessageMenu(msg, pos) {
                openedFor = msg
                openedAt = pos
            }
            function close() {}
        }
    }

    Item {
        id: keysParent

        anchors.fill: parent
        Keys.onEscapePressed: host.escapesAbove += 1
    }

    TestCase {
        name: "ChatPage"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.net.ready = true
            host.escapesAbove = 0
            Messenger.forwarding.chatHash = ""
            Messenger.support.supportGroup = null
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            storeRequest("accepted", false)
        }

        // The contact request between the user and Ann.
        function storeRequest(status, incoming) {
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 1,
                                     "inviterPkHash": incoming ? host.ann : Messenger.myPkHash(true),
                                     "receiverPkHash": incoming ? Messenger.myPkHash(true) : host.ann,
                                     "status": status,
                                     "name": "Ann"
                                 }), Records.error)
        }

        function open(peerId, type, parent) {
            const page = createTemporaryObject(pageComponent, parent ?? keysParent)
            verify(page)
            if (peerId !== undefined)
                page.peer = peerComponent.createObject(page, {
                                                           "peerId": peerId,
                                                           "type": type
                                                       })
            return page
        }

        function storeAnn(fields) {
            verify(Records.store("contacts", Object.assign({
                                                               "contactId": 1,
                                                               "pkHash": host.ann,
                                                               "name": "Ann"
                                                           }, fields ?? {})), Records.error)
        }

        function storeGroup(fields) {
            verify(Records.store("groups", Object.assign({
                                                             "groupId": 1,
                                                             "uuid": host.group,
                                                             "name": "Team"
                                                         }, fields ?? {})), Records.error)
            verify(Records.store("groupMember", {
                                     "groupMemberId": 1,
                                     "groupUuid": host.group,
                                     "contactPkHash": Messenger.myPkHash(true)
                                 }), Records.error)
        }

        function storeMessages(count) {
            const records = []
            for (let n = 1; n <= count; ++n)
                records.push({
                                 "messageId": n,
                                 "remoteMessageId": 1000 + n,
                                 "time": 60000 * n,
                                 "senderPkHash": host.ann,
                                 "receiverPkHash": host.own,
                                 "text": "message " + n,
                                 "messageType": "text",
                                 "status": "read",
                                 "incoming": true,
                                 "editTime": -1,
                                 "expiration": -1
                             })
            verify(Records.store("messages", records), Records.error)
        }

        function test_withoutAPeer() {
            const page = open()
            verify(!page.user.valid && !page.group.valid && !page.chat.valid)
            compare(page.user.pkHash, "")
            compare(page.group.uuid, "")
            compare(page.chat.pkHash, "")
            compare(page.name, "")
            compare(page.pageChain, "")
            verify(page.isChatPage)
            compare(Journal.count("host", "removeViews"), 0)
        }

        function test_userKeys() {
            storeAnn()
            const page = open(host.ann, PeerData.PeerTypeUser)
            compare(page.user.pkHash, host.ann)
            compare(page.friend.pkHash, host.ann)
            compare(page.group.uuid, "")
            compare(page.chat.pkHash, host.ann)
            compare(page.groupMemberInfo.groupUuid, "")
            compare(page.groupMemberInfo.contactPkHash, Messenger.myPkHash(true))
            compare(page.pageChain, host.ann)
            tryVerify(() => page.user.valid)
            compare(page.name, "Ann")
            compare(page.avatarColor, page.user.color)
            compare(findChild(page, "headerName").text, "Ann")
            compare(page.messageModel.peer, page.peer)
        }

        function test_groupKeys() {
            storeGroup()
            const page = open(host.group, PeerData.PeerTypeGroup)
            compare(page.user.pkHash, "")
            compare(page.group.uuid, host.group)
            compare(page.chat.pkHash, host.group)
            compare(page.groupMemberInfo.groupUuid, host.group)
            tryVerify(() => page.group.valid)
            compare(page.name, "Team")
            verify(page.hasMessages)
        }

        // The header's online count holds only while connected: without a connection only the
        // user counts, whoever was seen within the minute.
        function test_groupOnlineCountNeedsConnection() {
            Rig.now = Date.now()
            storeGroup()
            storeAnn({
                         "lastSeen": Rig.now - 10000
                     })
            verify(Records.store("groupMember", {
                                     "groupMemberId": 2,
                                     "groupUuid": host.group,
                                     "contactPkHash": host.ann
                                 }), Records.error)
            const page = open(host.group, PeerData.PeerTypeGroup)
            const count = findChild(page, "headerOnlineCount")
            tryCompare(count, "text", "online: 2/2")
            Messenger.net.ready = false
            tryCompare(count, "text", "online: 1/2")
            Messenger.net.ready = true
            tryCompare(count, "text", "online: 2/2")
        }

        function test_supportGroupName() {
            storeGroup({
                           "name": "Helpdesk",
                           "isSupport": true
                       })
            const page = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid)
            compare(page.name, "Vorlane Support")
            page.openPeerInformation()
            compare(Journal.count("host", "changeView"), 0)
            verify(findChild(page, "toolButtonSupportLogs").visible)
            verify(!findChild(page, "toolButtonMakeDirectCall").visible)
        }

        function test_favoritesName() {
            storeAnn({
                         "pkHash": host.own,
                         "name": "Me"
                     })
            verify(Records.store("chats", {
                                     "chatId": 1,
                                     "contactPkHash": host.own,
                                     "name": "Saved things",
                                     "favorites": true,
                                     "lmTime": 1000
                                 }), Records.error)
            Messenger.chats.favoritesAvatar = "image://avatar/favorites"
            const page = open(host.own, PeerData.PeerTypeUser)
            tryVerify(() => page.isFavorites)
            compare(page.name, "Saved things")
            compare(page.avatarUrl, "image://avatar/favorites")
            verify(!findChild(page, "headerActions").visible)
            page.openPeerInformation()
            const call = Journal.last("host", "changeView").arguments
            compare(call[0], "FavoritesPage.qml")
            compare(call[1].pkHash, page.chat.pkHash)
        }

        function test_peerInformation() {
            storeAnn()
            storeGroup()
            const user = open(host.ann, PeerData.PeerTypeUser)
            mouseClick(findChild(user, "headerNameArea"))
            let call = Journal.last("host", "changeView").arguments
            compare(call[0], "ContactPage.qml")
            compare(call[1].peer, user.peer)
            const group = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => group.group.valid)
            mouseClick(findChild(group, "headerNameArea"))
            call = Journal.last("host", "changeView").arguments
            compare(call[0], "groups/GroupPage.qml")
            compare(call[1].peer, group.peer)
        }

        function test_closesWhenTheContactGoes() {
            storeAnn()
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.user.valid)
            compare(Journal.count("host", "removeViews"), 0)
            verify(Records.remove("contacts", {
                                      "contactId": 1,
                                      "pkHash": host.ann
                                  }), Records.error)
            verify(Records.remove("users", {
                                      "userId": 1,
                                      "pkHash": host.ann
                                  }), Records.error)
            tryCompare(page.user, "valid", false)
            compare(Journal.last("host", "removeViews").arguments, [host.ann])
        }

        function test_closesWhenTheGroupGoes() {
            storeGroup()
            const page = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid)
            verify(Records.remove("groups", {
                                      "groupId": 1,
                                      "uuid": host.group
                                  }), Records.error)
            tryCompare(page.group, "valid", false)
            compare(Journal.last("host", "removeViews").arguments, [host.group])
        }

        function test_friendRequestNotificationGoes() {
            storeRequest("pending", true)
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.friend.valid)
            compare(Journal.last("notifications", "removeById").arguments, [page.friend.friendRequestId])
            verify(page.requestIncoming)
            verify(!page.requestSent)
        }

        function test_escapeEndsSelectionMode() {
            const page = open(host.ann, PeerData.PeerTypeUser)
            page.messageField.forceActiveFocus()
            verify(page.messageField.activeFocus)
            page.selectionEnabled = true
            keyClick(Qt.Key_Escape)
            verify(!page.selectionEnabled)
            compare(host.escapesAbove, 0)
            keyClick(Qt.Key_Escape)
            compare(host.escapesAbove, 1, "the second Escape reaches the right pane")
        }

        function test_ctrlFOpensTheSearchOnce() {
            const page = open(host.ann, PeerData.PeerTypeUser)
            page.messageField.forceActiveFocus()
            const loader = page.searchBar
            compare(loader.item, null)
            keyClick(Qt.Key_F, Qt.ControlModifier)
            const bar = loader.item
            verify(bar)
            compare(bar.shows, 1)
            verify(bar.opened)
            compare(bar.peer, page.peer)
            compare(bar.groupInfo, page.group)
            compare(bar.messagesListView, page.chatMessagesArea)
            compare(bar.availableHeight, page.messagesArea.height / 2)
            keyClick(Qt.Key_F, Qt.ControlModifier)
            compare(loader.item, bar, "not reloaded")
            compare(bar.shows, 1)
            tryCompare(loader, "y", 0)
            compare(loader.height, 52)
            compare(page.messagesArea.y, 52)
            bar.searchText = "lantern"
            compare(page.messagesArea.highlightedText, "lantern")
        }

        // The bar slides out again; a conversation that showed its newest message before the
        // search shows it after, with no fast scroll button over it.
        function test_searchClosing() {
            storeAnn()
            storeMessages(80)
            const page = open(host.ann, PeerData.PeerTypeUser)
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded && list.atYEnd && page.composer.visible)
            const spy = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy { signalName: \"searchClosed\" }", host)
            spy.target = page
            mouseClick(findChild(page, "toolButtonSearch"))
            const bar = page.searchBar.item
            verify(bar && bar.opened)
            tryCompare(page.searchBar, "y", 0)
            verify(list.atYEnd)
            bar.hide()
            compare(spy.count, 1)
            compare(page.searchBar.item, null)
            compare(page.messagesArea.highlightedText, "")
            tryCompare(page.searchBar, "y", -52)
            compare(page.messagesArea.y, 0)
            wait(0)
            verify(list.atYEnd, "short of the newest message by " + (-list.contentY - list.height))
            verify(!page.messagesArea.fastScrollButton.visible)
        }

        function test_searchWithoutAComponent() {
            const page = open(host.ann, PeerData.PeerTypeUser)
            page.searchBarComponent = null
            page.openSearch()
            compare(page.searchBar.item, null)
        }

        function test_leavePage() {
            const page = open(host.ann, PeerData.PeerTypeUser)
            page.openSearch()
            const bar = page.searchBar.item
            Messenger.forwarding.chatHash = "someone-else"
            page.leavePage()
            compare(Journal.count("forwarding", "reset"), 0)
            verify(!bar || !bar.opened)
            page.openSearch()
            // The same chat in the other Base64 alphabet.
            Messenger.forwarding.chatHash = host.ann.replace(/-/g, "+").replace(/_/g, "/")
            page.leavePage()
            page.leavePage()
            compare(Journal.count("forwarding", "reset"), 2)
        }

        function test_stackViewLeavesAndFocuses() {
            const stack = createTemporaryObject(stackComponent, host)
            Messenger.forwarding.chatHash = host.ann
            const page = open(host.ann, PeerData.PeerTypeUser, stack)
            stack.push(page, {}, QQC.StackView.Immediate)
            tryVerify(() => page.messageField.activeFocus)
            compare(Journal.count("forwarding", "reset"), 0)
            stack.push(otherPage, {}, QQC.StackView.Immediate)
            compare(Journal.count("forwarding", "reset"), 1)
            stack.pop(QQC.StackView.Immediate)
            tryVerify(() => page.messageField.activeFocus)
        }

        function test_dropArea_data() {
            return [{
                    "tag": "a user chat without messages",
                    "setup": "none",
                    "active": false
                }, {
                    "tag": "a user chat with messages",
                    "setup": "messages",
                    "active": true
                }, {
                    "tag": "a group",
                    "setup": "group",
                    "active": true
                }]
        }

        function test_dropArea(data) {
            storeAnn()
            let page
            if (data.setup === "group") {
                storeGroup()
                page = open(host.group, PeerData.PeerTypeGroup)
            } else {
                if (data.setup === "messages")
                    storeAnn({
                                 "hasMessages": true
                             })
                page = open(host.ann, PeerData.PeerTypeUser)
                tryVerify(() => page.user.valid)
            }
            tryCompare(page.dropArea, "active", data.active)
            if (!data.active)
                return
            const spy = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy { signalName: \"filesAttached\" }", host)
            spy.target = page
            compare(page.dropArea.item.width, page.width)
            compare(page.dropArea.item.height, page.height)
            page.dropArea.item.attachmentsDropped(["/tmp/a.png", "/tmp/b.pdf"])
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], ["/tmp/a.png", "/tmp/b.pdf"])
            compare(spy.signalArguments[0][1], true)
        }

        function test_calls() {
            storeAnn()
            const page = open(host.ann, PeerData.PeerTypeUser)
            Messenger.net.ready = true
            mouseClick(findChild(page, "toolButtonMakeVideoCall"))
            verify(host.shouldEnableVideo)
            compare(Journal.last("host", "makeCall").arguments, [host.ann, true, false, ""])
            mouseClick(findChild(page, "toolButtonMakeDirectCall"))
            verify(!host.shouldEnableVideo)
            compare(Journal.count("host", "makeCall"), 2)
        }

        function test_groupCall() {
            storeGroup()
            const page = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid)
            Messenger.net.ready = true
            mouseClick(findChild(page, "toolButtonMakeDirectCall"))
            compare(Journal.last("host", "makeCall").arguments, [host.group, true, true, ""])
        }

        function test_supportLogs() {
            storeGroup({
                           "isSupport": true
                       })
            const page = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid)
            mouseClick(findChild(page, "toolButtonSupportLogs"))
            const call = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(call[0], "Send technical information to Vorlane Support?")
            compare(Journal.count("support", "sendLogsToSupport"), 0)
            call[5]()
            compare(Journal.count("support", "sendLogsToSupport"), 1)
        }

        function test_requestShowMessage() {
            storeAnn()
            storeMessages(80)
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.messageModel.rowCount > 0)
            verify(!page.requestShowMessage("999"))
            verify(page.requestShowMessage("12"))
            verify(page.chatMessagesArea.rangeLoaded)
            // The server's id of a message of this chat names it too.
            verify(page.requestShowMessage("1030"))
            const list = page.chatMessagesArea
            const row = list.itemAt(list.width / 2, list.contentY + list.height / 2)
            verify(row)
            compare(row.delegate.messageId, "30")
        }

        function test_firstPositioningOnStoredMessages() {
            storeAnn()
            storeMessages(80)
            const page = open(host.ann, PeerData.PeerTypeUser)
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded)
            tryVerify(() => list.atYEnd)
            compare(list.opacity, 1)
            verify(list.count > 0)
            verify(!findChild(page, "emptyChatGeneral").visible)
        }

        // The wheel over a message of the whole page moves the conversation to older messages and
        // back: a mouse's notches, and a touchpad's small steps as the X server reports them.
        function test_wheelScrolls_data() {
            return [{
                    "tag": "notches",
                    "delta": 120,
                    "steps": 3
                }, {
                    "tag": "touchpad",
                    "delta": 15,
                    "steps": 24
                }]
        }

        function test_wheelScrolls(data) {
            storeAnn()
            storeMessages(80)
            const page = open(host.ann, PeerData.PeerTypeUser)
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded && list.atYEnd)
            const centre = page.messagesArea.mapToItem(page, page.messagesArea.width / 2,
                                                       page.messagesArea.height / 2)
            // How far above its newest message the list shows, whatever the page's bottom bar.
            const above = () => -(list.contentY + list.height)
            const scroll = (delta, steps) => {
                for (let i = 0; i < steps; ++i)
                    mouseWheel(page, centre.x, centre.y, 0, delta)
            }
            // At once, as the composer shows.
            scroll(data.delta, data.steps)
            tryVerify(() => !list.moving && above() > 80, 2000, "the wheel moves to older messages")
            verify(!list.atYEnd)
            const older = above()
            wait(0)
            compare(above(), older, "and stays there")
            scroll(-data.delta, data.steps)
            tryVerify(() => !list.moving && above() < older - 20, 2000, "and back to newer ones")
        }

        function test_emptyChat() {
            storeAnn()
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
            const placeholder = findChild(page, "emptyChatGeneral")
            verify(placeholder.visible)
            // Centred in the list, whatever the width of its lines.
            waitForRendering(page)
            compare(placeholder.mapToItem(page, 0, 0).x, 0)
            compare(placeholder.width, page.width)
        }

        function test_returnSendsTheTypedText() {
            storeAnn()
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.composer.visible)
            page.messageField.forceActiveFocus()
            for (const c of "hi Ann")
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(Journal.count("messages", "sendMessage"), 1)
            const data = Journal.last("messages", "sendMessage").arguments[0]
            compare(data.content.text, "hi Ann")
            compare(Array.from(data.receivers, receiver => receiver.peerId), [host.ann])
            compare(page.messageField.text, "")
        }

        // In a group the own send right decides; without the own membership nothing is sent,
        // unless the member list is on its way (a new group shown before its list came, where a
        // refused Return left the text in the field).
        function test_returnInAGroup_data() {
            const send = GroupMemberInfo.PermissionSendMessage
            const own = Messenger.myPkHash(true)
            return [{
                    "tag": "new group, its list on its way",
                    "members": [host.ann],
                    "pending": true,
                    "sends": true
                }, {
                    "tag": "own send right",
                    "members": [own],
                    "permissions": send,
                    "pending": false,
                    "sends": true
                }, {
                    "tag": "no own send right",
                    "members": [own],
                    "permissions": GroupMemberInfo.PermissionLeaveGroup,
                    "pending": false,
                    "sends": false
                }, {
                    "tag": "no own send right, the list on its way",
                    "members": [own],
                    "permissions": GroupMemberInfo.PermissionLeaveGroup,
                    "pending": true,
                    "sends": false
                }, {
                    "tag": "removed from the group",
                    "members": [host.ann],
                    "pending": false,
                    "sends": false
                }]
        }

        function test_returnInAGroup(data) {
            verify(Records.store("groups", {
                                     "groupId": 1,
                                     "uuid": host.group,
                                     "name": "Team"
                                 }), Records.error)
            data.members.forEach((key, index) => verify(Records.store("groupMember", {
                                                                          "groupMemberId": index + 1,
                                                                          "groupUuid": host.group,
                                                                          "contactPkHash": key,
                                                                          "permissions": data.permissions ?? 0
                                                                      }), Records.error))
            Messenger.groups.pendingMemberLists = data.pending ? [host.group] : []
            const page = open(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid && page.composer.visible)
            page.messageField.forceActiveFocus()
            for (const c of "hi team")
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(Journal.count("messages", "sendMessage"), data.sends ? 1 : 0)
            compare(page.messageField.text, data.sends ? "" : "hi team")
            if (data.sends)
                compare(Array.from(Journal.last("messages", "sendMessage").arguments[0].receivers,
                                   receiver => receiver.peerId), [host.group])
        }

        // The composer, or in a user chat the user cannot write in, the contact request banner.
        function test_composerOrBanner_data() {
            return [{
                    "tag": "contact",
                    "status": "accepted",
                    "selection": false,
                    "composer": true,
                    "banner": false
                }, {
                    "tag": "incoming request",
                    "status": "pending",
                    "selection": false,
                    "composer": false,
                    "banner": true
                }, {
                    "tag": "declined request",
                    "status": "rejected",
                    "selection": false,
                    "composer": false,
                    "banner": true
                }, {
                    "tag": "contact, selection mode",
                    "status": "accepted",
                    "selection": true,
                    "composer": false,
                    "banner": false
                }, {
                    "tag": "request, selection mode",
                    "status": "pending",
                    "selection": true,
                    "composer": false,
                    "banner": false
                }]
        }

        function test_composerOrBanner(data) {
            storeAnn()
            storeRequest(data.status, true)
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.user.valid && page.friend.valid)
            page.selectionEnabled = data.selection
            const banner = findChild(page, "friendRequestBanner")
            verify(banner)
            compare(page.composer.visible, data.composer)
            compare(page.composer.enabled, data.composer)
            compare(banner.visible, data.banner)
        }

        // The banner of a chat with a user who is no contact, or whose request waits, follows
        // the page's width both ways: the lines wrap and unwrap, the texts and the buttons stay
        // centred and inside the page (a layout stuck at an earlier width, after an aborted polish
        // loop, kept a narrow banner at the page's start).
        function test_bannerFollowsThePageWidth_data() {
            return [{
                    "tag": "no contact",
                    "status": "",
                    "buttons": ["bannerRightButton"]
                }, {
                    "tag": "incoming request",
                    "status": "pending",
                    "buttons": ["bannerLeftButton", "bannerRightButton"]
                }]
        }

        function test_bannerFollowsThePageWidth(data) {
            verify(Records.remove("friend_requests", {
                                      "friendRequestId": 1
                                  }), Records.error)
            if (data.status !== "")
                storeRequest(data.status, true)
            const page = open(host.ann, PeerData.PeerTypeUser)
            const banner = findChild(page, "friendRequestBanner")
            tryVerify(() => banner.visible)
            const centre = item => item.mapToItem(page, item.width / 2, 0).x
            for (const width of [900, 420, 300, 240, 900]) {
                page.width = width
                waitForRendering(page)
                const where = " at " + width
                compare(banner.width, width, "banner" + where)
                for (const name of ["bannerTitle", "bannerDescription"].concat(data.buttons)) {
                    const item = findChild(banner, name)
                    const left = item.mapToItem(page, 0, 0).x
                    verify(left >= 16 - 0.5 && left + item.width <= width - 16 + 0.5,
                           name + " leaves the page" + where + ": " + left + " +" + item.width)
                    if (data.buttons.length === 1 || name.indexOf("Button") < 0)
                        fuzzyCompare(centre(item), width / 2, 0.5, name + " centred" + where)
                }
                if (width === 240)
                    verify(findChild(banner, "bannerTitle").lineCount
                           + findChild(banner, "bannerDescription").lineCount > 2, "no wrap" + where)
                if (data.buttons.length === 2) {
                    const one = findChild(banner, data.buttons[0])
                    const two = findChild(banner, data.buttons[1])
                    fuzzyCompare((centre(one) + centre(two)) / 2, width / 2, 0.5, "buttons centred" + where)
                }
            }
            // Wrapped in the narrow page, one line each again in the wide one.
            compare(findChild(banner, "bannerTitle").lineCount, 1)
            compare(findChild(banner, "bannerDescription").lineCount, 1)
        }

        function test_keyboardAlone() {
            storeAnn()
            storeMessages(80)
            Messenger.net.ready = true
            const page = open(host.ann, PeerData.PeerTypeUser)
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
            page.messageField.forceActiveFocus()
            // Tab walks the header's buttons and the messages and comes back to the field.
            const seen = []
            for (let i = 0; i < 10; ++i) {
                keyClick(Qt.Key_Tab)
                const item = host.Window.window.activeFocusItem
                seen.push(item ? item.objectName : "")
            }
            verify(seen.indexOf("toolButtonMakeVideoCall") >= 0, seen)
            verify(seen.indexOf("toolButtonMakeDirectCall") >= 0, seen)
            verify(seen.indexOf("toolButtonSearch") >= 0, seen)
            verify(seen.indexOf("messageRow") >= 0, seen)
            verify(seen.indexOf("messageField") >= 0, seen)
            compare(page.messageField.text, "")
            // Shift+Tab leaves the field backwards, and types nothing either.
            page.messageField.forceActiveFocus()
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(!page.messageField.activeFocus)
            compare(page.messageField.text, "")
            // Return on the search button opens the search.
            while (host.Window.window.activeFocusItem.objectName !== "toolButtonSearch")
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            verify(page.searchBar.item && page.searchBar.item.opened)
            // Ctrl+Up goes to the oldest message, Ctrl+Down back to the newest.
            page.messagesArea.shortcutInterval = 50
            tryCompare(page.searchBar, "y", 0)
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            tryVerify(() => page.chatMessagesArea.atYBeginning)
            wait(80)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            tryVerify(() => page.chatMessagesArea.atYEnd)
        }

        // The messages by keys: Tab reaches the list as one stop with its newest message in view
        // current and ringed, Up and Down move the current message and keep it in view, the Menu
        // key and Shift+F10 open its menu at it, and Escape gives the focus back to the composer.
        function test_messagesByKeys() {
            storeAnn()
            storeMessages(80)
            Messenger.net.ready = true
            const page = open(host.ann, PeerData.PeerTypeUser)
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded && list.atYEnd)
            const menu = createTemporaryObject(menuStandIn, host)
            page.messagesArea.contextMenu = menu
            page.messageField.forceActiveFocus()
            for (let i = 0; i < 12 && !list.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(list.activeFocus, "Tab reaches the messages")
            const ring = findChild(page, "messageFocusRing")
            const messageId = () => list.currentItem.delegate.messageId
            compare(messageId(), "80")
            verify(ring.visible)
            compare(ring.y, list.currentItem.y)
            const inView = () => list.currentItem.y >= list.contentY - 1
                         && list.currentItem.y + list.currentItem.height <= list.contentY + list.height + 1
            keyClick(Qt.Key_Up)
            compare(messageId(), "79")
            keyClick(Qt.Key_Down)
            compare(messageId(), "80")
            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Up)
            compare(messageId(), "50")
            tryVerify(inView, 2000, "the current message is scrolled to")
            tryCompare(ring, "y", list.currentItem.y)
            keyClick(Qt.Key_Menu)
            verify(menu.openedFor, "the Menu key opens the message menu")
            compare(String(menu.openedFor.messageId), "50")
            const at = list.currentItem.mapToItem(mainWindow.contentItem, 0, 0)
            verify(menu.openedAt.y >= at.y && menu.openedAt.y <= at.y + list.currentItem.height, "at the message")
            menu.openedFor = null
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_F10, Qt.ShiftModifier)
            compare(String(menu.openedFor.messageId), "51")
            keyClick(Qt.Key_Escape)
            verify(page.messageField.activeFocus, "Escape returns to the composer")
            verify(!ring.visible)
            compare(host.escapesAbove, 0)
            // The list is one stop: the next Tab leaves it.
            for (let i = 0; i < 12 && !list.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(list.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(!list.activeFocus)
            compare(page.messageField.text, "")
        }
    }
}
