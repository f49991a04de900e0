import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The quote bar: the first mode that holds names it (edit, reply, forward) while a forward's
// lines win the sender and preview; the sender and preview of a quoted message; its collapse.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 600
    height: 300

    QuoteItem {
        id: quote

        width: 600
    }

    SignalSpy {
        id: closes

        target: quote
        signalName: "close"
    }

    TestCase {
        name: "QuoteItem"
        when: windowShown

        function init() {
            Rig.reset()
            quote.edit = false
            quote.reply = false
            quote.forward = false
            quote.quoteMessageId = ""
            quote.showSender = true
            Messenger.forwarding.messagesCount = 0
            Messenger.forwarding.senderInfo = ""
            Messenger.forwarding.previewText = ""
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            const messages = [[1, "text", "line one\n\n  line   two"], [2, "image", ""],
                              [3, "text", "from support"]]
            for (const [id, type, text] of messages)
                verify(Records.store("messages", {
                                         "messageId": id,
                                         "remoteMessageId": 100 + id,
                                         "time": 1000 + id,
                                         "senderPkHash": id === 3 ? Messenger.supportPkHash
                                                                  : host.ann,
                                         "receiverPkHash": Messenger.ownPkHash,
                                         "text": text,
                                         "messageType": type,
                                         "status": "sent",
                                         "incoming": true
                                     }), Records.error)
        }

        function label(name) {
            return findChild(quote, name)
        }

        function test_modes_data() {
            return [{
                    "tag": "edit over reply and forward",
                    "edit": true,
                    "reply": true,
                    "forward": true,
                    "icon": "edit",
                    "title": "Edit",
                    "sender": "From Ann, Bob",
                    "preview": "forwarded text"
                }, {
                    "tag": "reply over forward",
                    "reply": true,
                    "forward": true,
                    "icon": "answer",
                    "title": "Reply",
                    "sender": "From Ann, Bob",
                    "preview": "forwarded text"
                }, {
                    "tag": "reply",
                    "reply": true,
                    "icon": "answer",
                    "title": "Reply",
                    "sender": "Ann",
                    "preview": "line one line two"
                }, {
                    "tag": "edit",
                    "edit": true,
                    "icon": "edit",
                    "title": "Edit",
                    "sender": "Ann",
                    "preview": "line one line two"
                }, {
                    "tag": "forward with senders hidden",
                    "forward": true,
                    "hideSender": true,
                    "icon": "forward",
                    "title": "Forward messages: 1",
                    "sender": "Sender name(s) removed",
                    "preview": "forwarded text"
                }]
        }
        function test_modes(data) {
            Messenger.forwarding.messagesCount = 1
            Messenger.forwarding.senderInfo = "Ann, Bob"
            Messenger.forwarding.previewText = "forwarded text"
            quote.quoteMessageId = "1"
            quote.edit = data.edit ?? false
            quote.reply = data.reply ?? false
            quote.showSender = !(data.hideSender ?? false)
            quote.forward = data.forward ?? false
            tryCompare(quote.quotedMessage, "valid", true)
            verify(String(label("quoteIcon").source).endsWith("/" + data.icon + ".svg"))
            compare(label("quoteTitle").text, data.title)
            compare(label("quoteSender").text, data.sender)
            compare(label("quotePreview").text, data.preview)
            tryVerify(() => quote.height > 0)
            verify(quote.visible)
        }

        function test_previewOfOtherKinds() {
            quote.reply = true
            quote.quoteMessageId = "2"
            tryCompare(quote.quotedMessage, "valid", true)
            compare(quote.shortMessageString(), "<Photo>")
            quote.quoteMessageId = "3"
            tryCompare(label("quoteSender"), "text", "Vorlane Support")
        }

        function test_severalForwardedMessagesHideThePreview() {
            Messenger.forwarding.messagesCount = 3
            quote.forward = true
            compare(label("quoteTitle").text, "Forward messages: 3")
            verify(!label("quotePreview").visible)
        }

        function test_collapsesWithoutAQuote() {
            quote.reply = true
            quote.quoteMessageId = "1"
            tryVerify(() => quote.height > 0)
            quote.quoteMessageId = "404"
            tryCompare(quote, "height", 0)
            verify(!quote.visible)
        }

        function test_closeOnlySignals() {
            quote.reply = true
            quote.quoteMessageId = "1"
            tryVerify(() => quote.height > 0)
            const button = findChild(quote, "quoteCloseButton")
            // The bar clips its content while it grows: a click lands once the button is inside.
            tryVerify(() => button.height > 0
                      && button.mapToItem(quote, 0, button.height).y <= quote.height)
            mouseClick(button)
            compare(closes.count, 1)
            compare(quote.reply, true)
        }
    }
}
