import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Icons that point along the reading direction (reply, forward, send) are drawn mirrored in
// Arabic; the others (edit, the edit's check) are drawn as in English.
TestHost {
    id: host

    width: 600
    height: 400

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    ChatHarness {
        id: page

        anchors.fill: parent
    }

    MessageSelectionFooter {
        id: selection

        y: 0
        width: 600
        selectedMessages: ["1"]
    }

    TestCase {
        name: "DirectionalIcons"
        when: windowShown

        function init() {
            Rig.reset()
            page.editMessageId = ""
            page.replyMessageId = ""
            page.quoteItem.forward = false
            page.footer.text = "hello"
            verify(Records.store("messages", {
                                     "messageId": 1,
                                     "remoteMessageId": 101,
                                     "time": 1000,
                                     "senderPkHash": Messenger.ownPkHash,
                                     "receiverPkHash": Messenger.ownPkHash,
                                     "text": "a quoted line",
                                     "messageType": "text",
                                     "status": "sent",
                                     "incoming": false
                                 }), Records.error)
        }

        // The item's pixels as the window shows it, row by row.
        function pixelsOf(item) {
            waitForRendering(item)
            const image = grabImage(host)
            const origin = item.mapToItem(host, 0, 0)
            const x0 = Math.round(origin.x)
            const y0 = Math.round(origin.y)
            const rows = []
            for (let y = 0; y < Math.round(item.height); ++y) {
                const row = []
                for (let x = 0; x < Math.round(item.width); ++x)
                    row.push(image.pixel(x0 + x, y0 + y))
                rows.push(row)
            }
            return rows
        }

        // The share of pixels of a that differ from b (b flipped left to right when flipped).
        function difference(a, b, flipped) {
            let differing = 0
            let all = 0
            for (let y = 0; y < a.length; ++y) {
                const width = a[y].length
                for (let x = 0; x < width; ++x) {
                    const p = a[y][x]
                    const q = b[y][flipped ? width - 1 - x : x]
                    all += 1
                    if (Math.abs(p.r - q.r) + Math.abs(p.g - q.g) + Math.abs(p.b - q.b) > 0.3)
                        differing += 1
                }
            }
            return differing / all
        }

        function test_mirroredInArabic_data() {
            return [{
                    "tag": "quote bar, reply",
                    "mode": "reply",
                    "icon": "quoteIcon",
                    "mirrored": true
                }, {
                    "tag": "quote bar, forward",
                    "mode": "forward",
                    "icon": "quoteIcon",
                    "mirrored": true
                }, {
                    "tag": "quote bar, edit",
                    "mode": "edit",
                    "icon": "quoteIcon",
                    "mirrored": false
                }, {
                    "tag": "send",
                    "mode": "",
                    "icon": "sendButton",
                    "mirrored": true
                }, {
                    "tag": "send of an edit",
                    "mode": "edit",
                    "icon": "sendButton",
                    "mirrored": false
                }, {
                    "tag": "forward of a selection",
                    "mode": "",
                    "icon": "textButtonIcon",
                    "mirrored": true
                }]
        }

        function test_mirroredInArabic(data) {
            if (data.mode === "reply")
                page.replyMessageId = "1"
            else if (data.mode === "edit")
                page.editMessageId = "1"
            else if (data.mode === "forward")
                page.quoteItem.forward = true
            const within = data.icon === "textButtonIcon" ? selection.forwardButton : page
            const icon = findChild(within, data.icon)
            verify(icon)
            // The bar grows to its content's height, again when the language changes its text.
            const settle = () => {
                if (data.icon === "quoteIcon")
                    tryVerify(() => page.quoteItem.height > 0 && page.quoteItem.height
                              === findChild(page.quoteItem, "quoteContent").implicitHeight)
            }
            settle()
            const english = pixelsOf(icon)
            Rig.setLanguage("ar")
            waitForRendering(host)
            settle()
            const arabic = pixelsOf(icon)
            Rig.setLanguage("en")
            // The icons are not symmetric: drawn as they are, their flip differs much.
            verify(difference(english, english, true) > 0.05, "a symmetric icon tells nothing")
            const asDrawn = difference(arabic, english, false)
            const flipped = difference(arabic, english, true)
            if (data.mirrored)
                verify(flipped < asDrawn / 4, "not mirrored: " + flipped + " against " + asDrawn)
            else
                verify(asDrawn < flipped / 4, "mirrored: " + asDrawn + " against " + flipped)
        }
    }
}
