import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The in-chat search bar over a real empty account database on the fakes: the delayed search,
// the rows that fit, stepping through twelve matches with the buttons and the keys, picking a
// row, Escape clearing before it closes, the "No results found" strip, and the selection kept
// by message id.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5u-2tleS1o_XNoLWZvci10aGUtcGFnZS10ZXN0cw=="
    readonly property double noon: Date.UTC(2026, 2, 5, 12, 0, 0)

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    // The page's list as the bar sees it: the messages it was asked to show.
    QtObject {
        id: pageList

        property var shown: []

        function requestShowMessage(messageId, fromMessageId, reason) {
            pageList.shown = pageList.shown.concat([String(messageId)])
            return true
        }
    }

    Component {
        id: barComponent

        MessageSearch {
            width: host.width
            availableHeight: 300
            searchInterval: 20
            peer: annPeer
            messagesListView: pageList
        }
    }

    TestCase {
        name: "MessageSearch"
        when: windowShown

        property var bar: null

        function storeMatches(count) {
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            const rows = []
            for (let i = 1; i <= count; ++i)
                rows.push({
                              "messageId": 100 + i,
                              "remoteMessageId": 5000 + i,
                              "senderPkHash": i % 2 ? host.ann : host.own,
                              "receiverPkHash": i % 2 ? host.own : host.ann,
                              "incoming": i % 2 === 1,
                              "time": host.noon + i * 60000,
                              "text": "lamp\r\nnumber\n" + i,
                              "messageType": "text",
                              "status": "read",
                              "editTime": -1,
                              "expiration": -1
                          })
            if (count > 0)
                verify(Records.store("messages", rows), Records.error)
        }

        function open() {
            bar = createTemporaryObject(barComponent, host)
            bar.show()
            tryCompare(bar.searchField, "activeFocus", true)
        }

        function search(text) {
            bar.searchText = text
            compare(bar.searching, true)
            tryCompare(bar, "searching", false)
        }

        function init() {
            Rig.reset()
            verify(Records.clearAll())
            pageList.shown = []
        }

        function test_availableRows() {
            compare(MessageActionRules.availableResultCount(300, 56), 6)
            compare(MessageActionRules.availableResultCount(1000, 56), 7)
            storeMatches(3)
            open()
            search("lamp")
            tryCompare(bar.searchListView, "count", 3)
            tryCompare(bar.searchListView, "height", 168)
            compare(findChild(bar, "searchResultText").text.indexOf("\n"), -1)
        }

        // Twelve matches: Up steps from the newest to the oldest, Down back; each step hides the
        // list; at the ends a key only hides it.
        function test_stepping() {
            storeMatches(12)
            open()
            search("lamp")
            tryCompare(bar.searchListView, "count", 12)
            compare(bar.searchListView.selectedIndex, 12)
            compare(bar.searchListView.canMoveUp, true)
            compare(bar.searchListView.canMoveDown, false)
            keyClick(Qt.Key_Down)
            compare(pageList.shown, [])
            compare(bar.searchListView.visible, false)
            const expected = []
            for (let row = 11; row >= 0; --row) {
                keyClick(Qt.Key_Up)
                expected.push(String(101 + row))
                compare(bar.searchListView.selectedIndex, row)
            }
            compare(pageList.shown, expected)
            compare(bar.searchListView.canMoveUp, false)
            keyClick(Qt.Key_Up)
            compare(pageList.shown.length, 12)
            keyClick(Qt.Key_Down)
            compare(pageList.shown[12], "102")
            compare(bar.searchListView.selectedIndex, 1)
        }

        function test_pickRow() {
            storeMatches(5)
            open()
            search("lamp")
            tryCompare(bar.searchListView, "count", 5)
            tryCompare(bar.searchListView, "height", 280)
            const row = findChild(bar.searchListView, "searchResult2")
            verify(row)
            mouseClick(row)
            compare(pageList.shown, ["103"])
            compare(bar.searchListView.selectedIndex, 2)
            compare(bar.searchListView.visible, false)
            mouseClick(findChild(bar, "prevMessageButton"))
            compare(pageList.shown, ["103", "102"])
            mouseClick(findChild(bar, "nextMessageButton"))
            compare(pageList.shown, ["103", "102", "103"])
        }

        // One Escape clears the text, the next one closes the bar.
        function test_escape() {
            storeMatches(2)
            open()
            search("lamp")
            keyClick(Qt.Key_Escape)
            compare(bar.searchText, "")
            compare(bar.opened, true)
            keyClick(Qt.Key_Escape)
            compare(bar.opened, false)
        }

        function test_noResults() {
            storeMatches(2)
            open()
            search("zebra")
            compare(bar.searchListView.count, 0)
            tryCompare(bar.noResults, "y", bar.searchRow.height)
            verify(bar.noResults.visible)
            bar.searchText = "   "
            tryCompare(bar, "searching", false)
            tryCompare(bar.noResults, "y", 0)
            compare(bar.noResults.visible, false)
        }
    }
}
