import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The switch and the switch row: toggling by click and Space (not while disabled), the knob's
// travel and its motion, the track's colours, the row's size and place of the switch.
TestHost {
    id: host

    // A setting the rows write back, as the settings screens do.
    property bool darkTheme: false

    Column {
        x: 20
        y: 20
        width: 300

        Switch {
            id: plain

            text: "Sounds"
        }
        SwitchDelegate {
            id: first

            width: 300
            isFirst: true
            text: "Dark theme"
            checked: host.darkTheme
            onClicked: host.darkTheme = checked
        }
        SwitchDelegate {
            id: middle

            width: 300
            text: "Show the text"
        }
        SwitchDelegate {
            id: last

            width: 300
            isLast: true
            text: "Sound"
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    TestCase {
        name: "SwitchControls"
        when: windowShown

        function init() {
            host.darkTheme = false
            for (const control of [plain, first, middle, last]) {
                control.enabled = true
                control.LayoutMirroring.enabled = false
                control.LayoutMirroring.childrenInherit = true
            }
            first.checked = Qt.binding(() => host.darkTheme)
            plain.checked = false
            middle.checked = false
            last.checked = false
            plain.text = "Sounds"
            middle.text = "Show the text"
            clicks.clear()
            clicks.target = null
        }

        function knob(control) {
            return findChild(control.indicator, "knob")
        }
        function track(control) {
            return findChild(control.indicator, "track")
        }
        function toggle(control, how) {
            if (how === "click") {
                mouseClick(control)
            } else {
                control.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
        }

        function test_toggles_data() {
            const rows = []
            for (const name of ["plain", "row"])
                for (const how of ["click", "space"])
                    for (const enabled of [true, false])
                        rows.push({
                                      "tag": name + " " + how + (enabled ? "" : " disabled"),
                                      "name": name,
                                      "how": how,
                                      "enabled": enabled
                                  })
            return rows
        }
        function test_toggles(data) {
            const control = data.name === "plain" ? plain : first
            control.enabled = data.enabled
            clicks.target = control
            toggle(control, data.how)
            compare(control.checked, data.enabled)
            compare(clicks.count, data.enabled ? 1 : 0)
            if (data.name === "row")
                compare(host.darkTheme, data.enabled)
            if (!data.enabled)
                return
            toggle(control, data.how)
            compare(control.checked, false)
            compare(host.darkTheme, false)
        }

        function test_knobTravelAndTrack_data() {
            return [{
                    "tag": "switch: touches the ends",
                    "name": "plain",
                    "off": 0,
                    "on": 14
                }, {
                    "tag": "row: keeps 1 from the ends",
                    "name": "row",
                    "off": 1,
                    "on": 13
                }]
        }
        function test_knobTravelAndTrack(data) {
            const control = data.name === "plain" ? plain : middle
            compare(knob(control).x, data.off)
            compare(track(control).color, Theme.surfaceUpper1Color)
            mouseClick(control)
            // The track changes at once; the knob travels at 200 px/s, not at once.
            compare(track(control).color, Theme.textAccentColor)
            compare(track(control).opacity, 1)
            verify(knob(control).x < data.on)
            tryCompare(knob(control), "x", data.on, 1000)
            compare(knob(control).width, 18)
            compare(knob(control).color, "#ffffff")
            compare(control.indicator.width, 32)
            compare(control.indicator.height, 20)
        }

        function test_boundSettingMovesKnobWithTheSameMotion() {
            host.darkTheme = true
            verify(first.checked)
            verify(knob(first).x < 13)
            tryCompare(knob(first), "x", 13, 1000)
        }

        function test_knobFollowsAHeldDragAtOnce() {
            const start = middle.indicator.mapToItem(middle, 0, 0)
            const y = start.y + 10
            mousePress(middle, start.x + 5, y)
            mouseMove(middle, start.x + 12, y)
            mouseMove(middle, start.x + 40, y)
            verify(middle.pressed)
            compare(knob(middle).x, 13)
            mouseRelease(middle, start.x + 40, y)
            verify(middle.checked)
        }

        function test_rowSizeAndLook() {
            compare(middle.height, 44)
            compare(first.height, 44)
            compare(middle.opacity, 1)
            middle.enabled = false
            compare(middle.opacity, 0.3)
            compare(findChild(first, "rowFill").squareTop, false)
            compare(findChild(first, "rowFill").squareBottom, true)
            verify(findChild(first, "separator").visible)
            compare(findChild(middle, "rowFill").squareTop, true)
            compare(findChild(middle, "rowFill").squareBottom, true)
            verify(findChild(middle, "separator").visible)
            compare(findChild(last, "rowFill").squareTop, true)
            compare(findChild(last, "rowFill").squareBottom, false)
            verify(!findChild(last, "separator").visible)
        }

        function test_switchPlace_data() {
            return [{
                    "tag": "switch: leading",
                    "name": "plain",
                    "text": "Sounds",
                    "mirrored": false,
                    "x": 0
                }, {
                    "tag": "switch mirrored: at the right",
                    "name": "plain",
                    "text": "Sounds",
                    "mirrored": true,
                    "x": -1
                }, {
                    "tag": "row: trailing",
                    "name": "row",
                    "text": "Show the text",
                    "mirrored": false,
                    "x": 300 - 32 - 16
                }, {
                    "tag": "row mirrored: at the left padding",
                    "name": "row",
                    "text": "Show the text",
                    "mirrored": true,
                    "x": 16
                }, {
                    "tag": "row without text: centred",
                    "name": "row",
                    "text": "",
                    "mirrored": false,
                    "x": 16 + (268 - 32) / 2
                }]
        }
        function test_switchPlace(data) {
            const control = data.name === "plain" ? plain : middle
            control.text = data.text
            control.LayoutMirroring.enabled = data.mirrored
            const x = data.x === -1 ? control.width - 32 : data.x
            compare(control.indicator.x, x)
            compare(control.indicator.y, control.topPadding + (control.availableHeight - 20) / 2)
            if (data.text === "")
                return
            // The text keeps clear of the switch.
            const label = control.contentItem
            const switchBox = control.indicator
            const textLeft = label.x + label.leftPadding
            const textRight = label.x + label.width - label.rightPadding
            verify(textRight <= switchBox.x || textLeft >= switchBox.x + switchBox.width,
                   textLeft + ".." + textRight + " against " + switchBox.x)
        }

        function test_tabReachesEveryEnabledRow() {
            middle.enabled = false
            first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(last.activeFocus)
            compare(findChild(last, "rowFill").color, Theme.surfaceActionStatusHoverColor)
            keyClick(Qt.Key_Space)
            verify(last.checked)
            keyClick(Qt.Key_Backtab)
            verify(first.activeFocus)
        }
    }
}
