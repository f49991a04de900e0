import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The module's label shows its text as typed, markup included, in the theme's primary text
// colour; the placeholder stub shows its note translated.
TestHost {
    id: host

    Label {
        id: label
        font: Theme.regularBodyFont
    }
    // What a Qt Quick text with its own default makes of the same text.
    Text {
        id: autoText
        font: Theme.regularBodyFont
    }
    TextMetrics {
        id: metrics
        font: Theme.regularBodyFont
    }
    Label {
        id: coloured
        color: "#FF6161"
        text: "Set"
    }
    Item {
        id: mirroredRow

        y: 200
        width: 300
        height: 40
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Label {
            id: mirroredLabel

            width: 300
        }
    }
    Label {
        id: wideLabel

        y: 260
        width: 300
    }
    Stub {
        id: stub
        y: 100
        width: 300
        height: 80
    }

    TestCase {
        name: "Label"
        when: windowShown

        function init() {
            Rig.reset()
        }

        function cleanup() {
            Theme.changeTheme("dark")
        }

        function test_markupShowsAsTyped_data() {
            return [{
                    "tag": "bold",
                    "text": "<b>x</b>"
                }, {
                    "tag": "picture",
                    "text": "<img src=\"qrc:/images/icon/24/line/close.svg\" width=\"200\" height=\"200\">"
                }, {
                    "tag": "line break",
                    "text": "a<br>b"
                }, {
                    "tag": "link",
                    "text": "<a href=\"https://example.org\">here</a>"
                }]
        }

        // The label is as wide as the whole text, tags included, on one line; a text that would
        // take the markup is not, so the measure tells the two apart.
        function test_markupShowsAsTyped(data) {
            label.text = data.text
            autoText.text = data.text
            metrics.text = data.text
            compare(label.textFormat, Text.PlainText)
            fuzzyCompare(label.implicitWidth, metrics.advanceWidth, 1)
            compare(label.lineCount, 1)
            fuzzyCompare(label.implicitHeight, metrics.height, 1)
            verify(Math.abs(autoText.implicitWidth - metrics.advanceWidth) > 1
                   || Math.abs(autoText.implicitHeight - metrics.height) > 1)
        }

        function test_colourFollowsTheTheme_data() {
            return [{
                    "tag": "light",
                    "colour": "#000000"
                }, {
                    "tag": "dark",
                    "colour": "#f1f2f5"
                }]
        }

        function test_colourFollowsTheTheme(data) {
            Theme.changeTheme(data.tag === "dark" ? "light" : "dark")
            Theme.changeTheme(data.tag)
            compare(String(label.color), data.colour)
            compare(String(coloured.color), "#ff6161")
        }

        // The text stands where the layout begins, whatever its script: at the right when
        // mirrored, at the left when not.
        function test_alignedWithTheLayout_data() {
            return [{
                    "tag": "latin mirrored",
                    "label": mirroredLabel,
                    "text": "Ann",
                    "alignment": Text.AlignRight
                }, {
                    "tag": "arabic mirrored",
                    "label": mirroredLabel,
                    "text": "\u0623\u062D\u0645\u062F",
                    "alignment": Text.AlignRight
                }, {
                    "tag": "latin",
                    "label": wideLabel,
                    "text": "Ann",
                    "alignment": Text.AlignLeft
                }, {
                    "tag": "arabic",
                    "label": wideLabel,
                    "text": "\u0623\u062D\u0645\u062F",
                    "alignment": Text.AlignLeft
                }]
        }

        function test_alignedWithTheLayout(data) {
            data.label.text = data.text
            compare(data.label.effectiveHorizontalAlignment, data.alignment)
        }

        function test_stub_data() {
            return [{
                    "tag": "en",
                    "text": "To be implemented"
                }, {
                    "tag": "ru",
                    "text": "Ещё не сделано"
                }]
        }

        function test_stub(data) {
            Rig.setLanguage(data.tag)
            const note = findChild(stub, "stubNote")
            compare(String(stub.color), "#808080")
            compare(String(note.color), "#0000ff")
            compare(note.text, data.text)
            const centre = note.mapToItem(stub, note.width / 2, note.height / 2)
            fuzzyCompare(centre.x, stub.width / 2, 1)
            fuzzyCompare(centre.y, stub.height / 2, 1)
            verify(!findChild(stub, "stubName").visible, "no name, no line for it")
        }
    }
}
