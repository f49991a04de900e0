import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Scrolling a chat of 300 stored messages over the real messenger, whose message list holds a
// window of them and moves it on by a page as the view nears one of its ends: up from the newest
// message to the oldest and back down, in steps of less than a screen, the rows in view go on from
// those of the step before, and every message is shown on the way.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtcGFnZWQtY2hhdC0="
    readonly property int total: 300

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
        name: "ScrollThroughPages"
        when: windowShown

        // The ids of the rows now in view, in part or whole, oldest first.
        function inView(list) {
            const ids = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.delegate && row.y + row.height > list.contentY && row.y < list.contentY + list.height)
                    ids.push(Number(row.delegate.messageId))
            }
            return ids.sort((a, b) => a - b)
        }

        function scrollThrough(list, step) {
            const seen = new Set(inView(list))
            let previous = inView(list)
            let steps = 0
            while (step < 0 ? !list.atYBeginning : !list.atYEnd) {
                list.contentY = step < 0 ? Math.max(list.contentY + step, list.originY)
                                         : Math.min(list.contentY + step, list.originY + list.contentHeight - list.height)
                // The next frame: the view has taken what the model did on the move.
                wait(20)
                list.forceLayout()
                const shown = inView(list)
                verify(shown.some(id => previous.indexOf(id) >= 0),
                       "step " + steps + ": " + JSON.stringify(shown) + " after " + JSON.stringify(previous))
                shown.forEach(id => seen.add(id))
                previous = shown
                steps += 1
                verify(steps < 1000)
            }
            return seen
        }

        function test_everyMessageOnTheWay() {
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
            const records = []
            for (let n = 1; n <= host.total; ++n)
                records.push({
                                 "messageId": n,
                                 "remoteMessageId": 7000 + n,
                                 "time": Date.UTC(2024, 2, 5, 8, 0, 0) + 60000 * n,
                                 "senderPkHash": host.ann,
                                 "receiverPkHash": Messenger.myPkHash(true),
                                 // Rows of one to four lines.
                                 "text": ("message number " + n + " ").repeat(1 + (n % 4) * 6),
                                 "messageType": "text",
                                 "status": "read",
                                 "incoming": true,
                                 "editTime": -1,
                                 "expiration": -1
                             })
            verify(Records.store("messages", records), Records.error)

            const page = createTemporaryObject(pageComponent, host)
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": host.ann,
                                                       "type": PeerData.PeerTypeUser
                                                   })
            const list = page.chatMessagesArea
            tryVerify(() => list.rangeLoaded, 5000)
            tryVerify(() => list.atYEnd)
            verify(inView(list).indexOf(host.total) >= 0)

            const all = Array.from({
                                       "length": host.total
                                   }, (_, i) => i + 1)
            const up = scrollThrough(list, -200)
            compare(Array.from(up).sort((a, b) => a - b), all, "up to the oldest message")
            const down = scrollThrough(list, 200)
            compare(Array.from(down).sort((a, b) => a - b), all, "down to the newest message")
        }
    }
}
