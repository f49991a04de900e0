import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The bubble of a message and the text message item: the delivery status of each stored value,
// the edited and expiry marks, names and quotes shown as typed, the quote's geometry, the wrap
// width of the text with and without the show-original button, the forward line, the
// show-original action and the author's profile; a text of emoji alone shown large, inside its
// bubble and still selectable.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtYnViYmxlLXRlc3Q="
    readonly property string lee: "bGVlLWtleS1oYXNoLWZvci10aGUtYnViYmxlLXRlc3Q="
    readonly property string group: "6f1c2e0a-3333-4a2b-9c3d-000000000003"

    QtObject {
        id: view

        property real contentY: 0
        property real height: 600
        property real width: 700
        property bool rangeLoaded: true
        property var model: null
        property var groupInfo: null

        signal clearSelection
        signal moveOutside(int px, int py, int pressedY, bool dir)

        function copyPressed() {
        }
    }

    Component {
        id: textComponent

        TextMessage {
            listView: view
        }
    }

    Component {
        id: unsupportedComponent

        UnsupportedMessage {
            listView: view
        }
    }

    TestCase {
        name: "Message"
        when: windowShown

        function init() {
            Rig.reset()
            view.width = 700
            view.groupInfo = null
            Messenger.activeChat = ""
            verify(Records.store("users", [{
                                               "userId": 1,
                                               "pkHash": host.ann,
                                               "name": "Ann"
                                           }, {
                                               "userId": 2,
                                               "pkHash": host.lee,
                                               "name": "Lee"
                                           }]), Records.error)
        }

        function message(fields) {
            return Object.assign({
                                     "messageId": "7",
                                     "remoteMessageId": "1007",
                                     "replyMessageId": "",
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "groupUuid": "",
                                     "incoming": true,
                                     "status": "read",
                                     "time": new Date(Date.UTC(2024, 2, 5, 14, 7, 9)),
                                     "expiration": new Date(NaN),
                                     "edited": false,
                                     "text": "hello",
                                     "messageType": "text",
                                     "showAvatar": true,
                                     "dateSection": "",
                                     "forwardMessageId": "0",
                                     "forwardOriginalMessageId": "",
                                     "forwardMessageOriginalFingerprint": "",
                                     "forwardMessageOriginalChatUuid": ""
                                 }, fields ?? {})
        }

        // Whether the item shows a part that it makes only when it has it.
        function shows(item, name) {
            const part = findChild(item, name)
            return part !== null && part.visible
        }

        function make(fields, component) {
            const item = createTemporaryObject(component ?? textComponent, host, {
                                                   "message": message(fields)
                                               })
            verify(item)
            return item
        }

        function storeAnn(name) {
            if (name !== "Ann")
                verify(Records.store("users", {
                                         "userId": 1,
                                         "pkHash": host.ann,
                                         "name": name
                                     }), Records.error)
            verify(Records.store("contacts", {
                                     "contactId": 1,
                                     "pkHash": host.ann,
                                     "name": name
                                 }), Records.error)
        }

        function test_status_data() {
            return [{
                    "tag": "persisted",
                    "status": "persisted",
                    "text": "Sending",
                    "icon": "sending_chatlist"
                }, {
                    "tag": "sent",
                    "status": "sent",
                    "text": "Sent",
                    "icon": "sent_chatlist"
                }, {
                    "tag": "delivered",
                    "status": "delivered",
                    "text": "Delivered",
                    "icon": "delivered_chatlist"
                }, {
                    "tag": "read",
                    "status": "read",
                    "text": "Viewed",
                    "icon": "viewed_chatlist"
                }, {
                    "tag": "upper case",
                    "status": "DELIVERED",
                    "text": "Delivered",
                    "icon": "delivered_chatlist"
                }, {
                    "tag": "unknown",
                    "status": "lost-in-space",
                    "text": "Sending",
                    "icon": "sending_chatlist"
                }, {
                    "tag": "empty",
                    "status": "",
                    "text": "Sending",
                    "icon": "sending_chatlist"
                }]
        }

        function test_status(data) {
            const item = make({
                                  "incoming": false,
                                  "senderPkHash": host.own,
                                  "receiverPkHash": host.ann,
                                  "status": data.status
                              })
            const status = findChild(item, "messageStatus")
            verify(status.visible)
            compare(findChild(item, "messageStatusText").text, data.text)
            verify(String(findChild(item, "messageStatusIcon").source).indexOf(data.icon) >= 0)
        }

        function test_incomingShowsNoStatus() {
            const item = make({
                                  "status": "delivered"
                              })
            verify(!shows(item, "messageStatus"))
        }

        function test_headerMarks() {
            const item = make({
                                  "edited": true,
                                  "expiration": new Date(Date.UTC(2024, 2, 5, 18, 30, 0))
                              })
            Rig.now = Date.UTC(2024, 2, 5, 15, 0, 0)
            compare(findChild(item, "messageTime").text, "14:07")
            const edited = findChild(item, "messageEdited")
            verify(edited.visible)
            compare(edited.text, "edited")
            const expiry = findChild(item, "messageExpiry")
            verify(expiry.visible)
            verify(expiry.text.indexOf("Del.:") >= 0)
            verify(expiry.text.indexOf("18:30") >= 0, expiry.text)
            compare(item.messageTime, "[05.03.24, 14:07:09]")
            const outgoing = make({
                                      "incoming": false,
                                      "senderPkHash": host.own,
                                      "edited": true
                                  })
            compare(findChild(outgoing, "messageEdited").text, "• edited")
            verify(!shows(outgoing, "messageExpiry"))
        }

        function test_namesAreShownAsTyped() {
            storeAnn("<b>x</b>")
            const item = make()
            const name = findChild(item, "messageSenderName")
            tryCompare(name, "text", "<b>x</b>")
            compare(name.textFormat, Text.PlainText)
            verify(name.implicitWidth > 40, "the tags are drawn as characters")
        }

        function test_quoteOfAPhotoIsShownAsTyped() {
            storeAnn("Ann")
            verify(Records.store("messages", {
                                     "messageId": 3,
                                     "remoteMessageId": 1003,
                                     "time": 1000,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "text": "",
                                     "messageType": "image",
                                     "status": "read",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            const item = make({
                                  "replyMessageId": "1003"
                              })
            const quote = findChild(item, "replyQuote")
            tryVerify(() => quote.visible)
            const body = findChild(quote, "replyQuoteText")
            compare(body.text, "<Photo>")
            compare(body.textFormat, Text.PlainText)
            compare(findChild(quote, "replyQuoteName").text, "Ann")
        }

        function test_quoteOfAText() {
            verify(Records.store("messages", {
                                     "messageId": 4,
                                     "remoteMessageId": 1004,
                                     "time": 1000,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "text": "<i>the question</i>",
                                     "messageType": "text",
                                     "status": "read",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            const item = make({
                                  "replyMessageId": "1004"
                              })
            const quote = findChild(item, "replyQuote")
            tryVerify(() => quote.visible)
            compare(findChild(quote, "replyQuoteText").text, "<i>the question</i>")
            const spy = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy { signalName: \"showRepliedMessage\" }", host)
            spy.target = item
            mouseClick(quote)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "4")
        }

        function test_quoteGeometry() {
            storeAnn("Ann")
            verify(Records.store("messages", {
                                     "messageId": 5,
                                     "remoteMessageId": 1005,
                                     "time": 1000,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "text": "a short one",
                                     "messageType": "text",
                                     "status": "read",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            const item = make({
                                  "replyMessageId": "1005"
                              })
            const quote = findChild(item, "replyQuote")
            tryVerify(() => quote.visible)
            const name = findChild(quote, "replyQuoteName")
            const body = findChild(quote, "replyQuoteText")
            // The quote is found as the item completes: the bubble's layout places it at its next
            // polish.
            tryCompare(quote, "width", Math.ceil(Math.max(name.implicitWidth, body.implicitWidth) + 16))
            const bar = findChild(quote, "replyQuoteBar")
            compare(bar.x, 0)
            compare(bar.width, 2)
            compare(bar.height, quote.height)
            verify(bar.squareRight && !bar.squareLeft)
            compare(name.x, 8)
            // The quote starts where the text starts: 68 px in, under the name.
            const origin = quote.mapToItem(item, 0, 0)
            compare(origin.x, findChild(item, "messageSenderName").mapToItem(item, 0, 0).x)
            // A long quoted text is cut at 340 px.
            verify(Records.store("messages", {
                                     "messageId": 5,
                                     "remoteMessageId": 1005,
                                     "time": 1000,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "text": "a long quoted text ".repeat(20),
                                     "messageType": "text",
                                     "status": "read",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            tryCompare(quote, "width", 340 + 16)
            verify(body.truncated)
        }

        function test_wrapWidth_data() {
            return [{
                    "tag": "narrow",
                    "width": 500,
                    "original": false,
                    "expected": 500 - 123
                }, {
                    "tag": "narrow, show-original button",
                    "width": 500,
                    "original": true,
                    "expected": 500 - 124
                }, {
                    "tag": "683: just at the cap",
                    "width": 683,
                    "original": false,
                    "expected": 560
                }, {
                    "tag": "wide: capped",
                    "width": 900,
                    "original": false,
                    "expected": 560
                }, {
                    "tag": "wide, show-original button: capped",
                    "width": 900,
                    "original": true,
                    "expected": 560
                }]
        }

        function test_wrapWidth(data) {
            view.width = data.width
            const fields = {
                "text": "a long line of words that wraps ".repeat(12)
            }
            if (data.original) {
                Object.assign(fields, {
                                  "incoming": false,
                                  "senderPkHash": host.own,
                                  "receiverPkHash": host.own,
                                  "forwardMessageId": "12",
                                  "forwardOriginalMessageId": "99",
                                  "forwardMessageOriginalFingerprint": host.ann
                              })
            }
            const item = make(fields)
            compare(item.width, data.width)
            compare(shows(item, "showOriginalButton"), data.original)
            const block = findChild(item, "markdownTextBlock")
            verify(block)
            compare(block.width, data.expected)
            verify(block.lineCount > 1)
            // A short text keeps its own width.
            const brief = make({
                                   "text": "ok"
                               })
            const shortBlock = findChild(brief, "markdownTextBlock")
            verify(shortBlock.width < 40)
        }

        function test_emojiOnlyText_data() {
            const smile = "\u{1F600}"
            const flag = "\u{1F1FA}\u{1F1E6}"
            return [{
                    "tag": "one emoji",
                    "text": smile,
                    "size": 88
                }, {
                    "tag": "a flag",
                    "text": flag,
                    "size": 88
                }, {
                    "tag": "five emoji",
                    "text": smile.repeat(5),
                    "size": 22
                }, {
                    "tag": "six emoji",
                    "text": smile.repeat(6),
                    "size": 14
                }, {
                    "tag": "emoji and a word",
                    "text": smile + " ok",
                    "size": 14
                }]
        }

        // The block is as high as its emoji (a line of body text is under 20), the bubble holds
        // it whole, and a drag across selects the emoji.
        function test_emojiOnlyText(data) {
            const item = make({
                                  "text": data.text
                              })
            const block = findChild(item, "markdownTextBlock")
            verify(block)
            compare(block.pxSize(), data.size)
            if (data.size === 14)
                verify(block.height < 24, "height " + block.height)
            else
                verify(block.height >= data.size && block.height < data.size * 1.5, "height " + block.height)
            const bottom = block.mapToItem(item, 0, block.height).y
            verify(bottom <= item.height, bottom + " below the item's " + item.height)
            compare(block.getText(0, block.length), data.text)
            mousePress(block, 1, block.height / 2)
            mouseMove(block, block.width - 1, block.height / 2)
            mouseRelease(block, block.width - 1, block.height / 2)
            compare(item.selectedText, data.text)
        }

        function test_forwardLine() {
            storeAnn("Ann")
            verify(Records.store("groups", {
                                     "groupId": 1,
                                     "uuid": host.group,
                                     "name": "Team"
                                 }), Records.error)
            const item = make({
                                  "senderPkHash": host.lee,
                                  "forwardMessageId": "12",
                                  "forwardOriginalMessageId": "99",
                                  "forwardMessageOriginalFingerprint": host.ann,
                                  "forwardMessageOriginalChatUuid": host.group
                              })
            verify(findChild(item, "forwardMarker").visible)
            verify(findChild(item, "forwardBar").visible)
            const origin = findChild(item, "forwardOrigin")
            verify(origin.visible)
            tryCompare(findChild(origin, "forwardAuthor"), "text", "From Ann")
            tryCompare(findChild(origin, "forwardGroup"), "text", "Team")
            verify(!shows(item, "showOriginalButton"))
        }

        function test_showOriginalWithoutAChat() {
            Messenger.messages.foundChat = ""
            const item = make({
                                  "messageId": "13",
                                  "incoming": false,
                                  "senderPkHash": host.own,
                                  "receiverPkHash": host.own,
                                  "forwardMessageId": "12",
                                  "forwardOriginalMessageId": "99",
                                  "forwardMessageOriginalFingerprint": host.ann
                              })
            const button = findChild(item, "showOriginalButton")
            verify(button.visible)
            mouseClick(button)
            compare(Journal.last("messages", "findChatOfForwardOriginal").arguments, ["13"])
            compare(Journal.last("host", "showSnackbar").arguments, ["Original message deleted", false])
            compare(Journal.count("host", "openChat"), 0)
            compare(Messenger.activeChat, "")
        }

        function test_showOriginalOpensItsChat() {
            Messenger.messages.foundChat = host.ann
            const item = make({
                                  "incoming": false,
                                  "senderPkHash": host.own,
                                  "receiverPkHash": host.own,
                                  "forwardMessageId": "12",
                                  "forwardOriginalMessageId": "99",
                                  "forwardMessageOriginalFingerprint": host.ann
                              })
            mouseClick(findChild(item, "showOriginalButton"))
            compare(Journal.last("host", "openChat").arguments, [host.ann, PeerData.PeerTypeUser, false, "99", ""])
            compare(Journal.count("host", "showSnackbar"), 0)
        }

        function test_profileOfTheAuthor() {
            storeAnn("Ann")
            const item = make()
            mouseClick(findChild(item, "messageAvatar"))
            const call = Journal.last("host", "changeView").arguments
            compare(call[0], "ContactPage.qml")
            compare(call[1].peer.peerId, host.ann)
            Journal.clear()
            const own = make({
                                 "incoming": false,
                                 "senderPkHash": host.own,
                                 "receiverPkHash": host.ann
                             })
            mouseClick(findChild(own, "messageAvatar"))
            compare(Journal.last("host", "changeView").arguments[0], "MyProfilePage.qml")
        }

        // The people and quotes an item shows are shared and owned by the engine: a garbage
        // collection leaves them to the items that hold them.
        function test_sharedInfoOutlivesCollection() {
            storeAnn("Ann")
            // Lee's message in a group, and two of Ann's replies to it there.
            verify(Records.store("messages", {
                                     "messageId": 6,
                                     "remoteMessageId": 1006,
                                     "time": 1000,
                                     "senderPkHash": host.lee,
                                     "receiverPkHash": "",
                                     "groupUuid": host.group,
                                     "text": "asked",
                                     "messageType": "text",
                                     "status": "read",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            const first = make({
                                   "groupUuid": host.group,
                                   "receiverPkHash": "",
                                   "replyMessageId": "1006"
                               })
            const second = make({
                                    "messageId": "8",
                                    "groupUuid": host.group,
                                    "receiverPkHash": "",
                                    "replyMessageId": "1006"
                                })
            compare(first.userInfo, second.userInfo)
            compare(first.quotedMessage, second.quotedMessage)
            for (let i = 0; i < 3; ++i) {
                gc()
                wait(0)
            }
            for (const item of [first, second]) {
                compare(findChild(item, "messageSenderName").text, "Ann")
                compare(findChild(findChild(item, "replyQuote"), "replyQuoteName").text, "Lee")
                compare(findChild(findChild(item, "replyQuote"), "replyQuoteText").text, "asked")
            }
            storeAnn("Ann Two")
            tryCompare(findChild(first, "messageSenderName"), "text", "Ann Two")
            compare(findChild(second, "messageSenderName").text, "Ann Two")
        }

        function test_supportAuthorWithoutTheSupportGroup() {
            Messenger.support.supportGroup = null
            const item = make({
                                  "senderPkHash": Messenger.supportPkHash
                              })
            tryVerify(() => item.supportSender)
            compare(findChild(item, "messageSenderName").text, "Vorlane Support")
            mouseClick(findChild(item, "messageAvatar"))
            compare(Journal.count("host", "openChat"), 0)
            compare(Journal.count("host", "changeView"), 0)
        }

        function test_unsupportedBubble() {
            const item = make({
                                  "messageType": "audio"
                              }, unsupportedComponent)
            const info = findChild(item, "unsupportedInfo")
            compare(info.text, "Message format is not supported by the current version of Vorlane")
            compare(findChild(item, "unsupportedHint").text, "This format will be available in future versions")
        }

        function test_rightClickOpensTheMenu() {
            const menu = createTemporaryQmlObject("import QtQuick; QtObject { property var opened: null; signal closed; function openMessageMenu(item, point) { opened = item } }", host)
            const item = make()
            item.contextMenu = menu
            mouseClick(findChild(item, "messageFrame"), 200, 10, Qt.RightButton)
            compare(menu.opened, item)
            verify(item.contextMenuCalled)
            compare(findChild(item, "messageBackground").opacity, 1)
            menu.closed()
            verify(!item.contextMenuCalled)
            item.canShowContextMenu = false
            menu.opened = null
            mouseClick(findChild(item, "messageFrame"), 200, 10, Qt.RightButton)
            compare(menu.opened, null)
        }
    }
}
