import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The Markdown label of a message: the blocks of the real parser (text and quotes with one bar
// per level), a peer's markup shown as typed, the search text marked in place, and what a click
// on a link opens: http and https addresses go to the system's handler, a contact link starts
// adding the contact in the program, every other scheme is ignored; the check of a link keeps
// the label busy, and its answer is dropped when the label is gone. A link whose text shows
// another address asks first, and the pointer resting on a link shows where it leads.
TestHost {
    id: host

    width: 700
    height: 500

    readonly property string contactLink: "https://vorlane.app/c/AbCdEf012345"

    Component {
        id: labelComponent

        MarkdownLabel {
            width: 600
            maxWidth: 560
        }
    }

    TestCase {
        name: "MarkdownLabel"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.contacts.contactLinks = [host.contactLink]
            Messenger.contacts.holdLinkChecks = false
        }

        function make(text) {
            const label = createTemporaryObject(labelComponent, host, {
                                                    "text": text
                                                })
            verify(label)
            return label
        }

        function blocks(label, name) {
            const found = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === name)
                        found.push(child)
                    walk(child)
                }
            }
            walk(label)
            return found
        }

        function plain(block) {
            return block.getText(0, block.length)
        }

        function test_blocksFromTheParser() {
            const label = make("**bold** and `code`\n> quoted\n>> deeper\nafter")
            const parsed = MarkdownParser.parse(label.text, String(label.linkColor))
            const quotes = blocks(label, "markdownQuoteBlock")
            const texts = blocks(label, "markdownTextBlock")
            compare(quotes.length + texts.length, parsed.length)
            compare(quotes.length, 2)
            compare(quotes[0].nestingLevel, 1)
            compare(quotes[1].nestingLevel, 2)
            compare(blocks(quotes[1], "quoteBar").length, 2)
            compare(blocks(quotes[0], "quoteBar").length, 1)
            verify(plain(texts[0]).indexOf("code") >= 0)
            compare(texts[0].sourceText, parsed[0].text)
            // Stacked in order, one under the other.
            let bottom = 0
            for (const block of texts.concat(quotes).sort((a, b) => a.parent.y - b.parent.y)) {
                verify(block.parent.y >= bottom)
                bottom = block.parent.y + block.parent.height
            }
            compare(label.implicitHeight, bottom)
        }

        function test_codeBackgroundFromTheTheme() {
            const label = make("run `make check` now")
            const block = blocks(label, "markdownTextBlock")[0]
            const hex = String(Theme.surfaceLowerColor).replace("#", "")
            verify(block.sourceText.toLowerCase().indexOf(hex.toLowerCase()) >= 0, block.sourceText)
            verify(block.sourceText.indexOf("#ff000000") < 0)
        }

        function test_peerMarkupIsShownAsTyped() {
            const label = make("<b>not bold</b> <img src=x onerror=alert(1)> <a href=\"file:///\">x</a>")
            const block = blocks(label, "markdownTextBlock")[0]
            compare(plain(block), "<b>not bold</b> <img src=x onerror=alert(1)> <a href=\"file:///\">x</a>")
            compare(block.linkAt(30, block.height / 2), "")
        }

        function test_wrapsAtItsMaximum() {
            const label = make("word ".repeat(200))
            const block = blocks(label, "markdownTextBlock")[0]
            compare(block.width, 560)
            verify(block.lineCount > 3)
            label.maxWidth = 300
            compare(block.width, 300)
        }

        function test_searchTextIsMarkedInPlace() {
            const label = make("a lantern in the dark\n> another lantern")
            const before = blocks(label, "markdownTextBlock")[0]
            const plainBefore = before.sourceText
            label.highlightedText = "lantern"
            const after = blocks(label, "markdownTextBlock")[0]
            compare(after, before, "the block stays")
            verify(after.sourceText !== plainBefore)
            compare(plain(after), "a lantern in the dark")
            label.highlightedText = ""
            compare(after.sourceText, plainBefore)
        }

        // Each link as a block's anchor, clicked: what the system's handler got, and whether the
        // program added a contact.
        function test_links_data() {
            return [{
                    "tag": "https",
                    "link": "https://example.org/a?b=c",
                    "opened": ["https://example.org/a?b=c"]
                }, {
                    "tag": "http",
                    "link": "http://example.org",
                    "opened": ["http://example.org"]
                }, {
                    "tag": "mailto",
                    "link": "mailto:ann@example.org",
                    "opened": []
                }, {
                    "tag": "schemeless",
                    "link": "example.org/page",
                    "opened": ["https://example.org/page"]
                }, {
                    "tag": "file",
                    "link": "file:///etc/passwd",
                    "opened": []
                }, {
                    "tag": "smb",
                    "link": "smb://server/share",
                    "opened": []
                }, {
                    "tag": "javascript",
                    "link": "javascript:alert(1)",
                    "opened": []
                }, {
                    "tag": "ftp",
                    "link": "ftp://example.org/file",
                    "opened": []
                }, {
                    "tag": "contact link",
                    "link": host.contactLink,
                    "opened": [],
                    "contact": host.contactLink
                }]
        }

        function test_links(data) {
            const label = make("x")
            const block = blocks(label, "markdownTextBlock")[0]
            block.sourceText = "<a href=\"" + data.link + "\">the link text here</a>"
            mouseClick(block, 20, block.height / 2)
            compare(Journal.last("contacts", "checkLink").arguments, [data.link])
            compare(Rig.openedUrls, data.opened)
            if (data.contact)
                compare(Journal.last("host", "addContact").arguments, [data.contact])
            else
                compare(Journal.count("host", "addContact"), 0)
            verify(!label.linkBusy)
        }

        function test_parsedLinkIsClicked() {
            const label = make("see https://example.org/docs")
            const block = blocks(label, "markdownTextBlock")[0]
            verify(block.sourceText.indexOf("href") >= 0)
            const x = block.positionToRectangle(12).x
            mouseClick(block, x + 2, block.height / 2)
            compare(Rig.openedUrls, ["https://example.org/docs"])
        }

        // Parsed messages, their link clicked where it is drawn: one whose text is another
        // address than its target asks, showing the target, and opens only on yes.
        function test_linkTextShowingAnotherAddress_data() {
            return [{
                    "tag": "another host",
                    "text": "[https://mybank.com](https://evil.com/login)",
                    "asks": "https://evil.com/login"
                }, {
                    "tag": "another host, no scheme shown",
                    "text": "[mybank.com](evil.com)",
                    "asks": "https://evil.com"
                }, {
                    "tag": "words",
                    "text": "[our docs](https://example.org/docs)",
                    "asks": ""
                }, {
                    "tag": "the same address",
                    "text": "[example.org/docs](https://example.org/docs)",
                    "asks": ""
                }, {
                    "tag": "a bare address",
                    "text": "https://example.org/docs",
                    "asks": ""
                }]
        }

        function test_linkTextShowingAnotherAddress(data) {
            const label = make(data.text)
            const block = blocks(label, "markdownTextBlock")[0]
            mouseClick(block, block.positionToRectangle(2).x, block.height / 2)
            if (data.asks === "") {
                compare(Journal.count("host", "showConfirmationDialogMessage"), 0)
                compare(Rig.openedUrls.length, 1)
                return
            }
            compare(Rig.openedUrls, [])
            compare(Journal.count("contacts", "checkLink"), 0)
            const asked = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(asked[0], "Open this link?")
            verify(asked[1].indexOf(data.asks) >= 0, asked[1])
            compare(asked[2], "Open")
            asked[5]()
            compare(Rig.openedUrls, [data.asks])
        }

        // Resting on a link shows its target in a tip, as plain text; leaving it hides the tip.
        function test_targetShownOnHover() {
            const label = make("[https://mybank.com](https://evil.com/<b>login</b>)")
            const block = blocks(label, "markdownTextBlock")[0]
            const x = block.positionToRectangle(2).x
            mouseMove(block, x, block.height / 2)
            compare(block.pointedLink, block.linkAt(x, block.height / 2))
            let tip = null
            tryVerify(() => {
                          tip = findChild(block, "linkTargetTip")
                          return tip !== null && tip.opened
                      })
            compare(tip.contentItem.textFormat, Text.PlainText)
            verify(tip.contentItem.text.startsWith("https://evil.com/"), tip.contentItem.text)
            mouseMove(block, block.width + 20, block.height + 20)
            tryVerify(() => findChild(block, "linkTargetTip") === null)
        }

        function test_clickOutsideALinkOpensNothing() {
            const label = make("plain words only")
            const block = blocks(label, "markdownTextBlock")[0]
            mouseClick(block, 10, block.height / 2)
            compare(Journal.count("contacts", "checkLink"), 0)
        }

        function test_busyWhileTheCheckRuns() {
            Messenger.contacts.holdLinkChecks = true
            const label = make("x")
            const block = blocks(label, "markdownTextBlock")[0]
            block.sourceText = "<a href=\"https://example.org\">the link text here</a>"
            mouseClick(block, 20, block.height / 2)
            verify(label.linkBusy)
            verify(block.linkBusy)
            mouseClick(block, 20, block.height / 2)
            compare(Journal.count("contacts", "checkLink"), 1, "a click meanwhile is ignored")
            compare(Rig.openedUrls, [])
            Messenger.contacts.answerLinkChecks()
            verify(!label.linkBusy)
            compare(Rig.openedUrls, ["https://example.org"])
        }

        function test_answerDroppedWithTheRow() {
            Messenger.contacts.holdLinkChecks = true
            const label = make("x")
            const block = blocks(label, "markdownTextBlock")[0]
            block.sourceText = "<a href=\"" + host.contactLink + "\">the link text here</a>"
            mouseClick(block, 20, block.height / 2)
            verify(label.linkBusy)
            label.destroy()
            wait(0)
            Messenger.contacts.answerLinkChecks()
            compare(Journal.count("host", "addContact"), 0)
            compare(Rig.openedUrls, [])
        }

        function test_selection() {
            const label = make("select these words please")
            const block = blocks(label, "markdownTextBlock")[0]
            mouseDoubleClickSequence(block, 5, block.height / 2)
            compare(label.selectedText, "select")
            mousePress(block, 5, block.height / 2)
            mouseMove(block, block.width - 2, block.height / 2)
            mouseRelease(block, block.width - 2, block.height / 2)
            verify(label.selectedText.length > 15, label.selectedText)
            compare(Journal.count("contacts", "checkLink"), 0)
        }
    }
}
