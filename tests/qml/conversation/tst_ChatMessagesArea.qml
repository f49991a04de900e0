import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The message list on a stand-in model: the first positioning (hidden until the first unread
// message is the topmost row, at the newest message without unread ones, at once when all fits),
// bringing a message into view with its highlight flash, the fast scroll button's return stack
// and its other two actions, the scroll shortcuts and their debounce, the item of each message
// kind, the empty placeholders, the floating day label, the selected texts and staying at the
// newest message when the list's height changes; a list without a height yet (its page made ready
// off the window) positions itself once it has one.
TestHost {
    id: host

    width: 480
    height: 400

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

    // Where a page waits off the window.
    Item {
        id: shelf

        visible: false
    }

    Component {
        id: areaComponent

        ChatMessagesArea {
            width: 480
            height: 400
            peer: annPeer
            // Long enough that a busy machine never lets a pause run out between two steps.
            shortcutInterval: 1500
            dateLabelInterval: 1000
        }
    }

    TestCase {
        id: test

        name: "ChatMessagesArea"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.activeChat = ""
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
        }

        function make(count, fields, properties, parent) {
            const model = createTemporaryObject(modelComponent, host)
            model.fill(count, n => Object.assign({
                                                     "messageId": String(n),
                                                     "senderPkHash": host.ann,
                                                     "text": "message " + n
                                                 }, fields ? fields(n) : {}))
            const area = createTemporaryObject(areaComponent, parent ?? host, Object.assign({
                                                                                      "model": model
                                                                                  }, properties ?? {}))
            verify(area)
            return area
        }

        // The list's row of a message (it holds the message item as its delegate).
        function listRowOf(area, messageId) {
            const row = area.model.rowOf(messageId)
            return row >= 0 ? area.listView.itemAtIndex(row) : null
        }

        function itemOf(area, messageId) {
            const row = listRowOf(area, messageId)
            return row ? row.delegate : null
        }

        // The row's top relative to the top edge of the list.
        function topInView(area, messageId) {
            const row = listRowOf(area, messageId)
            verify(row, "no row for " + messageId)
            return row.y - area.listView.contentY
        }

        function test_firstPositioningAtFirstUnread() {
            const area = make(60)
            const list = area.listView
            compare(list.firstUnreadRow, -3)
            compare(list.currentIndex, -1)
            verify(!list.rangeLoaded)
            compare(list.opacity, 0)
            wait(50)
            verify(!list.rangeLoaded, "no first unread position yet")
            // Message 41 is the first unread; the model reports the row just older (message 40).
            area.model.firstUnreadMessageId = "41"
            area.model.firstUnreadMessageIndex = area.model.rowOf("40")
            tryVerify(() => list.rangeLoaded)
            compare(list.opacity, 1)
            verify(area.fastScrollButton.scrollToUnread)
            // The row just older has its lower edge on the top edge; the spacing lies between.
            fuzzyCompare(topInView(area, "41"), list.spacing, 1)
            const older = listRowOf(area, "40")
            fuzzyCompare(older.y + older.height, list.contentY, 1)
            verify(list.contentHeight > list.height)
        }

        function test_firstPositioningWithoutUnread() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            verify(area.listView.rangeLoaded)
            tryVerify(() => area.listView.atYEnd)
            verify(!area.fastScrollButton.scrollToUnread)
            verify(!area.fastScrollButton.visible)
        }

        function test_firstPositioningWhenAllFits() {
            const area = make(3)
            area.model.firstUnreadMessageId = "2"
            area.model.firstUnreadMessageIndex = 2
            tryVerify(() => area.listView.rangeLoaded)
            verify(area.listView.contentHeight <= area.listView.height)
            area.listView.contentY -= 1
            verify(!area.dateLabel.visible)
        }

        // The kept chat page shows its chat off the window, without a height, and gets one in steps
        // as the right pane lays it out: the list stays transparent until it has one, then opens
        // as a list of that height would, and keeps the first unread message at its top while the
        // height settles. A new friend's chat holds one unread notice, which fits; the model
        // reports that row itself, there being no older one.
        function test_firstPositioningWithoutAHeight_data() {
            return [{
                    "tag": "all fits",
                    "count": 1,
                    "firstUnread": "1",
                    "reported": "1"
                }, {
                    "tag": "taller",
                    "count": 60,
                    "firstUnread": "49",
                    "reported": "48"
                }]
        }

        function test_firstPositioningWithoutAHeight(data) {
            const area = make(data.count, null, {
                                  "width": 0,
                                  "height": 0
                              }, shelf)
            const list = area.listView
            area.model.firstUnreadMessageId = data.firstUnread
            area.model.firstUnreadMessageIndex = area.model.rowOf(data.reported)
            wait(50)
            verify(!list.rangeLoaded, "positioned without a height")
            compare(list.opacity, 0)
            area.parent = host
            area.width = 480
            for (const height of [398, 342, 286]) {
                area.height = height
                wait(0)
            }
            tryVerify(() => list.rangeLoaded)
            compare(list.opacity, 1)
            verify(!findChild(area, "emptyChatGeneral").visible)
            if (data.count > 1) {
                fuzzyCompare(topInView(area, data.firstUnread), list.spacing, 1)
                // Moved by the user, the list lets its rows keep their place over its bottom edge.
                mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
                tryVerify(() => !list.moving)
                const top = topInView(area, data.firstUnread)
                area.height = 330
                wait(0)
                fuzzyCompare(topInView(area, data.firstUnread), top + 330 - 286, 1)
            } else {
                verify(itemOf(area, "1").visible)
                fuzzyCompare(topInView(area, "1"), list.height - listRowOf(area, "1").height, 1)
            }
        }

        function test_positionKnownAtCreation() {
            const model = createTemporaryObject(modelComponent, host)
            model.fill(10)
            model.firstUnreadMessageIndex = -1
            const area = createTemporaryObject(areaComponent, host, {
                                                   "model": model
                                               })
            tryVerify(() => area.listView.rangeLoaded)
        }

        function test_requestShowMessageHighlights() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            verify(area.listView.rangeLoaded)
            const samples = []
            const record = () => samples.push([Date.now(), itemOf(area, "20").flashOpacity])
            verify(area.requestShowMessage("20"))
            compare(area.model.autoScrollAtRequests, [false])
            verify(area.model.autoScroll)
            const item = itemOf(area, "20")
            item.flashOpacityChanged.connect(record)
            const top = topInView(area, "20")
            fuzzyCompare(top + item.height / 2, area.listView.height / 2, 2)
            // The flash: 200 ms up to 0.3, 400 ms held, 600 ms back down. Each change is held
            // against the curve at the moment it came, counted from the start the first change
            // tells, so that a busy machine drawing late frames does not matter.
            const curve = (ms) => ms <= 0 ? 0 : ms < 200 ? 0.3 * ms / 200 : ms < 600 ? 0.3
                                                                             : ms < 1200 ? 0.3 * (1200 - ms) / 600 : 0
            tryVerify(() => samples.length > 0 && samples[samples.length - 1][1] === 0, 5000)
            item.flashOpacityChanged.disconnect(record)
            const rising = samples.find(sample => sample[1] > 0 && sample[1] < 0.3)
            verify(rising, JSON.stringify(samples))
            const start = rising[0] - rising[1] / 0.3 * 200
            for (const sample of samples)
                verify(Math.abs(sample[1] - curve(sample[0] - start)) <= 0.03,
                       "at " + (sample[0] - start) + " ms: " + sample[1] + " " + JSON.stringify(samples))
            // Every phase was seen: rising, held, falling, and off.
            const phase = (from, to, low, high) => samples.some(sample => sample[0] - start >= from && sample[0] - start < to
                                                                && sample[1] >= low && sample[1] <= high)
            verify(phase(0, 200, 0.001, 0.299), "rising " + JSON.stringify(samples))
            verify(phase(190, 600, 0.3, 0.3), "held " + JSON.stringify(samples))
            verify(phase(600, 1200, 0.001, 0.299), "falling " + JSON.stringify(samples))
            verify(phase(1100, Infinity, 0, 0), "off " + JSON.stringify(samples))
            const background = findChild(item, "messageBackground")
            compare(background.opacity, 0)
            compare(area.fastScrollButton.replies, ["0"])
        }

        function test_requestShowMessageOfNoMessage() {
            const area = make(10)
            area.model.firstUnreadMessageIndex = -1
            verify(!area.requestShowMessage("999", "7"))
            compare(area.fastScrollButton.replies, ["7"])
            verify(!area.requestShowMessage("", "0", ChatPage.RequestShowMessageReason.Search))
            compare(area.fastScrollButton.replies, ["7"])
        }

        function test_requestShowMessageEndsFirstPositioning() {
            const area = make(60)
            verify(area.requestShowMessage("30"))
            verify(area.listView.rangeLoaded)
            compare(area.listView.opacity, 1)
        }

        // A search hit already wholly in view is highlighted where it is: the list stays at its
        // newest message, so that a message arriving next is followed.
        function test_requestShowMessageInViewKeepsThePlace() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.atYEnd)
            const top = topInView(area, "56")
            verify(top > 0 && top < list.height / 2, "message 56 in the upper half: " + top)
            verify(area.requestShowMessage("56", "0", ChatPage.RequestShowMessageReason.Search))
            verify(list.atYEnd)
            fuzzyCompare(topInView(area, "56"), top, 1)
            tryVerify(() => itemOf(area, "56").flashOpacity > 0)
        }

        function test_fastScrollReturnsToTheQuotingMessage() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            // A quote click in message 50 that shows message 10.
            area.listView.requestShowMessage("10", "50")
            compare(area.fastScrollButton.replies, ["50"])
            verify(area.fastScrollButton.visible)
            mouseClick(area.fastScrollButton)
            compare(area.fastScrollButton.replies, [])
            // ListView.End in this bottom-to-top list: the origin's row at the top edge.
            fuzzyCompare(topInView(area, "50"), 0, 1)
        }

        // A Tab stop after the messages: Space goes back to the quoting message, Return to the
        // newest one, where the button goes and the keys stay in the list.
        function test_fastScrollByKeys() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            list.requestShowMessage("10", "50")
            verify(area.fastScrollButton.visible)
            list.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(findChild(area, "fastScrollArea").activeFocus, "Tab reaches the button")
            keyClick(Qt.Key_Space)
            compare(area.fastScrollButton.replies, [])
            fuzzyCompare(topInView(area, "50"), 0, 1)
            keyClick(Qt.Key_Return)
            tryVerify(() => list.atYEnd)
            tryVerify(() => !area.fastScrollButton.visible)
            verify(list.activeFocus, "the keys stay in the list")
        }

        function test_fastScrollSkipsAPassedOrigin() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            area.listView.requestShowMessage("30", "45")
            area.listView.requestShowMessage("10", "22")
            compare(area.fastScrollButton.replies, ["45", "22"])
            // The user scrolls back down past the second origin.
            area.listView.positionViewAtIndex(area.model.rowOf("30"), ListView.End)
            verify(Number(area.listView.itemAt(0, area.listView.contentY).delegate.messageId) >= 22)
            mouseClick(area.fastScrollButton)
            compare(area.fastScrollButton.replies, [])
            fuzzyCompare(topInView(area, "45"), 0, 1)
        }

        function test_fastScrollDropsTheNonTextOrigin() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            area.requestShowMessage("10")
            compare(area.fastScrollButton.replies, ["0"])
            Journal.clear()
            mouseClick(area.fastScrollButton)
            compare(area.fastScrollButton.replies, [])
            compare(Journal.count("model", "requestGetMessage"), 0, "an empty id names no message")
            compare(Journal.count("chats", "readAllMessagesInChat"), 0)
        }

        function test_fastScrollAfterFirstPositioningReadsAll() {
            const area = make(60)
            area.model.firstUnreadMessageId = "41"
            area.model.firstUnreadMessageIndex = area.model.rowOf("40")
            tryVerify(() => area.listView.rangeLoaded)
            Journal.clear()
            mouseClick(area.fastScrollButton)
            compare(Journal.count("model", "resetToBeginning"), 1)
            compare(Journal.last("chats", "readAllMessagesInChat").arguments, [host.ann, PeerData.PeerTypeUser])
            tryVerify(() => area.listView.atYEnd)
            verify(!area.fastScrollButton.visible)
        }

        function test_fastScrollToUnreadAfterNewRows() {
            const area = make(60)
            area.model.firstUnreadMessageId = "41"
            area.model.firstUnreadMessageIndex = area.model.rowOf("40")
            tryVerify(() => area.listView.rangeLoaded)
            // Two new messages arrive: the current row moves while the model's index stays.
            area.model.insert(0, area.model.row({
                                                    "messageId": "61",
                                                    "text": "new"
                                                }))
            area.model.insert(0, area.model.row({
                                                    "messageId": "62",
                                                    "text": "newer"
                                                }))
            tryCompare(area.listView, "currentIndex", area.model.firstUnreadMessageIndex + 2)
            area.listView.contentY -= 300
            Journal.clear()
            mouseClick(area.fastScrollButton)
            compare(Journal.last("model", "requestGetMessage").arguments, ["41"])
            verify(!area.fastScrollButton.scrollToUnread)
            fuzzyCompare(topInView(area, "41"), 0, 1)
            compare(Journal.count("chats", "readAllMessagesInChat"), 0)
        }

        function test_fastScrollUnreadCount() {
            const area = make(10)
            compare(area.fastScrollButton.unreadCount, 0)
            area.chatInfo = {
                "valid": true,
                "unreadCount": 7
            }
            compare(area.fastScrollButton.unreadCount, 7)
        }

        // The mouse wheel moves the list with the pointer over a message, both ways.
        function test_wheelScrolls() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.atYEnd)
            const newest = list.contentY
            mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
            tryVerify(() => list.contentY < newest - 20, 2000, "the wheel moves to older messages")
            tryVerify(() => !list.moving)
            const older = list.contentY
            mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            tryVerify(() => list.contentY > older + 20, 2000, "and back to newer ones")
        }

        function test_scrollShortcutsAreDebounced() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            area.forceActiveFocus()
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            compare(Journal.count("model", "resetToEnd"), 1)
            tryVerify(() => area.listView.atYBeginning)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(Journal.count("model", "resetToBeginning"), 0, "both shortcuts wait")
            wait(area.shortcutInterval + 50)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(Journal.count("model", "resetToBeginning"), 1)
            tryVerify(() => area.listView.atYEnd)
            wait(area.shortcutInterval + 50)
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            compare(Journal.count("model", "resetToEnd"), 2)
        }

        function test_itemOfEachKind_data() {
            return [{
                    "tag": "text",
                    "kind": "text",
                    "text": true
                }, {
                    "tag": "audio",
                    "kind": "audio",
                    "text": false
                }, {
                    "tag": "unknown",
                    "kind": "unknown",
                    "text": false
                }, {
                    "tag": "image",
                    "kind": "image",
                    "text": false
                }, {
                    "tag": "video",
                    "kind": "video",
                    "text": false
                }, {
                    "tag": "voice",
                    "kind": "voice",
                    "text": false
                }, {
                    "tag": "document",
                    "kind": "document",
                    "text": false
                }, {
                    "tag": "contact",
                    "kind": "contact",
                    "text": false
                }, {
                    "tag": "location",
                    "kind": "location",
                    "text": false
                }, {
                    "tag": "call",
                    "kind": "call",
                    "text": false,
                    "marker": "callCard"
                }, {
                    "tag": "conference",
                    "kind": "conference",
                    "text": false,
                    "marker": "conferenceCard"
                }, {
                    "tag": "screenshot",
                    "kind": "screenshot",
                    "text": false,
                    "marker": "systemMessageText"
                }, {
                    "tag": "friend_request_accepted",
                    "kind": "friend_request_accepted",
                    "text": false,
                    "marker": "systemMessageText"
                }, {
                    "tag": "group_member_change",
                    "kind": "group_member_change",
                    "text": false,
                    "marker": "systemMessageText"
                }, {
                    "tag": "a kind of a later version",
                    "kind": "hologram",
                    "text": false
                }]
        }

        function test_itemOfEachKind(data) {
            const area = make(1, n => ({
                                           "messageType": data.kind,
                                           "text": "hello"
                                       }))
            area.model.firstUnreadMessageIndex = -1
            const item = itemOf(area, "1")
            verify(item)
            compare(findChild(item, "messageText") !== null, data.text)
            // The kinds that carry an attachment have their own items.
            const attachment = ["image", "video", "voice", "document", "contact", "location"].indexOf(data.kind) >= 0
            compare(item.attachmentInfo !== undefined, attachment)
            compare(findChild(item, "unsupportedNotice") !== null, !data.text && !data.marker && !attachment)
            if (data.marker)
                verify(findChild(item, data.marker) !== null, data.marker)
            compare(item.listView, area.listView)
        }

        // Return on the current message runs its own action: a file's save; a text has none.
        function test_returnActsOnTheCurrentFile() {
            verify(Records.store("attachments", {
                                     "attachmentId": 70,
                                     "messageId": 2,
                                     "uuid": "uuid-70",
                                     "fileName": "notes.txt",
                                     "size": 34,
                                     "loadingState": 4,
                                     "encryptedPath": ":/images/icon/28/fill/play.svg"
                                 }), Records.error)
            const area = make(2, n => n === 2 ? {
                                                    "messageType": "document",
                                                    "attachmentId": "70"
                                                } : {})
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.rangeLoaded)
            const document = itemOf(area, "2")
            tryVerify(() => document.attachmentReady)
            compare(findChild(document, "documentSize").text, "0 KB")
            list.forceActiveFocus()
            list.currentIndex = area.model.rowOf("1")
            keyClick(Qt.Key_Return)
            compare(Journal.count("files", "saveFile"), 0)
            list.currentIndex = area.model.rowOf("2")
            keyClick(Qt.Key_Return)
            compare(Journal.count("files", "saveFile"), 1)
            compare(Journal.last("files", "saveFile").arguments, ["70"])
            keyClick(Qt.Key_Enter)
            compare(Journal.count("files", "saveFile"), 2)
        }

        function test_emptyPlaceholders() {
            const area = make(0)
            area.model.firstUnreadMessageIndex = -1
            verify(findChild(area, "emptyChatGeneral").visible)
            verify(!findChild(area, "emptyChatFavorites").visible)
            area.isFavorites = true
            verify(!findChild(area, "emptyChatGeneral").visible)
            verify(findChild(area, "emptyChatFavorites").visible)
            area.model.append(area.model.row({
                                                 "messageId": "1"
                                             }))
            tryVerify(() => !findChild(area, "emptyChatFavorites").visible)
        }

        function test_dayLabelWhileMoving() {
            const area = make(60, n => ({
                                            "dateSection": n % 20 === 0 ? "Day " + n : "",
                                            "messageDate": "Date of " + n
                                        }))
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            verify(!area.dateLabel.visible)
            mouseDrag(list, list.width / 2, 100, 0, 200, Qt.LeftButton, Qt.NoModifier, 10)
            tryVerify(() => list.topMessage !== null)
            tryVerify(() => area.dateLabel.visible)
            const top = list.topMessage
            compare(area.dateLabel.text, "Date of " + top.messageId)
            verify(list.itemAt(list.width / 2, list.contentY + area.dateLabel.height + 4).delegate === top)
            tryVerify(() => !list.moving)
            tryVerify(() => !area.dateLabel.visible, 3000)
        }

        function test_selectedTexts() {
            const area = make(3)
            const list = area.listView
            list.messageTextSelected("2", "   \n ")
            compare(Object.keys(list.selectedMessages), [])
            list.messageTextSelected("2", "Ann [01.01.70, 00:00:02]\nhello")
            compare(list.selectedMessages["2"], "Ann [01.01.70, 00:00:02]\nhello")
            list.messageTextSelected("2", "")
            compare(Object.keys(list.selectedMessages), [])
        }

        function test_copyGoesToTheMenuForSeveral() {
            const area = make(3)
            const menu = Qt.createQmlObject("import QtQuick; QtObject { property bool multipleSelectedMessages: false; property int copies: 0; signal closed; function close() {} function copySelected() { copies += 1 } }", area)
            area.contextMenu = menu
            area.listView.copyPressed()
            compare(menu.copies, 0)
            menu.multipleSelectedMessages = true
            area.listView.copyPressed()
            compare(menu.copies, 1)
        }

        // Rows whose height settles after they were laid out (a picture's record, a late font): the
        // newest message, a row above it, or a message arriving while the list is at its newest
        // one. At the newest message the list stays there; scrolled up, it does not jump to it.
        function test_rowHeightSettlingLate_data() {
            const cases = []
            for (const scrolled of [false, true]) {
                for (const id of ["60", "59", "61"]) {
                    for (const change of [6, -6, 60])
                        cases.push({
                                       "tag": (scrolled ? "scrolled up, " : "") + (id === "61" ? "arriving" : id)
                                              + " " + change,
                                       "id": id,
                                       "change": change,
                                       "scrolled": scrolled
                                   })
                }
            }
            return cases
        }

        function test_rowHeightSettlingLate(data) {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.atYEnd)
            // Scrolled up past the newest rows, which the view still holds.
            if (data.scrolled) {
                list.contentY -= 150
                verify(!list.atYEnd)
            }
            const contentY = list.contentY
            if (data.id === "61")
                area.model.insert(0, area.model.row({
                                                        "messageId": "61",
                                                        "senderPkHash": host.ann,
                                                        "text": "message 61"
                                                    }))
            tryVerify(() => itemOf(area, data.id) !== null)
            const row = listRowOf(area, data.id)
            const height = row.height
            const item = itemOf(area, data.id)
            item.implicitHeight = item.implicitHeight + data.change
            tryVerify(() => Math.abs(row.height - height - data.change) < 0.5, 1000, "the row takes its height")
            wait(0)
            if (!data.scrolled) {
                verify(list.atYEnd, "at the newest message")
                const newest = list.itemAtIndex(0)
                fuzzyCompare(newest.y + newest.height, list.contentY + list.height, 1)
                verify(!area.fastScrollButton.visible)
            } else {
                verify(!list.atYEnd, "no jump to the newest message")
                compare(list.contentY, contentY)
                verify(area.fastScrollButton.visible)
            }
        }

        // The height changing in fractions from frame to frame, as the in-chat search bar slides in
        // and out over the list, or together with a new row, as the composer shows while the
        // first rows come: the newest message stays in view whole, and the fast scroll button
        // does not show over it.
        function test_staysAtTheNewestMessageWhileTheHeightSlides() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.atYEnd)
            const slide = createTemporaryQmlObject("import QtQuick; NumberAnimation { property: \"height\"; duration: 180; easing.type: Easing.InOutQuad }", area)
            slide.target = area
            for (const height of [348, 400]) {
                slide.to = height
                slide.start()
                tryVerify(() => !slide.running)
                wait(0)
                verify(list.atYEnd, "at the newest message at " + height + ": " + (list.contentY + list.height))
                verify(!area.fastScrollButton.visible)
            }
            area.height = 344
            area.model.insert(0, area.model.row({
                                                    "messageId": "61",
                                                    "senderPkHash": host.ann,
                                                    "text": "message 61"
                                                }))
            tryVerify(() => itemOf(area, "61") !== null)
            wait(0)
            verify(list.atYEnd, "at the new message")
            verify(!area.fastScrollButton.visible)
        }

        function test_staysAtTheNewestMessageOnResize() {
            const area = make(60)
            area.model.firstUnreadMessageIndex = -1
            const list = area.listView
            tryVerify(() => list.atYEnd)
            list.contentY -= 1
            list.contentY += 1
            area.height = 300
            tryVerify(() => list.atYEnd)
            // Scrolled up, the list does not jump: the rows keep their place over its bottom edge.
            list.contentY -= 500
            const middle = list.itemAt(list.width / 2, list.contentY + list.height / 2)
            verify(middle)
            const before = middle.y - list.contentY - list.height
            area.height = 350
            wait(20)
            verify(!list.atYEnd)
            fuzzyCompare(middle.y - list.contentY - list.height, before, 1)
        }
    }
}
