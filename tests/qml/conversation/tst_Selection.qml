import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Selection mode of the message list on a stand-in model: check boxes at the right edge, level
// with the top of each message body; a click toggles a message and the order of checking is
// kept; system rows take no check box and ignore clicks; the limit of 100 holds both ways;
// checks survive a row being made again; leaving the mode drops them.
TestHost {
    id: host

    width: 480
    height: 600

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtY2hhdC10ZXN0cw=="

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    Component {
        id: modelComponent

        FakeMessageModel {}
    }

    Component {
        id: areaComponent

        ChatMessagesArea {
            width: 480
            height: 600
            peer: annPeer
        }
    }

    TestCase {
        name: "Selection"
        when: windowShown

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
        }

        // Four messages, the second newest a group member change.
        function make() {
            const model = createTemporaryObject(modelComponent, host)
            model.fill(4, n => ({
                                    "messageId": String(n),
                                    "senderPkHash": host.ann,
                                    "text": n === 3 ? "leave" : "message " + n,
                                    "messageType": n === 3 ? "group_member_change" : "text"
                                }))
            const area = createTemporaryObject(areaComponent, host, {
                                                   "model": model
                                               })
            model.firstUnreadMessageIndex = -1
            tryCompare(area.listView, "rangeLoaded", true)
            return area
        }

        function rowOf(area, messageId) {
            const index = area.model.rowOf(messageId)
            return index >= 0 ? area.listView.itemAtIndex(index) : null
        }

        function checkBox(row) {
            return findChild(row, "messageCheckBox")
        }

        function test_checkBoxes() {
            const area = make()
            area.selectionEnabled = true
            const list = area.listView
            const text = rowOf(area, "4")
            const system = rowOf(area, "3")
            tryVerify(() => checkBox(text) !== null)
            compare(checkBox(system), null)
            compare(system.canSelect, false)
            compare(system.opacity, 1)
            const box = checkBox(text)
            const boxTop = box.mapToItem(text, 0, 0)
            // Level with the body's top, 16 from the right edge.
            compare(boxTop.y, text.delegate.contentY)
            compare(Math.round(text.width - (boxTop.x + box.width)), 16)

            mouseClick(rowOf(area, "2"))
            mouseClick(text)
            mouseClick(system)
            compare(list.selectedCount, 2)
            compare(list.getCheckedIndexes(), ["2", "4"])
            compare(list.getCheckedData()[1].messageType, "text")
            compare(text.delegate.selected, true)
            mouseClick(rowOf(area, "2"))
            compare(list.getCheckedIndexes(), ["4"])

            area.selectionEnabled = false
            compare(list.selectedCount, 0)
            compare(text.delegate.selected, false)
            tryVerify(() => checkBox(text) === null)
        }

        // At 100 a click neither checks nor unchecks; setChecked refuses only to check.
        function test_limit() {
            const area = make()
            area.selectionEnabled = true
            const list = area.listView
            list.setChecked("4", true)
            for (let id = 1000; id < 1099; ++id)
                list.controller.checkedChanged(String(id), true, {})
            compare(list.selectedCount, 100)
            mouseClick(rowOf(area, "2"))
            mouseClick(rowOf(area, "4"))
            compare(list.selectedCount, 100)
            compare(rowOf(area, "4").checked, true)
            list.setChecked("4", false)
            compare(list.selectedCount, 99)
        }

        // A row made again reads its check from the selection and does not add it twice.
        function test_rowRecreated() {
            const area = make()
            area.selectionEnabled = true
            const list = area.listView
            list.setChecked("4", true)
            const index = area.model.rowOf("4")
            const copy = Object.assign({}, area.model.row({}), {
                                           "messageId": "4",
                                           "senderPkHash": host.ann,
                                           "text": "message 4"
                                       })
            const before = rowOf(area, "4")
            area.model.remove(index)
            area.model.insert(index, copy)
            tryVerify(() => rowOf(area, "4") !== null && rowOf(area, "4") !== before)
            compare(rowOf(area, "4").checked, true)
            compare(list.selectedCount, 1)
        }
    }
}
