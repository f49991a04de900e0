import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The split button: which signal a click raises on each half with each button, by disabled,
// combinedSplit and splitOpen; the positions it reports; and what it draws under the pointer.
TestHost {
    id: host

    Row {
        x: 20
        y: 20
        spacing: 20

        SplitButton {
            id: button

            iconSource: Theme.image("Icon/32/fill/microphone")
            onMainClicked: pos => Journal.record("split", "mainClicked", [pos.x, pos.y])
            onSplitClicked: pos => Journal.record("split", "splitClicked", [pos.x, pos.y])
            onDisabledClicked: Journal.record("split", "disabledClicked", [])
        }
        SplitButton {
            id: single

            haveSplit: false
            iconSource: Theme.image("icon/28/fill/tabbar_message")
            onMainClicked: pos => Journal.record("single", "mainClicked", [pos.x, pos.y])
            onSplitClicked: pos => Journal.record("single", "splitClicked", [pos.x, pos.y])
        }
        Item {
            id: away

            width: 10
            height: 10
        }
    }

    TestCase {
        name: "SplitButton"
        when: windowShown

        readonly property var areas: [{
                "name": "main left",
                "x": 30,
                "button": Qt.LeftButton
            }, {
                "name": "main right",
                "x": 30,
                "button": Qt.RightButton
            }, {
                "name": "split left",
                "x": 70,
                "button": Qt.LeftButton
            }, {
                "name": "split right",
                "x": 70,
                "button": Qt.RightButton
            }]

        function init() {
            Journal.clear()
            button.disabled = false
            button.combinedSplit = false
            button.splitOpen = false
            button.enabled = true
            mouseMove(away, 5, 5)
        }

        // Expected signal per area, in the order of `areas`; "" for none.
        function test_clickRouting_data() {
            return [{
                    "tag": "plain",
                    "disabled": false,
                    "combined": false,
                    "open": false,
                    "expected": ["mainClicked", "splitClicked", "splitClicked", "splitClicked"]
                }, {
                    "tag": "menu open",
                    "disabled": false,
                    "combined": false,
                    "open": true,
                    "expected": ["mainClicked", "", "", ""]
                }, {
                    "tag": "combined",
                    "disabled": false,
                    "combined": true,
                    "open": false,
                    "expected": ["splitClicked", "splitClicked", "splitClicked", "splitClicked"]
                }, {
                    "tag": "combined, menu open",
                    "disabled": false,
                    "combined": true,
                    "open": true,
                    "expected": ["", "", "", ""]
                }, {
                    "tag": "disabled",
                    "disabled": true,
                    "combined": false,
                    "open": false,
                    "expected": ["disabledClicked", "disabledClicked", "disabledClicked", "disabledClicked"]
                }, {
                    "tag": "disabled, menu open",
                    "disabled": true,
                    "combined": false,
                    "open": true,
                    "expected": ["disabledClicked", "disabledClicked", "disabledClicked", "disabledClicked"]
                }, {
                    "tag": "disabled, combined",
                    "disabled": true,
                    "combined": true,
                    "open": false,
                    "expected": ["disabledClicked", "disabledClicked", "disabledClicked", "disabledClicked"]
                }, {
                    "tag": "disabled, combined, menu open",
                    "disabled": true,
                    "combined": true,
                    "open": true,
                    "expected": ["disabledClicked", "disabledClicked", "disabledClicked", "disabledClicked"]
                }]
        }
        function test_clickRouting(data) {
            button.disabled = data.disabled
            button.combinedSplit = data.combined
            button.splitOpen = data.open
            const got = []
            for (const area of areas) {
                Journal.clear()
                mouseClick(button, area.x, 28, area.button)
                const names = Journal.names("split")
                verify(names.length <= 1, area.name + ": " + names)
                got.push(names.length === 1 ? names[0] : "")
            }
            compare(got, data.expected)
        }

        function test_notEnabledTakesNothing() {
            button.enabled = false
            button.disabled = true
            compare(button.opacity, 0.3)
            compare(findChild(button, "buttonBackground").opacity, 0.5)
            compare(findChild(button, "splitItem").opacity, 0.5)
            for (const area of areas)
                mouseClick(button, area.x, 28, area.button)
            compare(Journal.names("split"), [])
        }

        function test_positionsInButtonCoordinates() {
            mouseClick(button, 60, 10)
            compare(Journal.last("split", "splitClicked").arguments, [60, 10])
            mouseClick(button, 94, 50, Qt.RightButton)
            compare(Journal.last("split", "splitClicked").arguments, [94, 50])
            mouseClick(button, 12, 40)
            compare(Journal.last("split", "mainClicked").arguments, [12, 40])
        }

        function test_withoutSplit() {
            compare(single.width, 72)
            compare(findChild(single, "splitItem").visible, false)
            const icon = findChild(single, "mainIconImage")
            compare(icon.x + icon.width / 2, 36)
            mouseClick(single, 60, 28, Qt.RightButton)
            compare(Journal.names("single"), ["splitClicked"])
            mouseClick(single, 60, 28)
            compare(Journal.names("single"), ["splitClicked", "mainClicked"])
        }

        function test_layout() {
            compare([button.width, button.height, button.radius], [96, 56, 28])
            const icon = findChild(button, "mainIconImage")
            compare([icon.x, icon.width], [20, 32])
            const chevron = findChild(button, "splitIconImage")
            const split = findChild(button, "splitItem")
            compare(split.x, 52)
            compare(split.x + chevron.x, 60)
            compare(chevron.width, 16)
            compare(chevron.rotation, 90)
            verify(Qt.colorEqual(chevron.color, Theme.textPrimaryColor))
            button.splitOpen = true
            compare(chevron.rotation, 270)
            verify(Qt.colorEqual(chevron.color, Theme.textAccentColor))
        }

        function test_hoverLooks() {
            const main = findChild(button, "buttonBackground")
            const splitFill = findChild(button, "splitBackground")
            verify(Qt.colorEqual(main.color, button.backgroundColor))
            mouseMove(button, 30, 28)
            tryVerify(() => Qt.colorEqual(main.color, button.hoveredColor))
            compare(main.width, 96)
            compare(splitFill.visible, false)
            mouseMove(button, 70, 28)
            tryCompare(splitFill, "visible", true)
            verify(Qt.colorEqual(main.color, button.backgroundColor))
            compare(main.width, 52)
            compare(main.squareRight, true)
            mousePress(button, 70, 28)
            compare(splitFill.visible, false)
            verify(Qt.colorEqual(main.color, button.backgroundColor))
            mouseRelease(button, 70, 28)
            Journal.clear()
        }

        function test_combinedHighlightsWhole() {
            button.combinedSplit = true
            const main = findChild(button, "buttonBackground")
            mouseMove(button, 70, 28)
            tryVerify(() => Qt.colorEqual(main.color, button.hoveredColor))
            compare(findChild(button, "splitBackground").visible, false)
            compare(main.width, 96)
        }

        function test_disabledHighlightsNothing() {
            button.disabled = true
            const main = findChild(button, "buttonBackground")
            mouseMove(button, 30, 28)
            mouseMove(button, 70, 28)
            verify(Qt.colorEqual(main.color, button.backgroundColor))
            compare(findChild(button, "splitBackground").visible, false)
        }
    }
}
