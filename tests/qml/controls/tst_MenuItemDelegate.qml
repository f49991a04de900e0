import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The settings-like action row: its background by state, the rounded ends of a group, the icon
// square with its white icon in both themes, and the row's height.
TestHost {
    id: host

    Column {
        id: group

        x: 20
        y: 20
        width: 360

        MenuItemDelegate {
            id: lock

            objectName: "lock"
            text: "Lock chat"
            iconSource: Theme.image("Icon/24/fill/Lock")
            bgColor: Theme.surfaceLower1Color
            isFirst: true
            onClicked: host.record("lock", [])
        }
        MenuItemDelegate {
            id: clear

            objectName: "clear"
            text: "Clear chat"
            iconSource: Theme.image("Icon/24/fill/Eraser")
            iconBgColor: Theme.textColorsRedColor
            isLast: true
            onClicked: host.record("clear", [])
        }
        MenuItemDelegate {
            id: cancelRow

            text: "Cancel request"
            iconSource: Theme.image("Icon/16/fill/close")
        }
        MenuItemDelegate {
            id: tall

            text: "A row\nof two lines"
        }
        MenuItemDelegate {
            id: bare
        }
    }

    TestCase {
        name: "MenuItemDelegate"
        when: windowShown

        function init() {
            Rig.reset()
            lock.enabled = true
            mouseMove(host, 0, 0)
        }

        function cleanup() {
            Theme.changeTheme("dark")
        }

        function fill(row) {
            return findChild(row, "delegateBackground")
        }

        function test_geometry() {
            compare(lock.width, 360)
            compare(lock.height, 9 + Math.max(24, findChild(lock, "delegateText").height) + 9)
            const square = findChild(lock, "iconBackground")
            compare(square.width, 24)
            compare(square.radius, 6)
            compare(square.x, 16)
            compare(square.y, 9)
            compare(square.color, Theme.surfaceAccentColor)
            compare(findChild(clear, "iconBackground").color, Theme.textColorsRedColor)
            compare(findChild(lock, "delegateText").x, 16 + 24 + 15)
            // The icon at its own size, centred in the square.
            const icon = findChild(lock, "delegateIcon")
            compare(icon.x + icon.width / 2, 12)
            // An empty icon leaves the square empty.
            compare(findChild(bare, "delegateIcon").width, 0)
        }

        // The grey icon files show white on the square, in either theme: a filled 16-pixel circle
        // centred in the square is white off its cross, the square's own colour around it.
        function test_iconIsWhite_data() {
            return [{
                    "tag": "dark"
                }, {
                    "tag": "light"
                }]
        }

        function test_iconIsWhite(data) {
            Theme.changeTheme(data.tag)
            waitForRendering(cancelRow)
            const square = findChild(cancelRow, "iconBackground")
            const at = square.mapToItem(host, 0, 0)
            const window = grabImage(host)
            compare(String(window.pixel(at.x + 12, at.y + 7)), "#ffffff")
            compare(String(window.pixel(at.x + 2, at.y + 12)), String(Theme.surfaceAccentColor))
        }

        // A label taller than the square makes the row taller; the square stays at the top.
        function test_tallLabel() {
            const label = findChild(tall, "delegateText")
            verify(label.height > 24)
            compare(tall.height, label.height + 18)
            compare(findChild(tall, "iconBackground").y, 9)
            compare(label.y + label.height / 2, tall.height / 2)
        }

        function test_corners() {
            compare(fill(lock).squareTop, false)
            compare(fill(lock).squareBottom, true)
            compare(fill(clear).squareTop, true)
            compare(fill(clear).squareBottom, false)
            compare(fill(bare).squareTop, true)
            compare(fill(bare).squareBottom, true)
            compare(fill(lock).radius, 10)
        }

        function test_background() {
            compare(fill(lock).color, Theme.surfaceLower1Color)
            compare(fill(clear).color, Qt.color("transparent"))
            mouseMove(lock, 100, 10)
            tryCompare(fill(lock), "color", Theme.surfaceActionStatusHoverColor)
            mousePress(lock, 100, 10)
            compare(fill(lock).color, Theme.surfaceActionStatusPressedColor)
            mouseRelease(lock, 100, 10)
            compare(Journal.count("host", "lock"), 1)
            // Disabled under the pointer: the colour at rest, and no click.
            lock.enabled = false
            compare(fill(lock).color, Theme.surfaceLower1Color)
            mouseClick(lock, 100, 10)
            compare(Journal.count("host", "lock"), 1)
        }

        // Tab's focus looks hovered; Return and Enter click as Space does.
        function test_keyboard() {
            lock.forceActiveFocus(Qt.TabFocusReason)
            compare(fill(lock).color, Theme.surfaceActionStatusHoverColor)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Space)
            compare(Journal.count("host", "lock"), 3)
        }
    }
}
