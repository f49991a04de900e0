import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The plain list row, the round press area and the upright separators.
TestHost {
    id: host

    ItemDelegate {
        id: row

        x: 0
        y: 0
        text: "Row"
    }
    RoundMouseArea {
        id: round

        x: 100
        y: 200
        width: 112
        height: 112
    }
    RoundMouseArea {
        id: wide

        x: 300
        y: 200
        width: 100
        height: 40
    }
    Item {
        id: holder

        x: 0
        y: 400
        width: 50
        height: 70

        VerticalLine {
            id: line
        }
        VerticalBreak {
            id: lonelyBreak
        }
    }
    RowLayout {
        x: 100
        y: 400
        height: 60

        VerticalBreak {
            id: laidBreak
        }
        VerticalLine {
            id: laidLine
        }
    }
    MouseArea {
        id: below

        x: 100
        y: 200
        width: 112
        height: 112
        z: -1
    }

    SignalSpy {
        id: presses

        target: round
        signalName: "clicked"
    }
    SignalSpy {
        id: widePresses

        target: wide
        signalName: "clicked"
    }
    SignalSpy {
        id: belowPresses

        target: below
        signalName: "pressed"
    }

    TestCase {
        name: "Rows"
        when: windowShown

        function init() {
            presses.clear()
            widePresses.clear()
            belowPresses.clear()
        }

        function test_rowSizeAndLook() {
            compare(row.width, 515)
            compare(row.height, 50)
            compare(row.contentItem.color, Theme.textPrimaryColor)
            compare(row.contentItem.alignment & Qt.AlignHorizontal_Mask, Qt.AlignLeft)
            verify(!row.background.visible)
            row.highlighted = true
            verify(row.background.visible)
            compare(row.background.color, Qt.rgba(0, 0, 0, 0))
            row.highlighted = false
            // Content larger than the default size widens the row.
            row.leftPadding = 16
            row.rightPadding = 16
            row.text = "A row with a text far wider than the default width of any list row, which it must not clip at all"
            tryVerify(() => row.width > 515)
            compare(row.implicitWidth, row.contentItem.implicitWidth + 32)
            row.text = "Row"
            row.leftPadding = 0
            row.rightPadding = 0
        }

        function test_roundPresses_data() {
            return [{
                    "tag": "centre",
                    "x": 56,
                    "y": 56,
                    "inside": true
                }, {
                    "tag": "corner",
                    "x": 5,
                    "y": 5,
                    "inside": false
                }, {
                    "tag": "near the rim, inside",
                    "x": 56,
                    "y": 1,
                    "inside": true
                }, {
                    "tag": "on the rim",
                    "x": 56,
                    "y": 0,
                    "inside": false
                }]
        }

        function test_roundPresses(data) {
            mousePress(round, data.x, data.y)
            compare(presses.count, data.inside ? 1 : 0)
            if (data.inside)
                compare(presses.signalArguments[0][0], Qt.point(100 + data.x, 200 + data.y))
            mouseRelease(round, data.x, data.y)
            compare(presses.count, data.inside ? 1 : 0, "nothing on release")
            compare(belowPresses.count, 0, "the press is taken either way")
        }

        // A wide area tests the circle of its width, centred half a width down.
        function test_wideArea() {
            mousePress(wide, 50, 39)
            compare(widePresses.count, 1)
            mouseRelease(wide, 50, 39)
            mousePress(wide, 2, 20)
            compare(widePresses.count, 1)
            mouseRelease(wide, 2, 20)
        }

        function test_separators() {
            compare(line.width, 1)
            compare(line.height, 70)
            compare(line.opacity, 0.4)
            compare(line.color, Theme.surfaceStrokeColor)
            holder.height = 90
            compare(line.height, 90)
            compare(lonelyBreak.width, 0)
            compare(lonelyBreak.height, 0)
            compare(laidBreak.width, 1)
            compare(laidBreak.height, 60)
            compare(laidBreak.opacity, 1)
            compare(laidLine.height, 60)
            compare(laidLine.width, 1)
        }
    }
}
