import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "../calls/Calls.js" as Calls

// The call history over a real account: the rows of All and Missed, of a search with an
// apostrophe and of the hidden calls the hiding password reveals, each checked against python3's
// own sqlite3 FTS5 over the same records; deleting two selected calls removes those rows only.
TestHost {
    id: host

    readonly property string groupUuid: "{6f1c3a52-0000-4000-8000-00000000000a}"
    readonly property string hiddenGroup: "{6f1c3a52-0000-4000-8000-00000000000b}"

    StackLayout {
        width: 400
        height: 700

        CallsPage {
            id: page

            searchDelay: 30
        }
    }

    TestCase {
        name: "CallHistory"
        when: windowShown

        readonly property var allList: findChild(page, "allCallsListView")
        readonly property var missedList: findChild(page, "missedCallsListView")

        // The expected call ids, newest first, by python3's sqlite3 over the calls and chats
        // read back from the account: the search as an FTS5 prefix query of its quoted words
        // against chatName, hidden peers by the chats marked hidden.
        readonly property string oracle: "import sys, json, sqlite3\n"
            + "data = json.loads(sys.stdin.read())\n"
            + "for c in data['calls']:\n"
            + "    for k in ('callId', 'startedAt', 'voiceStartedAt', 'endTime', 'incoming'):\n"
            + "        c[k] = int(c[k])\n"
            + "for ch in data['chats']:\n"
            + "    ch['hidden'] = int(ch['hidden'])\n"
            + "db = sqlite3.connect(':memory:')\n"
            + "db.execute('CREATE VIRTUAL TABLE names USING fts5(chatName, tokenize=\"unicode61\")')\n"
            + "for c in data['calls']:\n"
            + "    db.execute('INSERT INTO names(rowid, chatName) VALUES (?, ?)', (c['callId'], c['chatName']))\n"
            + "hidden = {ch['groupUuid'] or ch['contactPkHash'] for ch in data['chats'] if ch['hidden']}\n"
            + "matched = None\n"
            + "words = data['search'].split()\n"
            + "if words and not data['showHidden']:\n"
            + "    q = ' '.join('\"' + w.replace('\"', '\"\"') + '\"' for w in words) + '*'\n"
            + "    matched = {r[0] for r in db.execute('SELECT rowid FROM names WHERE names MATCH ?', (q,))}\n"
            + "rows = []\n"
            + "for c in data['calls']:\n"
            + "    peer = c['groupUuid'] or c['contactPkHash']\n"
            + "    if c['endTime'] == 0: continue\n"
            + "    if data['missed'] and (c['groupUuid'] or not c['incoming'] or c['voiceStartedAt'] != 0): continue\n"
            + "    if (peer in hidden) != data['showHidden']: continue\n"
            + "    if matched is not None and c['callId'] not in matched: continue\n"
            + "    rows.append((c['startedAt'], c['sessionId'], str(c['callId'])))\n"
            + "rows.sort(reverse=True)\n"
            + "print(json.dumps([r[2] for r in rows]))\n"

        function fill() {
            Calls.storePeople(Records, Fixture, [[1, "Pat O'Brien"], [2, "Obi Brand"], [3, "Hidden Hal"],
                                                 [4, "wombat fan"]])
            Records.store("chats", [{
                                        "chatId": 3,
                                        "contactPkHash": Fixture.keyHash(3),
                                        "name": "Hidden Hal",
                                        "hidden": true
                                    }, {
                                        "chatId": 4,
                                        "contactPkHash": Fixture.keyHash(4),
                                        "name": "wombat fan"
                                    }, {
                                        "chatId": 5,
                                        "groupUuid": host.hiddenGroup,
                                        "name": "Quiet crew",
                                        "hidden": true
                                    }])
            const calls = [[201, 1, "", 9000, true, 0, "Pat O'Brien"],
                           [202, 1, "", 8000, false, 8100, "Pat O'Brien"],
                           [203, 2, "", 7000, true, 0, "Obi Brand"],
                           [204, 3, "", 6000, true, 0, "Hidden Hal"],
                           [205, 0, host.groupUuid, 5000, true, 0, "Crew"],
                           [206, 0, host.hiddenGroup, 4000, false, 4100, "Quiet crew"],
                           [207, 4, "", 3000, true, 0, "wombat fan"],
                           [208, 3, "", 2000, false, 2100, "Hidden Hal"]]
            .map(c => Calls.call(c[0], {
                                     "contactPkHash": c[1] ? Fixture.keyHash(c[1]) : "",
                                     "groupUuid": c[2],
                                     "startedAt": c[3],
                                     "incoming": c[4],
                                     "voiceStartedAt": c[5],
                                     "duration": c[5] ? 60000 : 0,
                                     "chatName": c[6]
                                 }))
            // One still running: never listed.
            calls.push(Calls.call(209, {
                                      "contactPkHash": Fixture.keyHash(2),
                                      "startedAt": 9500,
                                      "endTime": 0,
                                      "incoming": true,
                                      "chatName": "Obi Brand"
                                  }))
            Records.store("calls", calls)
        }
        function expected(missed, search, showHidden) {
            const input = {
                "calls": Records.query("SELECT callId, sessionId, groupUuid, contactPkHash, startedAt, "
                                       + "voiceStartedAt, incoming, endTime, chatName FROM calls"),
                "chats": Records.query("SELECT groupUuid, contactPkHash, hidden FROM chats"),
                "missed": missed,
                "search": search,
                "showHidden": showHidden
            }
            const answer = Rig.runPython(oracle, JSON.stringify(input))
            verify(answer.startsWith("["), answer)
            return JSON.parse(answer)
        }
        function ids(list) {
            const out = []
            for (let row = 0; row < list.model.rowCount; ++row)
                out.push(Rig.modelData(list.model, row, "callId"))
            return out
        }

        function init() {
            Rig.reset()
            AppSettings.setHidePassword("wombat")
            page.selectionButton.checked = false
            page.searchField.text = ""
            tryCompare(page, "searchFilter", "")
            fill()
        }

        function test_listsAgreeWithTheOracle_data() {
            return [{
                    "tag": "all",
                    "search": ""
                }, {
                    "tag": "apostrophe",
                    "search": "o'brien"
                }, {
                    "tag": "prefix",
                    "search": "ob"
                }, {
                    "tag": "two words",
                    "search": "pat o'b"
                }, {
                    "tag": "hiding password",
                    "search": "wombat"
                }]
        }
        function test_listsAgreeWithTheOracle(data) {
            page.searchField.text = data.search
            tryCompare(page, "searchFilter", data.search)
            const showHidden = data.search === "wombat"
            compare(page.showHidden, showHidden)
            const all = expected(false, data.search, showHidden)
            const missed = expected(true, data.search, showHidden)
            verify(all.length > 0, data.tag)
            tryVerify(() => JSON.stringify(ids(allList)) === JSON.stringify(all), 5000,
                      JSON.stringify(ids(allList)) + " != " + JSON.stringify(all))
            tryVerify(() => JSON.stringify(ids(missedList)) === JSON.stringify(missed), 5000,
                      JSON.stringify(ids(missedList)) + " != " + JSON.stringify(missed))
            if (showHidden)
                // The password matches a visible peer's name, whose call stays out.
                verify(all.indexOf("207") < 0)
        }

        function test_deleteTwoSelected() {
            tryCompare(allList, "count", 5)
            tryVerify(() => allList.itemAtIndex(4) !== null)
            page.selectionButton.checked = true
            const rows = {}
            for (let i = 0; i < allList.count; ++i) {
                const item = allList.itemAtIndex(i)
                rows[item.content.record.callId] = item.content
            }
            mouseClick(rows["202"])
            mouseClick(rows["205"])
            mouseClick(findChild(page, "deleteCallsButton"))
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            tryCompare(allList, "count", 3)
            compare(Records.query("SELECT callId FROM calls ORDER BY callId").map(r => String(r.callId)),
                    ["201", "203", "204", "206", "207", "208", "209"])
            compare(page.selectionButton.checked, false)
        }
    }
}
