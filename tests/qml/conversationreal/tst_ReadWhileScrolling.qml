import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The read reports over the real messenger: a chat of 200 stored messages whose newest 50 are
// unread opens at the first unread one; scrolling down to the newest message raises to "read"
// exactly the messages that were shown whole, step by step, and never one still below the view,
// as the account database tells.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtcmVhbC1jaGF0LXQ="

    Component {
        id: pageComponent

        ChatPage {
            width: 900
            height: 600
        }
    }

    Component {
        id: peerComponent

        Peer {}
    }

    TestCase {
        name: "ReadWhileScrolling"
        when: windowShown

        function readUnread() {
            const rows = Records.query("SELECT messageId FROM messages WHERE status = 'read' AND messageId > 150 ORDER BY messageId")
            return rows.map(row => Number(row.messageId))
        }

        // A loaded row of the list (it holds the message item as its delegate), found without
        // asking the model (which would move its window).
        function itemById(list, messageId) {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.delegate && row.delegate.messageId === messageId)
                    return row
            }
            return null
        }

        // The ids of the rows now shown whole.
        function shownWhole(list) {
            const ids = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (!row || !row.delegate)
                    continue
                if (row.y >= list.contentY && row.y + row.height <= list.contentY + list.height)
                    ids.push(Number(row.delegate.messageId))
            }
            return ids
        }

        // The ids of the rows whose top edge is below the view.
        function below(list) {
            const ids = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.delegate && row.y > list.contentY + list.height)
                    ids.push(Number(row.delegate.messageId))
            }
            return ids
        }

        function test_scrollingReadsWhatIsShown() {
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            verify(Records.store("contacts", {
                                     "contactId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 1,
                                     "inviterPkHash": Messenger.myPkHash(true),
                                     "receiverPkHash": host.ann,
                                     "status": "accepted",
                                     "name": "Ann"
                                 }), Records.error)
            const records = []
            for (let n = 1; n <= 200; ++n)
                records.push({
                                 "messageId": n,
                                 "remoteMessageId": 5000 + n,
                                 "time": Date.UTC(2024, 2, 5, 8, 0, 0) + 60000 * n,
                                 "senderPkHash": host.ann,
                                 "receiverPkHash": Messenger.myPkHash(true),
                                 "text": "message number " + n,
                                 "messageType": "text",
                                 "status": n > 150 ? "delivered" : "read",
                                 "incoming": true,
                                 "editTime": -1,
                                 "expiration": -1
                             })
            verify(Records.store("messages", records), Records.error)
            compare(readUnread(), [])

            Messenger.activeChat = host.ann
            const page = createTemporaryObject(pageComponent, host)
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": host.ann,
                                                       "type": PeerData.PeerTypeUser
                                                   })
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded, 5000)
            compare(page.messageModel.firstUnreadMessageId, "151")
            // The first unread message is the topmost row: the row just older ends at the top edge.
            const older = itemById(list, "150")
            verify(older)
            fuzzyCompare(older.y + older.height, list.contentY, 1)
            const first = itemById(list, "151")
            verify(first)
            fuzzyCompare(first.y, list.contentY + list.spacing, 1)
            verify(findChild(first, "unreadHeader").visible)

            const expected = new Set()
            let steps = 0
            while (true) {
                for (const id of shownWhole(list)) {
                    if (id > 150)
                        expected.add(id)
                }
                const wanted = Array.from(expected).sort((a, b) => a - b)
                tryVerify(() => JSON.stringify(readUnread()) === JSON.stringify(wanted), 3000,
                          "step " + steps + ": read " + JSON.stringify(readUnread()) + ", shown " + JSON.stringify(wanted))
                wait(30)
                compare(readUnread(), wanted, "nothing more a moment later")
                for (const id of below(list))
                    verify(wanted.indexOf(id) < 0, "message " + id + " is below the view")
                if (steps === 0)
                    verify(wanted.length > 0 && wanted.length < 50, JSON.stringify(wanted))
                if (list.atYEnd)
                    break
                list.contentY = Math.min(list.contentY + 150, list.originY + list.contentHeight - list.height)
                steps += 1
                verify(steps < 100)
            }
            compare(readUnread().length, 50)
            const old = Records.query("SELECT COUNT(*) AS n FROM messages WHERE status = 'read' AND messageId <= 150")
            compare(Number(old[0].n), 150)
        }
    }
}
