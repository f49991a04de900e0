import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The message actions as a user meets them, in both themes and in Arabic: a conversation with a
// call card, a conference card and system notices; selection mode with three messages checked
// and the footer; the search bar with its drop-down; the forward popup. Check boxes stand level
// with the bubbles' tops at the right edge, and the footer's counter is never cut.
TestHost {
    id: host

    width: 1280
    height: 800

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    readonly property string lee: "bGVlLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    readonly property real today: Date.UTC(2024, 2, 5, 12, 0, 0)

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: pageComponent

        ChatPage {
            anchors.fill: parent
            showBackButton: false
        }
    }

    Component {
        id: peerComponent

        Peer {}
    }

    ScreenTest {
        id: screen

        name: "MessageActions"

        property var page: null
        property string storedLanguage: ""
        property bool callsStored: false

        function texts(language) {
            if (language === "ar")
                return {
                    "ann": "آنا كاريلينا",
                    "lee": "لي سميث",
                    "lines": ["هل وصلت بخير؟", "نعم، شكرا!", "المصباح الجديد جاهز", "سأتصل بك لاحقا",
                              "المصباح في المكتب"]
                }
            return {
                "ann": "Anna Karelina",
                "lee": "Lee Smith",
                "lines": ["Did you get home safely?", "Yes, thanks!", "The new lamp is ready",
                          "I will call you later", "The lamp is in the office"]
            }
        }

        function message(id, fields) {
            return Object.assign({
                                     "messageId": id,
                                     "remoteMessageId": 9000 + id,
                                     "time": host.today - 3600000 * 3 + 60000 * 7 * id,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "messageType": "text",
                                     "status": "read",
                                     "incoming": true,
                                     "editTime": -1,
                                     "expiration": -1
                                 }, fields)
        }

        function store(language) {
            if (language === storedLanguage)
                return
            storedLanguage = language
            const t = texts(language)
            verify(Records.store("users", [{
                                               "userId": 1,
                                               "pkHash": host.ann,
                                               "name": t.ann
                                           }, {
                                               "userId": 2,
                                               "pkHash": host.lee,
                                               "name": t.lee
                                           }]), Records.error)
            verify(Records.store("contacts", [{
                                                  "contactId": 1,
                                                  "pkHash": host.ann,
                                                  "name": t.ann
                                              }]), Records.error)
            const records = []
            for (let i = 0; i < t.lines.length; ++i)
                records.push(message(1 + i, i % 2 === 0 ? {
                                                           "text": t.lines[i]
                                                       } : {
                                                           "text": t.lines[i],
                                                           "incoming": false,
                                                           "senderPkHash": host.own,
                                                           "receiverPkHash": host.ann
                                                       }))
            records.push(message(6, {
                                     "messageType": "call",
                                     "text": ""
                                 }), message(7, {
                                                 "messageType": "call",
                                                 "incoming": false,
                                                 "senderPkHash": host.own,
                                                 "receiverPkHash": host.ann,
                                                 "text": ""
                                             }), message(8, {
                                                             "messageType": "friend_request_accepted",
                                                             "text": ""
                                                         }), message(9, {
                                                                         "messageType": "screenshot",
                                                                         "text": ""
                                                                     }), message(10, {
                                                                                     "messageType": "conference",
                                                                                     "text": ""
                                                                                 }))
            verify(Records.store("messages", records), Records.error)
            // The call records do not depend on the language: written once.
            if (callsStored)
                return
            callsStored = true
            verify(Records.store("calls", [{
                                               "callId": 6,
                                               "sessionId": "session-6",
                                               "contactPkHash": host.ann,
                                               "incoming": true,
                                               "voiceStartedAt": 0,
                                               "duration": 0
                                           }, {
                                               "callId": 7,
                                               "sessionId": "session-7",
                                               "contactPkHash": host.ann,
                                               "incoming": false,
                                               "voiceStartedAt": host.today - 3600000,
                                               "duration": 95000
                                           }, {
                                               "callId": 10,
                                               "sessionId": "session-10",
                                               "contactPkHash": "",
                                               "groupUuid": "6f1c2e0a-4444-4a2b-9c3d-000000000009",
                                               "startedAt": Date.UTC(2024, 2, 5, 14, 5, 0),
                                               "incoming": false,
                                               "duration": 95000
                                           }]), Records.error)
        }

        function openPage() {
            Rig.now = host.today
            Messenger.activeChat = host.ann
            store("en")
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 1,
                                     "inviterPkHash": Messenger.myPkHash(true),
                                     "receiverPkHash": host.ann,
                                     "status": "accepted",
                                     "name": "Ann"
                                 }), Records.error)
            page = createTemporaryObject(pageComponent, host)
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": host.ann,
                                                       "type": PeerData.PeerTypeUser
                                                   })
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
        }

        function settle() {
            const list = page.chatMessagesArea
            tryVerify(() => page.name !== "" && list.rangeLoaded)
            list.positionViewAtBeginning()
            waitForRendering(page)
            wait(50)
        }

        function init() {
            Rig.reset()
            storedLanguage = ""
            callsStored = false
        }

        function rowOf(messageId) {
            const list = page.chatMessagesArea
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.delegate && row.delegate.messageId === messageId)
                    return row
            }
            return null
        }

        // Each check box stands 16 from the list's trailing edge (the leading one in Arabic), level
        // with its bubble's top.
        function checkBoxes(language) {
            const list = page.chatMessagesArea
            const left = list.mapToItem(null, 0, 0).x
            const right = left + list.width
            let seen = 0
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                const box = row ? findChild(row, "messageCheckBox") : null
                if (!box)
                    continue
                const boxTop = box.mapToItem(null, 0, 0)
                const bodyTop = row.delegate.mapToItem(null, 0, row.delegate.contentY)
                fuzzyCompare(boxTop.y, bodyTop.y, 1)
                if (language === "ar")
                    fuzzyCompare(boxTop.x - left, 16, 1)
                else
                    fuzzyCompare(right - (boxTop.x + box.width), 16, 1)
                seen += 1
            }
            verify(seen >= 3, "check boxes: " + seen)
        }

        property string shot: ""
        property var popup: null

        function prepare(language, theme) {
            store(language)
            settle()
            const list = page.chatMessagesArea
            if (shot === "selection") {
                if (!page.selectionEnabled) {
                    page.selectionEnabled = true
                    for (const id of ["5", "3", "7"])
                        list.setChecked(id, true)
                }
                tryCompare(list, "selectedCount", 3)
            } else if (shot === "search") {
                if (!page.searchBar.item)
                    page.openSearch()
                tryVerify(() => page.searchBar.opened)
                const bar = page.searchBar.item
                bar.searchInterval = 10
                bar.searchText = language === "ar" ? "المصباح" : "lamp"
                tryCompare(bar, "searching", false)
                tryVerify(() => bar.searchListView.count === 2)
                // Each found row at least 56 px, and as tall as its two lines need.
                const found = bar.searchListView
                tryVerify(() => [0, 1].every(index => found.itemAtIndex(index) && found.itemAtIndex(index).height >= 56)
                          && Math.abs(found.height - found.itemAtIndex(0).height - found.itemAtIndex(1).height) < 0.5)
                if (language === "en")
                    tryCompare(bar.searchListView, "height", 112)
                wait(350)
            } else if (shot === "forward" && !popup) {
                verify(Records.store("chats", [{
                                                   "chatId": 1,
                                                   "contactPkHash": host.own,
                                                   "name": "",
                                                   "favorites": true
                                               }, {
                                                   "chatId": 2,
                                                   "contactPkHash": host.ann,
                                                   "name": "Ann",
                                                   "lmTime": host.today,
                                                   "lmMessageId": 10
                                               }, {
                                                   "chatId": 3,
                                                   "contactPkHash": host.lee,
                                                   "name": "Lee",
                                                   "lmTime": host.today - 60000,
                                                   "lmMessageId": 10
                                               }]), Records.error)
                popup = pushPopup("ForwardMessagePopup.qml")
                tryCompare(popup, "opened", true)
            }
            waitForRendering(page)
            wait(50)
        }

        function test_selection() {
            shot = "selection"
            openPage()
            shoot("selection", (language, theme) => {
                      checkBoxes(language)
                      return {
                          "apart": ["selectionCounter", "selectionDeleteButton", "selectionCancelButton"]
                      }
                  })
        }

        // The white texts of the date pill, the service notices and the conference card read at
        // 4.5:1 on their translucent pills over the conversation's background.
        function pillFaults(theme) {
            const faults = []
            const pills = [["dateSectionLabel", label => label.background.color],
                           ["systemMessageText", label => label.background.color],
                           ["conferenceTitle", label => findChild(page, "conferenceCard").color]]
            for (const [name, pillOf] of pills) {
                const label = findChild(page, name)
                if (!label) {
                    faults.push("no " + name)
                    continue
                }
                const seen = Rig.over(pillOf(label), Theme.surfaceBgColor)
                const ratio = Rig.contrast(label.color, seen)
                if (ratio < 4.5)
                    faults.push(theme + ": " + name + " " + ratio.toFixed(2))
            }
            return faults
        }

        function test_cardsAndNotices() {
            shot = "cards"
            openPage()
            shoot("cards", (language, theme) => {
                      const faults = pillFaults(theme)
                      verify(faults.length === 0, faults.join("\n"))
                      return {}
                  })
            verify(rowOf("10") !== null)
        }

        function test_search() {
            shot = "search"
            openPage()
            shoot("search", {})
            // Closed as leaving the page closes it: the search text's marking ends with it.
            page.leavePage()
        }

        function test_forwardPopup() {
            shot = "forward"
            popup = null
            openPage()
            shoot("forward", {})
            popup.close()
            tryCompare(popup, "visible", false)
        }
    }
}
