import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The placeholder's layout (what is empty takes no room, wrapping at the maximum width, the
// picture centred) and the split view's boundary: no room taken, a grab strip 4 each side.
TestHost {
    id: host

    Placeholder {
        id: placeholder

        x: 20
        y: 20
    }

    SplitView {
        id: split

        x: 0
        y: 300
        width: 800
        height: 300

        Rectangle {
            id: leftPane

            SplitView.preferredWidth: 300
            SplitView.minimumWidth: 100
            color: "transparent"

            MouseArea {
                anchors.fill: parent
                onPressed: host.record("leftPane", [])
            }
        }
        Rectangle {
            id: rightPane

            SplitView.fillWidth: true
            color: "transparent"

            MouseArea {
                anchors.fill: parent
                onPressed: host.record("rightPane", [])
            }
        }
    }

    Component {
        id: paneComponent

        Item {
            SplitView.preferredWidth: 100
        }
    }

    TestCase {
        name: "PlaceholderAndSplitView"
        when: windowShown

        property var image
        property var title
        property var description
        property var texts

        function initTestCase() {
            image = findChild(placeholder, "placeholderImage")
            title = findChild(placeholder, "placeholderLabel")
            description = findChild(placeholder, "placeholderDescription")
            texts = findChild(placeholder, "placeholderTexts")
        }
        // Columns and split views lay out when they are polished.
        function settle() {
            for (const item of [texts, placeholder, split])
                waitForItemPolished(item)
        }

        function init() {
            Rig.reset()
            placeholder.source = ""
            placeholder.label = ""
            placeholder.description = ""
            placeholder.spacing = 32
            placeholder.icon.sourceSize = Qt.size(-1, -1)
            leftPane.SplitView.preferredWidth = 300
            while (split.count > 2)
                split.takeItem(2).destroy()
            settle()
        }

        function test_titleOnly() {
            placeholder.label = "Choose who you would like to write to"
            settle()
            compare(placeholder.height, title.height)
            compare(title.y, 0)
            compare(placeholder.width, title.width)
            verify(title.width <= 309)
            compare(title.color, Theme.textSecondaryColor)
            compare(title.font.weight, Theme.boldTitle3Font.weight)
        }

        // A picture of 120 over a title whose natural width is below the maximum.
        function test_pictureOverTitle() {
            placeholder.icon.sourceSize = Qt.size(120, 120)
            placeholder.source = Qt.resolvedUrl("quadrants.svg")
            tryCompare(image, "implicitWidth", 120)
            placeholder.label = "Short"
            settle()
            const natural = title.implicitWidth
            verify(natural < 120)
            compare(placeholder.width, 120)
            compare(image.x, 0)
            // The texts stay at the block's left edge, centred on their own width.
            compare(texts.x, 0)
            compare(title.mapToItem(placeholder, 0, 0).y, 120 + 32)

            placeholder.label = "A title wider than its picture above"
            settle()
            verify(title.width > 120)
            compare(placeholder.width, title.width)
            fuzzyCompare(image.x, (title.width - 120) / 2, 1)
        }

        function test_wrapping() {
            placeholder.label = "You don't have any contacts yet, and this line is far too long to stand on one line"
            settle()
            compare(title.width, 309)
            verify(title.lineCount > 1)
            compare(placeholder.width, 309)
            placeholder.label = "W" + "w".repeat(60)
            settle()
            compare(title.width, 309)
            verify(title.lineCount > 1)
            verify(title.contentWidth <= 309)
        }

        function test_emptyPartsTakeNoRoom() {
            placeholder.label = "Title"
            placeholder.description = "Description"
            settle()
            compare(description.y, title.height + 12)
            placeholder.label = ""
            verify(!title.visible)
            settle()
            compare(description.y, 0)
            compare(placeholder.height, description.height)
            placeholder.spacing = 8
            placeholder.icon.sourceSize = Qt.size(32, 32)
            placeholder.source = Qt.resolvedUrl("quadrants.svg")
            tryCompare(image, "implicitHeight", 32)
            settle()
            compare(texts.y, 32 + 8)
            placeholder.description = ""
            settle()
            compare(placeholder.height, 32)
        }

        function test_handleGrabStrip_data() {
            return [
                        {"tag": "3 left", "offset": -3, "grabs": true},
                        {"tag": "3 right", "offset": 3, "grabs": true},
                        {"tag": "on the line", "offset": 0.5, "grabs": true},
                        {"tag": "5 left", "offset": -5, "grabs": false, "pane": "leftPane"},
                        {"tag": "5 right", "offset": 5, "grabs": false, "pane": "rightPane"}
                    ]
        }
        function test_handleGrabStrip(data) {
            compare(leftPane.width, 300)
            compare(rightPane.x, 300)
            const y = 150
            const x = 300 + data.offset
            mousePress(split, x, y)
            mouseMove(split, x + 40, y)
            mouseMove(split, x + 60, y)
            mouseRelease(split, x + 60, y)
            if (data.grabs) {
                compare(leftPane.width, 360)
                compare(Journal.count("host", "leftPane") + Journal.count("host", "rightPane"), 0)
            } else {
                compare(leftPane.width, 300)
                compare(Journal.count("host", data.pane), 1)
            }
        }

        // Right to left the first pane stands at the right, its boundary still grabbed.
        function test_mirrored() {
            Rig.setLanguage("ar")
            settle()
            compare(leftPane.x, 500)
            compare(rightPane.x, 0)
            mousePress(split, 503, 150)
            mouseMove(split, 463, 150)
            mouseMove(split, 443, 150)
            mouseRelease(split, 443, 150)
            settle()
            compare(leftPane.width, 360)
            Rig.setLanguage("en")
            settle()
            compare(leftPane.x, 0)
            compare(rightPane.x, 360)
            leftPane.SplitView.preferredWidth = 300
        }

        function test_handleTakesNoRoom() {
            compare(rightPane.x, leftPane.width)
            const line = findChild(split, "splitLine")
            compare(line.width, 1)
            compare(line.height, split.height)
            compare(line.mapToItem(split, 0, 0).x, 300)
            const before = [leftPane.x, leftPane.width, rightPane.x]
            split.addItem(paneComponent.createObject(null))
            settle()
            compare(split.count, 3)
            compare(leftPane.x, before[0])
            compare(leftPane.width, before[1])
            compare(rightPane.x, before[2])
            compare(rightPane.width + leftPane.width + 100, 800)
        }
    }
}
