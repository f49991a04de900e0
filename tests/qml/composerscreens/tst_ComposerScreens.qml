import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../composer"
import "../controlsscreens/Probe.js" as Probe

// The bottom of a chat page at the right pane's narrowest width (447): the empty composer, a
// text of three lines, the reply bar and the emoji window open over the list's lower right corner,
// in English and Arabic, dark and light. The send button stays clear of the text box and inside
// the window; Arabic text is set from the right and the emoji window is mirrored.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    property string mode: "empty"

    width: 447
    height: 560

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    ChatHarness {
        id: page

        anchors.fill: parent
        peer: annPeer
    }

    ScreenTest {
        id: screens

        name: "ComposerScreens"

        readonly property var composerLayout: ({
                                                   "apart": ["attachmentButton", "textBox",
                                                       "sendButton"],
                                                   "geometry": {
                                                       "sendButton": {
                                                           "width": 28,
                                                           "height": 28
                                                       }
                                                   }
                                               })

        function initTestCase() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann Example"
                                 }), Records.error)
            verify(Records.store("messages", {
                                     "messageId": 1,
                                     "remoteMessageId": 101,
                                     "time": 1001,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": Messenger.ownPkHash,
                                     "text": "Shall we meet at 10:30 tomorrow,\n   by the station?",
                                     "messageType": "text",
                                     "status": "sent",
                                     "incoming": true
                                 }), Records.error)
            verify(Records.store("messages", {
                                     "messageId": 2,
                                     "remoteMessageId": 102,
                                     "time": 1002,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": Messenger.ownPkHash,
                                     "text": screens.emojiText,
                                     "messageType": "text",
                                     "status": "sent",
                                     "incoming": true
                                 }), Records.error)
        }

        // Emoji with the presentation selector, which the interface font would draw as grey
        // text, in a message longer than the reply bar's line.
        readonly property string emojiText: "\u2600\uFE0F Shall we meet at the lake at 10:30 tomorrow, by the old "
                                            + "station with the clock? \u2764\uFE0F"

        function prepare(language, theme) {
            const arabic = language === "ar"
            page.replyMessageId = host.mode === "reply" ? "1" : host.mode === "replyEmoji" ? "2" : ""
            if (host.mode === "empty")
                page.footer.text = ""
            else if (host.mode === "lines")
                page.footer.text = arabic ? "مرحبا\nكيف حالك اليوم؟\nأراك غدا"
                                          : "Hello\nhow are you today?\nSee you tomorrow"
            else
                page.footer.text = arabic ? "نعم، أراك هناك \u2764\uFE0F" : "Yes, see you there \u2764\uFE0F"
            if (host.mode === "reply" || host.mode === "replyEmoji")
                tryVerify(() => page.quoteItem.height > 0 && page.quoteItem.height
                          === findChild(page.quoteItem, "quoteContent").implicitHeight)
            waitForRendering(page)
            if (arabic && host.mode !== "empty")
                compare(page.footer.textField.effectiveHorizontalAlignment, TextEdit.AlignRight)
            // Below the cap every line shows, in the taller Arabic font too.
            const field = page.footer.textField
            verify(field.contentHeight + field.topPadding <= findChild(page.footer,
                                                                         "textBox").height,
                   language + " " + host.mode)
        }

        function test_composer_data() {
            return [{
                    "tag": "empty"
                }, {
                    "tag": "lines"
                }, {
                    "tag": "reply"
                }]
        }
        function test_composer(data) {
            host.mode = data.tag
            shoot(data.tag, composerLayout)
            // The text box grows with the lines and the send button stays at its row's end.
            const box = findChild(page.footer, "textBox")
            const send = page.footer.sendButton
            verify(box.height >= 36)
            verify(send.mapToItem(host, 0, 0).x + send.width <= host.width)
        }

        // The reply bar's preview of a message with emoji: in colour, cut to its line with an
        // ellipsis.
        function test_replyWithEmoji() {
            host.mode = "replyEmoji"
            shoot("reply-emoji", (language, theme) => {
                      const preview = findChild(page.quoteItem, "quotePreview")
                      const where = language + "-" + theme + ": "
                      compare(preview.textFormat, Text.RichText)
                      verify(preview.text.indexOf("\u2026") >= 0, where + "not cut: " + preview.text)
                      verify(preview.lineCount === 1, where + preview.lineCount + " lines")
                      const at = preview.mapToItem(null, 0, 0)
                      verify(preview.contentWidth <= preview.width + 0.5, where + "wider than its box")
                      const coloured = Probe.colouredPixels(grabImage(host),
                                                            Qt.rect(at.x, at.y, preview.width, preview.height))
                      verify(coloured > 40, where + coloured + " coloured pixels")
                      return composerLayout
                  })
        }

        // The emoji window is a window of its own, saved as its own picture.
        function test_emojiSelector() {
            host.mode = "text"
            for (const language of ["en", "ar"]) {
                for (const theme of ["dark", "light"]) {
                    Rig.setLanguage(language)
                    applyTheme(theme)
                    prepare(language, theme)
                    AppSettings.emojiRecent = ["\u{1F44D}", "\u{1F600}", "\u{1F1E9}\u{1F1EA}"]
                    mouseClick(page.footer.emojiButton)
                    tryCompare(page.emojiLoader, "status", Loader.Ready)
                    const selector = page.emojiLoader.item
                    tryCompare(selector, "visible", true)
                    waitForRendering(selector.contentItem)
                    wait(200)
                    const path = Rig.saveScreenshot(selector, "ComposerScreens",
                                                    "emoji-" + language + "-" + theme)
                    verify(path !== "")
                    const search = findChild(selector.contentItem, "emojiSearchField")
                    const list = findChild(selector.contentItem, "emojiList")
                    // Mirrored right to left, as a window does not inherit the mirroring.
                    const grid = findChild(list, "emojiGrid")
                    verify(grid !== null)
                    compare(grid.LayoutMirroring.enabled, language === "ar")
                    const field = search.mapToItem(list, 0, 0)
                    verify(field.x >= 0 && field.x + search.width <= list.width)
                    const faults = LayoutCheck.check(selector, {})
                    verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                    selector.close()
                    tryCompare(page.emojiLoader, "active", false)
                }
            }
            Rig.setLanguage("en")
            applyTheme("dark")
        }
    }
}
