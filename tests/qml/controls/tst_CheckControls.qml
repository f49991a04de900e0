import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The check box and the check row as a user meets them: clicks and Space, the look of each
// state, the rounded group and the place of the mark.
TestHost {
    id: host

    // A one-of-many choice as the settings screens build it: each row's checked is bound to
    // whether its value is the current one, and a click makes it current.
    property int interval: 5

    Column {
        x: 20
        y: 20
        width: 300

        CheckBox {
            id: box

            implicitHeight: 24
            text: "Delete for everyone"
        }
        CheckBox {
            id: emptyBox

            implicitHeight: 24
        }
        Item {
            width: 1
            height: 20
        }
        Repeater {
            id: group

            model: [1, 5, 15]

            CheckDelegate {
                required property int modelData
                required property int index

                width: 300
                isFirst: index === 0
                isLast: index === 2
                text: modelData + " min"
                checked: host.interval === modelData
                onClicked: host.interval = modelData
            }
        }
        CheckDelegate {
            id: single

            width: 300
            isFirst: true
            isLast: true
            text: "English"
            subtext: "English"
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    TestCase {
        name: "CheckControls"
        when: windowShown

        function init() {
            box.checked = false
            box.enabled = true
            box.LayoutMirroring.enabled = false
            box.LayoutMirroring.childrenInherit = true
            host.interval = 5
            for (let i = 0; i < 3; ++i)
                group.itemAt(i).enabled = true
            single.text = "English"
            single.subtext = "English"
            single.checked = false
            single.LayoutMirroring.enabled = false
            single.LayoutMirroring.childrenInherit = true
            clicks.clear()
            clicks.target = null
        }

        function indicator(control) {
            return control.indicator
        }

        function test_checkBoxToggles_data() {
            return [{
                    "tag": "click",
                    "how": "click",
                    "enabled": true,
                    "checked": true
                }, {
                    "tag": "Space",
                    "how": "space",
                    "enabled": true,
                    "checked": true
                }, {
                    "tag": "click on a disabled box",
                    "how": "click",
                    "enabled": false,
                    "checked": false
                }]
        }
        function test_checkBoxToggles(data) {
            clicks.target = box
            box.enabled = data.enabled
            if (data.how === "click") {
                mouseClick(box, 10, box.height / 2)
            } else {
                box.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
            compare(box.checked, data.checked)
            compare(clicks.count, data.checked ? 1 : 0)
            if (!data.enabled)
                return
            // And back.
            mouseClick(box, 10, box.height / 2)
            compare(box.checked, false)
        }

        function test_checkBoxLook() {
            const square = indicator(box)
            const mark = findChild(box, "checkMark")
            compare(square.color, Theme.surfaceBgAlertsColor)
            compare(square.border.width, 2)
            compare(square.border.color, Theme.textSecondaryColor)
            verify(!mark.visible)
            box.checked = true
            compare(square.color, Theme.surfaceAccentColor)
            compare(square.border.width, 0)
            verify(mark.visible)
            compare(mark.color, Theme.surfaceBgColor)
            // The icon keeps its own 24 x 24, centred over the 20 x 20 box.
            compare(mark.width, 24)
            compare(mark.x, -2)
            compare(square.width, 20)
            compare(square.radius, 4)
        }

        function test_checkBoxGeometry() {
            // Box, spacing, and the label's padding of box and spacing again.
            compare(emptyBox.width, 68)
            const textWidth = box.contentItem.contentWidth
            verify(textWidth > 0)
            compare(box.width, 68 + textWidth)
            compare(indicator(box).x, 0)
            compare(indicator(box).y, 2)
            compare(box.contentItem.leftPadding, 34)
            // Mirrored, the box leads at the right and the text keeps clear of it.
            box.LayoutMirroring.enabled = true
            compare(indicator(box).x, box.width - 20)
            compare(box.contentItem.leftPadding, 0)
            compare(box.contentItem.rightPadding, 34)
        }

        function test_rowClickReportsAndScreenMovesMark_data() {
            return [{
                    "tag": "click",
                    "how": "click"
                }, {
                    "tag": "Space",
                    "how": "space"
                }]
        }
        function test_rowClickReportsAndScreenMovesMark(data) {
            const first = group.itemAt(0)
            const middle = group.itemAt(1)
            clicks.target = first
            verify(middle.checked && !first.checked)
            verify(middle.indicator.visible && !first.indicator.visible)
            if (data.how === "click") {
                mouseClick(first)
            } else {
                first.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
            compare(clicks.count, 1)
            compare(host.interval, 1)
            verify(first.checked && !middle.checked)
            verify(first.indicator.visible && !middle.indicator.visible)
        }

        function test_rowIsNotCheckable() {
            clicks.target = single
            mouseClick(single)
            compare(clicks.count, 1)
            compare(single.checked, false)
        }

        function test_disabledRowIgnoresClick() {
            const first = group.itemAt(0)
            first.enabled = false
            clicks.target = first
            mouseClick(first)
            compare(clicks.count, 0)
            compare(host.interval, 5)
        }

        function test_tabWalksTheRowsInOrder() {
            const rows = [group.itemAt(0), group.itemAt(1), group.itemAt(2), single]
            group.itemAt(1).enabled = false
            rows[0].forceActiveFocus(Qt.TabFocusReason)
            verify(rows[0].activeFocus)
            keyClick(Qt.Key_Tab)
            verify(rows[2].activeFocus, "a disabled row is passed over")
            // The focused row is lit, the others not.
            compare(findChild(rows[2], "rowFill").color, Theme.surfaceActionStatusHoverColor)
            compare(findChild(rows[0], "rowFill").color, Theme.surfaceLower1Color)
            keyClick(Qt.Key_Tab)
            verify(rows[3].activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(rows[2].activeFocus)
            keyClick(Qt.Key_Space)
            compare(host.interval, 15)
        }

        function test_rowHeightAndLines() {
            const row = group.itemAt(0)
            // The mark's 24 and the paddings, checked or not.
            compare(row.height, 48)
            row.clicked()
            compare(row.height, 48)
            const subtext = findChild(single, "rowSubtext")
            verify(subtext.visible)
            const twoLines = single.implicitHeight
            single.subtext = ""
            verify(!subtext.visible)
            compare(single.height, 48)
            verify(twoLines > 48)
            compare(findChild(single, "rowText").color, Theme.textPrimaryColor)
            compare(subtext.color, Theme.textSecondaryColor)
        }

        function test_markPlace_data() {
            return [{
                    "tag": "trailing",
                    "text": "English",
                    "mirrored": false,
                    "x": 300 - 24 - 16
                }, {
                    "tag": "mirrored: at the left padding",
                    "text": "English",
                    "mirrored": true,
                    "x": 16
                }, {
                    "tag": "no text: centred",
                    "text": "",
                    "mirrored": false,
                    "x": 16 + (268 - 24) / 2
                }]
        }
        function test_markPlace(data) {
            single.subtext = ""
            single.text = data.text
            single.checked = true
            single.LayoutMirroring.enabled = data.mirrored
            compare(single.indicator.x, data.x)
            compare(single.indicator.y, 12)
            compare(single.indicator.color, Theme.textAccentColor)
            // The text keeps clear of the mark.
            const text = findChild(single, "rowText")
            const textBox = text.mapToItem(single, 0, 0, text.width, text.height)
            verify(data.mirrored ? textBox.x >= 16 + 24 : textBox.x + textBox.width <= single.indicator.x)
        }

        function test_roundedGroup_data() {
            return [{
                    "tag": "first",
                    "row": 0,
                    "squareTop": false,
                    "squareBottom": true,
                    "separator": true
                }, {
                    "tag": "middle",
                    "row": 1,
                    "squareTop": true,
                    "squareBottom": true,
                    "separator": true
                }, {
                    "tag": "last",
                    "row": 2,
                    "squareTop": true,
                    "squareBottom": false,
                    "separator": false
                }, {
                    "tag": "first and last",
                    "row": 3,
                    "squareTop": false,
                    "squareBottom": false,
                    "separator": false
                }]
        }
        function test_roundedGroup(data) {
            const row = data.row === 3 ? single : group.itemAt(data.row)
            const fill = findChild(row, "rowFill")
            compare(fill.radius, 10)
            compare(fill.color, Theme.surfaceLower1Color)
            compare(fill.squareTop, data.squareTop)
            compare(fill.squareBottom, data.squareBottom)
            const separator = findChild(row, "separator")
            compare(separator.visible, data.separator)
            compare(separator.height, 1)
            compare(separator.width, row.width)
            compare(separator.color, Theme.surfaceStrokeColor)
            compare(separator.opacity, 0.4)
        }
    }
}
