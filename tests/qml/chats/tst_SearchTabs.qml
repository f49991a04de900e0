import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The message tabs of the chat list's search and their rows: the kinds each tab lists, its
// placeholder with and without a search text, opening a found message, and what a row shows of
// a one-to-one, group and favourites message (a hit is a favourites one only when both ends are
// the user's own).
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: Fixture.keyHash("Ann")
    readonly property string team: Fixture.groupUuid(3)
    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    property var tab: null
    property var row: null

    Component {
        id: tabComponent

        Item {
            property alias tab: searchTab
            property alias types: searchTab.messageTypes

            width: 360
            height: 600

            SearchTab {
                id: searchTab

                anchors.fill: parent
                placeholderIcon.source: Theme.image("icon/32/fill/image")
                placeholderText: "No media"
            }
        }
    }
    Component {
        id: rowComponent

        GlobalMessageSearchDelegate {
            width: 360
        }
    }

    TestCase {
        name: "SearchTabs"
        when: windowShown

        function fill() {
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, host.noon)
            Fixture.addContactChat(set, 2, "Ben", host.own, host.noon)
            Fixture.addGroupChat(set, 3, "Team", host.own, host.noon)
            Fixture.addFavorites(set, 4, host.own)
            let id = 0
            const incoming = (type, text, extra) => Fixture.message(++id, host.ann, host.own, type, text,
                                                                    host.noon - id * 60000,
                                                                    Object.assign({
                                                                                      "incoming": true
                                                                                  }, extra ?? {}))
            set.messages = [incoming("text", "lantern at https://example.org/lamp", {
                                         "links": "https://example.org/lamp"
                                     }), incoming("image", ""), incoming("video", ""), incoming("document", "", {
                                                                                                 "attachmentFileName": "plan.pdf"
                                                                                             }), incoming("audio", ""), incoming("voice", ""), incoming("contact", ""), incoming("location", ""), incoming("screenshot", ""), incoming("call", ""), incoming("text", "lanterns everywhere")]
            compare(Fixture.store(Records, set), "")
        }

        function makeTab(types, filter) {
            if (host.tab)
                host.tab.destroy()
            // The kinds are a tab's own from its start, as each tab of the chat list declares them.
            host.tab = tabComponent.createObject(host, {
                                                     "types": types
                                                 })
            const tab = host.tab.tab
            tab.textFilter = filter
            waitForRendering(tab)
            return tab
        }

        function makeRow(fields) {
            if (host.row)
                host.row.destroy()
            const model = Object.assign({
                                            "messageId": "7",
                                            "text": "",
                                            "time": new Date(host.noon),
                                            "attachmentId": "0",
                                            "attachmentName": "",
                                            "contactPkHash": host.ann,
                                            "senderPkHash": host.ann,
                                            "receiverPkHash": host.own,
                                            "forwardFingerprint": "",
                                            "groupUuid": "",
                                            "incoming": true,
                                            "messageStatus": "read"
                                        }, fields)
            host.row = rowComponent.createObject(host, {
                                                     "model": model
                                                 })
            verify(host.row)
            waitForRendering(host.row)
            return host.row
        }

        function child(name) {
            return findChild(host.row, name)
        }

        function init() {
            Rig.reset()
            Rig.now = host.noon
        }

        function cleanup() {
            for (const made of [host.tab, host.row]) {
                if (made)
                    made.destroy()
            }
            host.tab = null
            host.row = null
        }

        function test_kindsByTab_data() {
            return [{
                    "tag": "messages",
                    "types": [],
                    "count": 6
                }, {
                    "tag": "media",
                    "types": ["video", "image"],
                    "count": 2
                }, {
                    "tag": "files",
                    "types": ["document"],
                    "count": 1
                }, {
                    "tag": "links",
                    "types": ["link"],
                    "count": 1
                }]
        }

        function test_kindsByTab(data) {
            fill()
            const tab = makeTab(data.types, "")
            tryCompare(tab.list, "count", data.count)
            verify(!findChild(tab, "placeholder").visible)
        }

        function test_placeholder() {
            const tab = makeTab(["video", "image"], "")
            verify(findChild(tab, "placeholder").visible)
            verify(findChild(tab, "placeholderCircle").visible)
            compare(findChild(tab, "placeholderText").text, "No media")
            tab.textFilter = "zebra"
            verify(tab.noResults)
            verify(!findChild(tab, "placeholderCircle").visible)
            compare(findChild(tab, "placeholderText").text, "No results")
        }

        function test_searchTextAndCompletion() {
            fill()
            const tab = makeTab([], "")
            tryCompare(tab.list, "count", 6)
            let completed = 0
            tab.searchCompleted.connect(() => ++completed)
            tab.textFilter = "lant"
            tryCompare(tab.list, "count", 2)
            verify(completed > 0)
            // Links match by their own words only.
            const links = makeTab(["link"], "lantern")
            tryCompare(links.list, "count", 0)
            links.textFilter = "exam"
            tryCompare(links.list, "count", 1)
        }

        function test_openAFoundMessage() {
            fill()
            const tab = makeTab(["document"], "")
            tryCompare(tab.list, "count", 1)
            waitForRendering(tab.list)
            mouseClick(tab.list.itemAtIndex(0))
            compare(Journal.last("host", "openChat").arguments, [host.ann, PeerData.PeerTypeUser, false, "4", ""])
            // From the keyboard: the arrows choose, Return opens.
            Journal.clear()
            tab.list.forceActiveFocus()
            keyClick(Qt.Key_Down)
            verify(tab.list.itemAtIndex(0).isCurrentItem)
            keyClick(Qt.Key_Return)
            compare(Journal.last("host", "openChat").arguments[3], "4")
            tab.reset()
            compare(tab.list.currentIndex, -1)
        }

        function test_incomingOneToOne() {
            fill()
            makeRow({
                        "text": "one\r\ntwo\nthree\rfour"
                    })
            tryCompare(child("chatName"), "text", "Ann")
            verify(!child("statusImage").visible)
            // Not the favourites chat, though the user received it.
            verify(!host.row.inFavorites)
            verify(!child("senderName").visible)
            compare(child("messageText").text, "one two three four")
            compare(child("messageText").maximumLineCount, 2)
            compare(host.row.chatHash, host.ann)
            compare(host.row.peerType, PeerData.PeerTypeUser)
        }

        function test_ownGroupMessage() {
            fill()
            makeRow({
                        "contactPkHash": host.team,
                        "senderPkHash": host.own,
                        "receiverPkHash": host.team,
                        "groupUuid": host.team,
                        "incoming": false,
                        "messageStatus": "error",
                        "text": "hello team"
                    })
            tryCompare(child("chatName"), "text", "Team")
            verify(child("statusImage").visible)
            compare(child("statusImage").color, Theme.textErrorColor)
            verify(child("senderName").visible)
            compare(child("senderName").text, "You")
            compare(child("messageText").maximumLineCount, 1)
            compare(host.row.chatHash, host.team)
            compare(host.row.peerType, PeerData.PeerTypeGroup)
        }

        function test_favorites_data() {
            return [{
                    "tag": "written there",
                    "forward": "",
                    "sender": "You"
                }, {
                    "tag": "forwarded from Ann",
                    "forward": Fixture.keyHash("Ann"),
                    "sender": "Ann"
                }]
        }

        function test_favorites(data) {
            fill()
            Records.store("messages", Fixture.message(7, host.own, host.own, "text", "note", host.noon))
            makeRow({
                        "contactPkHash": host.own,
                        "senderPkHash": host.own,
                        "receiverPkHash": host.own,
                        "incoming": false,
                        "forwardFingerprint": data.forward,
                        "text": "note"
                    })
            verify(host.row.inFavorites)
            tryCompare(child("chatName"), "text", "Favorites")
            verify(child("senderName").visible)
            tryCompare(child("senderName"), "text", data.sender)
        }

        function test_groupMessageOfAStranger() {
            fill()
            const stranger = Fixture.keyHash("Zoe")
            Records.store("messages", Fixture.message(7, stranger, host.team, "text", "hi", host.noon, {
                                                          "groupUuid": host.team,
                                                          "incoming": true
                                                      }))
            makeRow({
                        "contactPkHash": stranger,
                        "senderPkHash": stranger,
                        "receiverPkHash": host.team,
                        "groupUuid": host.team
                    })
            tryCompare(child("senderName"), "text", "Unknown contact")
        }

        function test_attachmentAndPin() {
            fill()
            makeRow({
                        "attachmentId": "12",
                        "attachmentName": "plan <v2>.pdf",
                        "text": "see the plan"
                    })
            verify(child("attachmentIcon").visible)
            compare(child("messageText").text, "plan <v2>.pdf")
            compare(child("messageText").textFormat, Text.PlainText)
            host.row.isPinProtected = true
            compare(child("messageText").text, "")
        }

        function test_time_data() {
            return [{
                    "tag": "today",
                    "time": Date.UTC(2026, 2, 10, 8, 30, 0),
                    "shown": () => Qt.formatTime(new Date(Date.UTC(2026, 2, 10, 8, 30, 0)), "hh:mm")
                }, {
                    "tag": "yesterday",
                    "time": Date.UTC(2026, 2, 9, 8, 30, 0),
                    "shown": () => "Yesterday"
                }, {
                    "tag": "four days ago",
                    "time": Date.UTC(2026, 2, 6, 8, 30, 0),
                    "shown": () => Qt.locale().dayName(5, Locale.ShortFormat)
                }, {
                    "tag": "two weeks ago",
                    "time": Date.UTC(2026, 1, 24, 8, 30, 0),
                    "shown": () => "24.02.2026"
                }]
        }

        function test_time(data) {
            fill()
            makeRow({
                        "time": new Date(data.time)
                    })
            compare(child("messageTime").text, data.shown())
        }
    }
}
