import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// When a message item reports its message read: an incoming, unread message of the active chat,
// once its top edge and then its bottom edge have each been inside the visible area of the list,
// after the list's first positioning. The list is a stand-in whose visible area a test moves; the
// item lies at a fixed place in the content.
TestHost {
    id: host

    readonly property string ann: "YW5u+2tleS1o/XNoLWZvci10aGUtcmVhZC1ydWxlcw=="
    readonly property string lee: "bGVlLWtleS1oYXNoLWZvci10aGUtcmVhZC1ydWxlcw=="
    readonly property string group: "6f1c2e0a-2222-4a2b-9c3d-000000000002"

    QtObject {
        id: view

        property real contentY: 0
        property real height: 400
        property real width: 480
        property bool rangeLoaded: true
        property var model: null

        signal clearSelection
        signal moveOutside(int px, int py, int pressedY, bool dir)
    }

    // A list that tells its rows: row is the item it shows at index 3, null before it placed it.
    QtObject {
        id: rowView

        property real contentY: 0
        property real height: 400
        property bool rangeLoaded: true
        property var model: null
        property var row: null
        property int layouts: 0

        signal clearSelection

        function itemAtIndex(index: int): var {
            return index === 3 ? rowView.row : null
        }
        function forceLayout(): void {
            rowView.layouts += 1
        }
    }

    Component {
        id: itemComponent

        GeneralMessageItem {
            listView: view
            width: 480
        }
    }

    TestCase {
        name: "ReadRule"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.activeChat = host.ann
            view.contentY = 0
            view.height = 400
            view.rangeLoaded = true
        }

        function message(fields) {
            return Object.assign({
                                     "messageId": "7",
                                     "senderPkHash": host.ann,
                                     "groupUuid": "",
                                     "incoming": true,
                                     "status": "delivered"
                                 }, fields ?? {})
        }

        function reports() {
            return Journal.count("messages", "updateMessageStatus")
        }

        // Creates the item at y with the height and waits past its deferred start.
        function place(y, height, fields) {
            const item = createTemporaryObject(itemComponent, host, {
                                                   "message": message(fields),
                                                   "listViewY": y,
                                                   "height": height
                                               })
            verify(item)
            wait(0)
            return item
        }

        // Each step: the visible area's top (contentY) and height, and whether the list's first
        // positioning is done; then the number of reports so far.
        function test_scenarios_data() {
            return [{
                    "tag": "fully inside the view",
                    "y": 100,
                    "height": 80,
                    "steps": [[0, 400, true, 1]]
                }, {
                    "tag": "below the view, then scrolled into it",
                    "y": 600,
                    "height": 80,
                    "steps": [[0, 400, true, 0], [150, 400, true, 0], [250, 400, true, 0], [300, 400, true, 1]]
                }, {
                    "tag": "above the view, then scrolled into it",
                    "y": -300,
                    "height": 80,
                    "steps": [[0, 400, true, 0], [-250, 400, true, 0], [-320, 400, true, 1]]
                }, {
                    "tag": "tall: only its bottom shows, then it leaves",
                    "y": -500,
                    "height": 600,
                    "steps": [[0, 400, true, 0], [200, 400, true, 0]]
                }, {
                    "tag": "tall: its bottom, then its top, then its bottom again",
                    "y": -500,
                    "height": 600,
                    "steps": [[0, 400, true, 0], [-550, 400, true, 0], [0, 400, true, 1]]
                }, {
                    "tag": "tall: from below, the top first, then the bottom",
                    "y": 450,
                    "height": 600,
                    "steps": [[0, 400, true, 0], [300, 400, true, 0], [700, 400, true, 1]]
                }, {
                    "tag": "its bottom first, then the whole",
                    "y": 350,
                    "height": 100,
                    "steps": [[400, 400, true, 0], [300, 400, true, 1]]
                }, {
                    "tag": "before the first positioning",
                    "y": 100,
                    "height": 80,
                    "steps": [[0, 400, false, 0], [0, 400, false, 0], [0, 400, true, 1]]
                }, {
                    "tag": "a growing view reaches it",
                    "y": 420,
                    "height": 60,
                    "steps": [[0, 400, true, 0], [0, 500, true, 1]]
                }, {
                    "tag": "outgoing",
                    "y": 100,
                    "height": 80,
                    "fields": {
                        "incoming": false
                    },
                    "steps": [[0, 400, true, 0]]
                }, {
                    "tag": "already read",
                    "y": 100,
                    "height": 80,
                    "fields": {
                        "status": "read"
                    },
                    "steps": [[0, 400, true, 0]]
                }, {
                    "tag": "another chat",
                    "y": 100,
                    "height": 80,
                    "fields": {
                        "senderPkHash": host.lee
                    },
                    "steps": [[0, 400, true, 0]]
                }, {
                    "tag": "the active chat in the URL-safe alphabet",
                    "y": 100,
                    "height": 80,
                    "active": host.ann.replace(/\+/g, "-").replace(/\//g, "_"),
                    "steps": [[0, 400, true, 1]]
                }, {
                    "tag": "a group message of the active group",
                    "y": 100,
                    "height": 80,
                    "active": host.group,
                    "fields": {
                        "groupUuid": host.group,
                        "senderPkHash": host.lee
                    },
                    "steps": [[0, 400, true, 1]]
                }, {
                    "tag": "a group message of another group",
                    "y": 100,
                    "height": 80,
                    "fields": {
                        "groupUuid": host.group,
                        "senderPkHash": host.ann
                    },
                    "steps": [[0, 400, true, 0]]
                }]
        }

        function test_scenarios(data) {
            if (data.active !== undefined)
                Messenger.activeChat = data.active
            const first = data.steps[0]
            view.contentY = first[0]
            view.height = first[1]
            view.rangeLoaded = first[2]
            const item = place(data.y, data.height, data.fields)
            for (let i = 0; i < data.steps.length; ++i) {
                const step = data.steps[i]
                view.contentY = step[0]
                view.height = step[1]
                view.rangeLoaded = step[2]
                wait(0)
                compare(reports(), step[3], "after step " + i)
            }
            if (reports() > 0)
                compare(Journal.last("messages", "updateMessageStatus").arguments,
                        ["7", MessageManager.MessageStatusRead])
            verify(item)
        }

        function test_reportsOnce() {
            const item = place(100, 80)
            compare(reports(), 1)
            view.contentY = 600
            view.contentY = 0
            wait(0)
            compare(reports(), 1)
        }

        function test_statusChangeToReadStopsTheReport() {
            const model = Qt.createQmlObject("import QtQuick; QtObject { property string messageId: \"7\"; property string senderPkHash: \"" + host.ann + "\"; property bool incoming: true; property string status: \"delivered\" }", host)
            view.rangeLoaded = false
            const item = createTemporaryObject(itemComponent, host, {
                                                   "message": model,
                                                   "listViewY": 100,
                                                   "height": 80
                                               })
            wait(0)
            model.status = "read"
            view.rangeLoaded = true
            wait(0)
            compare(reports(), 0)
            model.destroy()
        }

        // A row the list made ahead lies at 0 inside the view until the list places it: it counts
        // only once the list shows it, where it then lies.
        function test_rowNotYetPlaced() {
            const item = createTemporaryObject(itemComponent, host, {
                                                   "listView": rowView,
                                                   "message": Object.assign(message(), {
                                                                                "index": 3
                                                                            }),
                                                   "listViewY": 0,
                                                   "height": 80
                                               })
            wait(0)
            compare(reports(), 0)
            verify(rowView.layouts > 0, "the list lays out its rows before the look")
            rowView.row = item
            item.listViewY = 900
            wait(0)
            compare(reports(), 0, "placed below the view")
            item.listViewY = 200
            wait(0)
            compare(reports(), 1)
        }

        function test_clickClearsTheSelections() {
            const item = place(100, 80)
            const spy = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy { signalName: \"clearSelection\" }", host)
            spy.target = view
            mouseClick(item, 10, 10)
            compare(spy.count, 1)
        }
    }
}
