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

        // The matches of a fixture chat for texts with punctuation and an operator word are the
        // rows that python's sqlite3 FTS5 finds for the quoted terms (the last one a prefix), in
        // time order, the larger id first at equal times; another chat's message never shows.
        function test_matchesAgainstTheOracle_data() {
            return [{
                    "tag": "e-mail",
                    "text": "e-mail"
                }, {
                    "tag": "don't",
                    "text": "don't"
                }, {
                    "tag": "AND",
                    "text": "AND"
                }, {
                    "tag": "hello.",
                    "text": "hello."
                }]
        }

        function test_matchesAgainstTheOracle(data) {
            const texts = [[1, "send me an e-mail", 1], [2, "email me", 2], [3, "I don't know", 3],
                           [4, "don t worry", 4], [5, "AND then", 5], [6, "sand and stone", 6],
                           [7, "hello. world", 7], [8, "hello there", 8], [10, "hello again", 9],
                           [11, "hello twin, mail and don't", 9]]
            const rows = texts.map(([id, text, minute]) => ({
                                                               "messageId": id,
                                                               "remoteMessageId": 5000 + id,
                                                               "senderPkHash": host.ann,
                                                               "receiverPkHash": host.own,
                                                               "incoming": true,
                                                               "time": host.noon + minute * 60000,
                                                               "text": text,
                                                               "messageType": "text",
                                                               "status": "read",
                                                               "editTime": -1,
                                                               "expiration": -1
                                                           }))
            rows.push({
                          "messageId": 30,
                          "remoteMessageId": 5030,
                          "senderPkHash": "Ym9iLWtleS1oYXNoLWZvci10aGUtc2VhcmNoLXRlc3Q=",
                          "receiverPkHash": host.own,
                          "incoming": true,
                          "time": host.noon,
                          "text": "hello e-mail and don't",
                          "messageType": "text",
                          "status": "read",
                          "editTime": -1,
                          "expiration": -1
                      })
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            verify(Records.store("messages", rows), Records.error)
            open()
            search(data.text)
            const found = []
            for (let i = 0; i < bar.searchListView.count; ++i)
                found.push(Number(Rig.modelData(bar.messageSearchModel, i, "messageId")))
            const oracle = Rig.runPython("import json, sqlite3, sys\n"
                                         + "d = json.load(sys.stdin)\n"
                                         + "db = sqlite3.connect(':memory:')\n"
                                         + "db.execute('CREATE VIRTUAL TABLE t USING fts5(text, tokenize=unicode61)')\n"
                                         + "db.execute('CREATE TABLE m (id INTEGER, time INTEGER, chat TEXT)')\n"
                                         + "for id, text, time, chat in d['rows']:\n"
                                         + "    db.execute('INSERT INTO t (rowid, text) VALUES (?, ?)', (id, text))\n"
                                         + "    db.execute('INSERT INTO m VALUES (?, ?, ?)', (id, time, chat))\n"
                                         + "terms = ['\"' + w.replace('\"', '\"\"') + '\"' for w in d['query'].split()]\n"
                                         + "terms[-1] += '*'\n"
                                         + "q = ' '.join(terms)\n"
                                         + "ids = [r[0] for r in db.execute('SELECT m.id FROM m JOIN t ON t.rowid = m.id "
                                         + "WHERE t MATCH ? AND m.chat = ? ORDER BY m.time ASC, m.id DESC', (q, 'ann'))]\n"
                                         + "print(json.dumps(ids))\n",
                                         JSON.stringify({
                                                            "query": data.text,
                                                            "rows": rows.map(r => [r.messageId, r.text, r.time,
                                                                                   r.senderPkHash === host.ann ? "ann" : "bob"])
                                                        }))
            verify(oracle.startsWith("["), oracle)
            compare(found, JSON.parse(oracle))
            verify(found.length > 0, data.text)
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
