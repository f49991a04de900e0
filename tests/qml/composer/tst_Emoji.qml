import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../controlsscreens/Probe.js" as Probe

// The emoji window and the emoji text items: picks go to the field and to the recent list
// (moved to the front, no copies, at most 32), skin-tone variants, the search header, closing by
// Escape and by a second toggle with the focus back on the field; large emoji in message texts,
// emoji drawn in colour wherever text is typed or shown, and a label that escapes its text and
// keeps all of it.
TestHost {
    id: host

    width: 600
    height: 500

    ChatHarness {
        id: page

        anchors.fill: parent
    }

    Component {
        id: selectorComponent

        EmojiSelector {}
    }

    Component {
        id: textEditComponent

        EmojiTextEdit {}
    }

    Component {
        id: textComponent

        EmojiText {
            width: 228
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 4
            emojiSize: 14
        }
    }

    SignalSpy {
        id: picks

        signalName: "emojiSelected"
    }

    TestCase {
        name: "Emoji"
        when: windowShown

        function init() {
            Rig.reset()
            AppSettings.emojiRecent = []
            page.footer.textField.clear()
            picks.clear()
        }

        function cleanup() {
            if (page.emojiLoader.active) {
                page.emojiLoader.toggleEmojiSelector(0, 0)
                tryCompare(page.emojiLoader, "active", false)
            }
        }

        function openSelector() {
            page.footer.textField.forceActiveFocus()
            mouseClick(page.footer.emojiButton)
            tryCompare(page.emojiLoader, "status", Loader.Ready)
            const selector = page.emojiLoader.item
            tryCompare(selector, "visible", true)
            verify(page.footer.emojiButton.highlighted)
            return selector
        }

        function test_picksGoToTheFieldAndTheRecentList() {
            page.footer.text = "hi"
            page.footer.textField.cursorPosition = 0
            const selector = openSelector()
            // Its bottom right corner stands 16 left of and 8 above the list's bottom right.
            const corner = page.listArea.mapToGlobal(page.listArea.width - 16,
                                                     page.listArea.height - 8)
            compare(selector.x + selector.width, corner.x)
            compare(selector.y + selector.height, corner.y)
            selector.pick("\u{1F600}")
            selector.pick("\u{1F44D}")
            compare(page.footer.text, "hi\u{1F600}\u{1F44D}")
            compare(page.footer.textField.cursorPosition, page.footer.textField.length)
            compare(AppSettings.emojiRecent, ["\u{1F44D}", "\u{1F600}"])
            selector.pick("\u{1F600}")
            compare(AppSettings.emojiRecent, ["\u{1F600}", "\u{1F44D}"])
            selector.pick("\u{1F600}")
            compare(AppSettings.emojiRecent, ["\u{1F600}", "\u{1F44D}"])
            verify(selector.visible, "a pick does not close the window")
        }

        function test_recentListKeepsTheLatest32() {
            const selector = createTemporaryObject(selectorComponent, host)
            for (let i = 0; i < 33; ++i)
                selector.updateRecentEmoji(String.fromCodePoint(0x1F600 + i))
            compare(AppSettings.emojiRecent.length, 32)
            compare(AppSettings.emojiRecent[0], String.fromCodePoint(0x1F600 + 32))
            compare(AppSettings.emojiRecent[31], String.fromCodePoint(0x1F600 + 1))
        }

        function test_headerShowsRecentOrSearchResults() {
            const selector = openSelector()
            const list = findChild(selector.contentItem, "emojiList")
            tryVerify(() => list.count === 10 && list.itemAtIndex(0) !== null)
            let header = list.itemAtIndex(0)
            verify(!header.visible, "no recent emoji: the header shows only the field")
            AppSettings.emojiRecent = ["\u{1F600}"]
            verify(header.visible)
            compare(header.categoryName, "Recent")
            compare(list.itemAtIndex(1).categoryName, "Smileys & Emotion")
            const field = findChild(list, "emojiSearchField")
            field.text = "zzzz-no-such-name"
            tryCompare(list, "count", 1)
            tryVerify(() => list.itemAtIndex(0) !== null)
            header = list.itemAtIndex(0)
            verify(header.visible)
            compare(header.categoryName, "Search results")
            compare(header.emoji.length, 0)
            field.text = "thumbs"
            tryVerify(() => list.itemAtIndex(0).emoji.length > 0)
            field.text = ""
            tryCompare(list, "count", 10)
        }

        // The header's and the categories' titles are written in the interface language, and
        // follow a switch of it while the window is open.
        function test_titlesInTheLanguage_data() {
            return [{
                    "tag": "en",
                    "recent": "Recent",
                    "smileys": "Smileys & Emotion"
                }, {
                    "tag": "ru",
                    "recent": "Недавние",
                    "smileys": "Смайлики и эмоции"
                }, {
                    "tag": "ar",
                    "recent": "المستخدمة مؤخرًا",
                    "smileys": "الوجوه والمشاعر"
                }]
        }

        function test_titlesInTheLanguage(data) {
            AppSettings.emojiRecent = ["\u{1F600}"]
            const selector = openSelector()
            const list = findChild(selector.contentItem, "emojiList")
            tryVerify(() => list.count === 10 && list.itemAtIndex(1) !== null)
            const titles = () => [findChild(list.itemAtIndex(0), "categoryTitle").text,
                                  findChild(list.itemAtIndex(1), "categoryTitle").text]
            Rig.setLanguage(data.tag)
            const shown = titles()
            Rig.setLanguage("en")
            compare(shown, [data.recent, data.smileys])
            compare(titles(), ["Recent", "Smileys & Emotion"])
        }

        function test_skinTonesOfThumbsUp() {
            const model = createTemporaryObject(emojiModelComponent, host)
            let thumbs = null
            for (let row = 1; row < model.rowCount() && !thumbs; ++row)
                thumbs = Array.from(Rig.modelData(model, row, "emoji")).find(
                            item => item.glyph === "\u{1F44D}") ?? null
            verify(thumbs !== null)
            compare(thumbs.modifiers.length, 5)
            const third = EmojiMarkup.glyphOf(thumbs.modifiers[2])
            compare(third, "\u{1F44D}\u{1F3FD}")
            const selector = openSelector()
            selector.pick(third)
            compare(page.footer.text, "\u{1F44D}\u{1F3FD}")
            compare(AppSettings.emojiRecent, ["\u{1F44D}\u{1F3FD}"])
        }

        function test_closingAndASecondToggle() {
            let selector = openSelector()
            selector.close()
            tryCompare(page.emojiLoader, "active", false)
            tryVerify(() => page.footer.textField.activeFocus)
            verify(!page.footer.emojiButton.highlighted)
            selector = openSelector()
            mouseClick(page.footer.emojiButton)
            tryCompare(page.emojiLoader, "active", false)
        }

        function test_bigEmoji_data() {
            const smile = "\u{1F600}"
            return [1, 2, 3, 4, 5, 6].map(n => ({
                                                  "tag": n + " emoji",
                                                  "text": smile.repeat(n),
                                                  "size": [88, 56, 36, 28, 22, 14][n - 1]
                                              })).concat([{
                                                              "tag": "ellipsis",
                                                              "text": "\u2026",
                                                              "size": 14
                                                          }, {
                                                              "tag": "emoji and a space",
                                                              "text": smile + " ",
                                                              "size": 14
                                                          }])
        }
        function test_bigEmoji(data) {
            const edit = createTemporaryObject(textEditComponent, host, {
                                                   "sourceText": data.text
                                               })
            compare(edit.pxSize(), data.size)
            compare(edit.getText(0, edit.length), data.text)
            if (data.size !== 14)
                verify(edit.text.indexOf("font-size:" + data.size + "px") >= 0)
        }

        // The pixels of the item as the window shows it whose colour is no grey.
        function colouredPixels(item) {
            waitForRendering(item)
            const r = item.mapToItem(host, 0, 0)
            return Probe.colouredPixels(grabImage(host), Qt.rect(r.x, r.y, item.width, item.height))
        }

        // Emoji whose code point the interface font draws as a text glyph ("❤", "☀") are drawn
        // from the colour font once a presentation selector follows, wherever text is written
        // or shown; without the selector they stay text.
        function test_emojiInColour_data() {
            const rows = []
            for (const text of [{
                                    "name": "heart",
                                    "glyph": "\u2764\uFE0F",
                                    "colour": true
                                }, {
                                    "name": "sun",
                                    "glyph": "\u2600\uFE0F",
                                    "colour": true
                                }, {
                                    "name": "heart without selector",
                                    "glyph": "\u2764",
                                    "colour": false
                                }])
                for (const place of ["composer", "message", "emoji-only message", "label"])
                    rows.push({
                                  "tag": place + ", " + text.name,
                                  "place": place,
                                  "glyph": text.glyph,
                                  "colour": text.colour
                              })
            return rows
        }

        function test_emojiInColour(data) {
            const text = data.place === "emoji-only message" ? data.glyph : "I " + data.glyph + " it"
            let item = null
            if (data.place === "composer") {
                page.footer.text = text
                item = page.footer.textField
            } else if (data.place === "label") {
                item = createTemporaryObject(textComponent, host, {
                                                 "sourceText": text
                                             })
            } else {
                item = createTemporaryObject(textEditComponent, host, {
                                                 "sourceText": text
                                             })
            }
            compare(colouredPixels(item) > 20, data.colour, text)
        }

        // The emoji window names the colour font itself.
        function test_selectorInColour() {
            AppSettings.emojiRecent = ["\u2764\uFE0F"]
            const selector = openSelector()
            const list = findChild(selector.contentItem, "emojiList")
            tryVerify(() => list.itemAtIndex(0) !== null && list.itemAtIndex(0).visible)
            waitForRendering(list)
            const grid = findChild(list.itemAtIndex(0), "emojiGrid")
            const r = grid.mapToItem(list, 0, 0)
            const image = grabImage(list)
            // The grid's first cell, the heart.
            let red = 0
            for (let y = r.y; y < r.y + grid.height; ++y)
                for (let x = r.x; x < r.x + grid.height; ++x) {
                    const c = image.pixel(x, y)
                    red += c.r > 0.6 && c.g < 0.3 && c.b < 0.3 ? 1 : 0
                }
            verify(red > 20, red)
        }

        function test_labelKeepsAndEscapesItsText() {
            const label = createTemporaryObject(textComponent, host, {
                                                    "sourceText": "10:30> <b>not bold</b> \u2026 \u{1F600}"
                                                })
            compare(label.text.indexOf("<b>"), -1)
            verify(label.text.indexOf("10:30&gt;") >= 0)
            verify(label.text.indexOf("<span style=\"font-family:'Noto Color Emoji';font-size:14px;\">\u{1F600}</span>") >= 0)
            // A long text with emoji is cut to the label's four lines in C++: rich text elides
            // nothing itself.
            const longLabel = createTemporaryObject(textComponent, host, {
                                                   "sourceText": "\u2764\uFE0F " + "word ".repeat(400)
                                               })
            verify(longLabel.text.length < 400 * 5)
            verify(longLabel.text.endsWith("\u2026</span>"), longLabel.text.slice(-40))
            verify(longLabel.lineCount <= 4, longLabel.lineCount)
            // Without emoji the label shows plain text and elides it itself.
            const plainLabel = createTemporaryObject(textComponent, host, {
                                                    "sourceText": "word ".repeat(400)
                                                })
            compare(plainLabel.textFormat, Text.PlainText)
            verify(plainLabel.truncated)
            compare(plainLabel.lineCount, 4)
        }
    }

    Component {
        id: emojiModelComponent

        EmojiSortFilterProxyModel {
            sourceModel: EmojiModel {}
        }
    }
}
