import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// One conversation page that shows chat after chat, as the right pane keeps it: each chat comes
// as on a page of its own (its messages at their first positioning, its draft in the composer,
// the composer focused) and the chat before goes as with its page (its draft stored, its search,
// selection and quote closed); a page changing from a user's chat to a group's stays, and still
// closes when the contact shown goes. The right pane's first chat is shown while the page waits
// off the pane, before the pane lays it out.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5u-2tleS1o_XNoLWZvci10aGUtc3dpdGNoLXRlc3Q="
    readonly property string bob: "Ym9i-2tleS1o_XNoLWZvci10aGUtc3dpdGNoLXRlc3Q="
    readonly property string group: "6f1c2e0a-5555-4a2b-9c3d-000000000005"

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

            function show() {
                opened = true
            }
            function hide() {
                opened = false
            }

            objectName: "fakeSearchBar"
        }
    }

    Component {
        id: pageComponent

        ChatPage {
            searchBarComponent: searchComponent
        }
    }

    QQC.StackView {
        id: stack

        anchors.fill: parent
    }

    // Where the kept page waits off the pane.
    Item {
        id: shelf

        visible: false
    }

    TestCase {
        name: "ChatSwitch"
        when: windowShown

        property var page: null

        function init() {
            Rig.reset()
            stack.clear(QQC.StackView.Immediate)
            page = createTemporaryObject(pageComponent, host)
            verify(page)
            stack.push(page, {}, QQC.StackView.Immediate)
            for (const [id, key, name] of [[1, host.ann, "Ann"], [2, host.bob, "Bob"]]) {
                verify(Records.store("users", {
                                         "userId": id,
                                         "pkHash": key,
                                         "name": name
                                     }), Records.error)
                verify(Records.store("contacts", {
                                         "contactId": id,
                                         "pkHash": key,
                                         "name": name
                                     }), Records.error)
                verify(Records.store("chats", {
                                         "chatId": id,
                                         "contactPkHash": key,
                                         "name": name,
                                         "lmTime": 1000
                                     }), Records.error)
                verify(Records.store("friend_requests", {
                                         "friendRequestId": id,
                                         "inviterPkHash": Messenger.myPkHash(true),
                                         "receiverPkHash": key,
                                         "status": "accepted",
                                         "name": name
                                     }), Records.error)
            }
            verify(Records.store("groups", {
                                     "groupId": 1,
                                     "uuid": host.group,
                                     "name": "Team"
                                 }), Records.error)
            verify(Records.store("groupMember", {
                                     "groupMemberId": 1,
                                     "groupUuid": host.group,
                                     "contactPkHash": Messenger.myPkHash(true)
                                 }), Records.error)
        }

        // count messages of from, ids first on; the last unread of them not read yet.
        function storeMessages(from, first, count, unread) {
            const records = []
            for (let n = first; n < first + count; ++n)
                records.push({
                                 "messageId": n,
                                 "remoteMessageId": 1000 + n,
                                 "time": 60000 * n,
                                 "senderPkHash": from,
                                 "receiverPkHash": host.own,
                                 "text": "message " + n,
                                 "messageType": "text",
                                 "status": n >= first + count - (unread ?? 0) ? "delivered" : "read",
                                 "incoming": true,
                                 "editTime": -1,
                                 "expiration": -1
                             })
            verify(Records.store("messages", records), Records.error)
        }

        function show(peerId, type) {
            page.showChat(peerId, type ?? PeerData.PeerTypeUser)
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
        }

        // A new friend's chat holds only the unread notice "... added to contacts"; a long chat
        // opens at its first unread message.
        function test_firstChatShownOffThePane_data() {
            return [{
                    "tag": "new friend"
                }, {
                    "tag": "long chat",
                    "unread": 12
                }]
        }

        function test_firstChatShownOffThePane(data) {
            stack.clear(QQC.StackView.Immediate)
            page = createTemporaryObject(pageComponent, shelf)
            if (data.unread) {
                storeMessages(host.ann, 1, 80, data.unread)
            } else {
                verify(Records.store("messages", {
                                         "messageId": 1,
                                         "remoteMessageId": 60000,
                                         "time": 60000,
                                         "senderPkHash": host.ann,
                                         "messageType": "friend_request_accepted",
                                         "systemType": 10008,
                                         "status": "delivered",
                                         "incoming": true,
                                         "editTime": -1,
                                         "expiration": -1
                                     }), Records.error)
            }
            page.showChat(host.ann, PeerData.PeerTypeUser)
            stack.push(page, {}, QQC.StackView.Immediate)
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded)
            compare(list.opacity, 1)
            verify(!findChild(page, "emptyChatGeneral").visible)
            if (data.unread) {
                compare(page.messageModel.firstUnreadMessageId, String(80 - data.unread + 1))
                tryVerify(() => {
                              const header = findChild(list, "unreadHeader")
                              return header && header.visible && header.mapToItem(list, 0, 0).y >= 0
                          })
                const header = findChild(list, "unreadHeader")
                verify(header.mapToItem(list, 0, 0).y < list.height / 4, "the first unread message at the top")
            } else {
                const notice = findChild(list, "systemMessageText")
                verify(notice && notice.visible)
                verify(notice.text.indexOf("Ann") >= 0, notice.text)
                const top = notice.mapToItem(list, 0, 0).y
                verify(top >= 0 && top + notice.height <= list.height, "in view")
            }
        }

        function test_eachChatAsOnANewPage() {
            storeMessages(host.ann, 1, 80)
            storeMessages(host.bob, 200, 60, 12)
            show(host.ann)
            const list = page.chatMessagesArea
            tryVerify(() => list.atYEnd)
            tryCompare(findChild(page, "headerName"), "text", "Ann")
            // Scrolled away from the newest: the next chat opens at its first unread message,
            // under the header that marks it, and back at Ann's newest.
            list.positionViewAtEnd()
            verify(!list.atYEnd)
            show(host.bob)
            tryCompare(findChild(page, "headerName"), "text", "Bob")
            compare(page.messageModel.firstUnreadMessageId, "248")
            tryVerify(() => {
                          const header = findChild(list, "unreadHeader")
                          if (!header || !header.visible)
                              return false
                          const top = header.mapToItem(list, 0, 0).y
                          return top >= 0 && top < list.height
                      })
            verify(!list.atYEnd)
            compare(list.opacity, 1)
            tryVerify(() => page.messageField.activeFocus)
            show(host.ann)
            tryVerify(() => list.atYEnd)
            verify(!findChild(list, "unreadHeader"))
            compare(Journal.count("host", "removeViews"), 0)
        }

        function test_draftsStayWithTheirChats() {
            show(host.ann)
            page.composer.text = "for Ann"
            show(host.bob)
            compare(page.composer.text, "")
            page.composer.text = "for Bob"
            show(host.ann)
            compare(page.composer.text, "for Ann")
            // Each chat's draft comes from its stored chat record; a chat without one starts
            // empty.
            show(host.bob)
            compare(page.composer.text, "for Bob")
            show(host.group, PeerData.PeerTypeGroup)
            compare(page.composer.text, "")
        }

        function test_searchSelectionAndQuoteClose() {
            storeMessages(host.ann, 1, 5)
            show(host.ann)
            page.openSearch()
            verify(page.searchBar.item)
            page.selectionEnabled = true
            page.replyMessageId = "3"
            show(host.bob)
            verify(!page.searchBar.item)
            verify(!page.selectionEnabled)
            compare(page.replyMessageId, "")
            verify(page.composer.visible)
            // Escape on the new chat is the page's as before: selection mode ends by it.
            page.selectionEnabled = true
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            verify(!page.selectionEnabled)
            tryVerify(() => page.messageField.activeFocus)
            // The reply waits in Ann's draft.
            show(host.ann)
            compare(page.replyMessageId, "3")
        }

        function test_userToGroupAndBackStays() {
            show(host.ann)
            tryVerify(() => page.user.valid)
            show(host.group, PeerData.PeerTypeGroup)
            tryVerify(() => page.group.valid)
            compare(page.name, "Team")
            show(host.ann)
            tryVerify(() => page.user.valid)
            compare(Journal.count("host", "removeViews"), 0)
            // The contact going still closes the page of its chat.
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
    }
}
