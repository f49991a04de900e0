import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import dwel.vorlane.controls

// The menu body and its items inside a menu window: which visible items are marked first and
// last at each opening, the widths made equal (growing, never shrinking), the looks of an item
// by state, and the keyboard.
TestHost {
    id: host

    TextField {
        id: field

        objectName: "field"
        width: 300
        text: "hello"
    }

    // A new menu per test: a menu never narrows again, so each width starts from nothing.
    Component {
        id: menuComponent

        PopupMenu {
            id: popupMenu

            property bool twoEnabled: true
            property var extraTexts: []
            readonly property var items: [one, two, three]

            MenuItem {
                id: one

                text: "Reply"
                font: Theme.regularBodyFont
                onTriggered: host.record("one", [])
            }
            MenuItem {
                id: two

                text: "Forward"
                font: Theme.regularBodyFont
                enabled: popupMenu.twoEnabled
                onTriggered: host.record("two", [])
            }
            MenuItem {
                id: three

                text: "Delete"
                font: Theme.regularBodyFont
                danger: true
                icon.source: Theme.image("Icon/16/line/trash")
                onTriggered: host.record("three", [])
            }
            Repeater {
                model: popupMenu.extraTexts

                MenuItem {
                    required property string modelData

                    text: modelData
                    font: Theme.regularBodyFont
                }
            }
        }
    }

    SignalSpy {
        id: closed

        signalName: "closed"
    }

    WindowFocus {
        id: focusedWindow
    }

    TestCase {
        name: "Menus"
        when: windowShown

        property var menu: null
        property var one: null
        property var two: null
        property var three: null

        function init() {
            Rig.reset()
            menu = createTemporaryObject(menuComponent, host)
            one = menu.items[0]
            two = menu.items[1]
            three = menu.items[2]
            closed.target = menu
            closed.clear()
        }

        function openMenu() {
            menu.popup(40, 60)
            tryCompare(menu.menu, "isOpen", true)
            tryCompare(menu, "visible", true)
        }

        // Keys go to the focus window, which the menu's becomes a moment after it opens.
        function waitForMenuFocus() {
            focusedWindow.window = menu
            tryCompare(focusedWindow, "focused", true)
            tryCompare(menu.menu, "activeFocus", true)
        }

        function closeMenu() {
            menu.close()
            tryCompare(menu.menu, "isOpen", false)
        }

        function highlight(item) {
            return findChild(item, "menuItemHighlight")
        }

        function separator(item) {
            return findChild(item, "menuItemSeparator")
        }

        function test_outerItems_data() {
            return [{
                    "tag": "all three",
                    "shown": [true, true, true],
                    "first": [true, false, false],
                    "last": [false, false, true]
                }, {
                    "tag": "middle hidden",
                    "shown": [true, false, true],
                    "first": [true, null, false],
                    "last": [false, null, true]
                }, {
                    "tag": "first hidden",
                    "shown": [false, true, true],
                    "first": [null, true, false],
                    "last": [null, false, true]
                }, {
                    "tag": "last hidden",
                    "shown": [true, true, false],
                    "first": [true, false, null],
                    "last": [false, true, null]
                }, {
                    "tag": "one alone",
                    "shown": [false, true, false],
                    "first": [null, true, null],
                    "last": [null, true, null]
                }, {
                    "tag": "none",
                    "shown": [false, false, false],
                    "first": [null, null, null],
                    "last": [null, null, null]
                }]
        }

        // Visible items are marked by their place among the visible ones: rounded top corners on
        // the first, rounded bottom corners and no separator on the last. A hidden item takes no
        // height and keeps its marks.
        function test_outerItems(data) {
            const items = [one, two, three]
            for (let i = 0; i < 3; ++i) {
                items[i].visible = data.shown[i]
                // What a hidden item was marked before.
                items[i].isFirst = true
                items[i].isLast = true
            }
            openMenu()
            let height = 0
            for (let i = 0; i < 3; ++i) {
                const item = items[i]
                if (!data.shown[i]) {
                    compare(item.height, 0, "hidden item " + i)
                    verify(item.isFirst && item.isLast, "hidden item " + i + " keeps its marks")
                    continue
                }
                height += item.height
                compare(item.isFirst, data.first[i], "isFirst of " + i)
                compare(item.isLast, data.last[i], "isLast of " + i)
                compare(highlight(item).squareTop, !data.first[i])
                compare(highlight(item).squareBottom, !data.last[i])
                compare(separator(item).visible, !data.last[i])
            }
            compare(menu.menu.contentHeight, height)
            if (height === 0)
                compare(menu.menu.height, 0)
        }

        // A later opening marks the items again for what shows then.
        function test_marksFollowEachOpening() {
            two.visible = false
            three.visible = false
            openMenu()
            verify(one.isFirst && one.isLast)
            closeMenu()
            two.visible = true
            openMenu()
            verify(one.isFirst && !one.isLast)
            verify(!two.isFirst && two.isLast)
            verify(separator(one).visible)
            verify(highlight(two).squareTop)
        }

        // Every item as wide as the widest visible one, at least 150; a wider item widens the
        // menu, and hiding it again leaves the menu as wide.
        function test_widthGrowsAndNeverShrinks() {
            openMenu()
            compare(menu.menu.width, 150)
            for (const item of [one, two, three])
                compare(item.width, 150)
            closeMenu()
            two.text = "Forward to every chat of the book club at once"
            openMenu()
            const wide = menu.menu.width
            verify(wide > 150)
            compare(wide, two.naturalWidth)
            for (const item of [one, two, three])
                compare(item.width, wide)
            compare(menu.width, Math.floor(wide) + 40)
            closeMenu()
            two.visible = false
            openMenu()
            compare(menu.menu.width, wide)
            compare(one.width, wide)
        }

        // An item a Repeater adds while the menu shows widens the menu there and then.
        function test_addedItemWidens() {
            openMenu()
            compare(menu.menu.width, 150)
            menu.extraTexts = ["Pin this message to the top of the chat for everyone"]
            tryVerify(() => menu.menu.width > 150)
            const added = menu.menu.itemAt(3)
            verify(added !== null)
            compare(one.width, menu.menu.width)
            verify(menu.menu.width >= added.naturalWidth)
        }

        // Disabled: faded content, no highlight under the pointer, no trigger.
        function test_disabledItem() {
            menu.twoEnabled = false
            openMenu()
            const row = findChild(two, "menuItemText").parent.parent
            compare(row.opacity, 0.3)
            mouseMove(two, 20, 10)
            verify(!highlight(two).visible)
            mouseClick(two)
            compare(Journal.count("host", "two"), 0)
            verify(menu.menu.isOpen)
            mouseMove(one, 20, 10)
            tryCompare(highlight(one), "visible", true)
        }

        function test_colours() {
            openMenu()
            compare(findChild(three, "menuItemText").color, Theme.textErrorColor)
            compare(findChild(three, "menuItemIcon").color, Theme.textErrorColor)
            compare(findChild(one, "menuItemText").color, Theme.textPrimaryColor)
            verify(!findChild(one, "menuItemIcon").visible)
            // An owner's colour wins over danger.
            three.color = Theme.textAccentColor
            compare(findChild(three, "menuItemText").color, Theme.textAccentColor)
            compare(findChild(three, "menuItemIcon").color, Theme.textAccentColor)
        }

        // With a description the icon stands at the top of the texts and the description wraps
        // in the room right of the icon; without one, the icon is centred on the text.
        function test_description() {
            openMenu()
            const icon = findChild(three, "menuItemIcon")
            const text = findChild(three, "menuItemText")
            verify(!findChild(three, "menuItemDescription").visible)
            fuzzyCompare(icon.y + icon.height / 2, text.mapToItem(icon.parent, 0, text.height / 2).y,
                         1)
            closeMenu()
            three.description.text = "Removes the message on every device of everyone in the chat"
            openMenu()
            const description = findChild(three, "menuItemDescription")
            verify(description.height > description.font.pixelSize * 1.5, "wraps")
            compare(icon.y, 0)
            const room = three.width - three.leftPadding - three.rightPadding
                       - text.parent.x
            compare(description.width, Math.max(text.implicitWidth, room))
        }

        function test_pressedShrinks() {
            openMenu()
            mousePress(one, 20, 10)
            tryCompare(one, "scale", 0.97)
            mouseRelease(one, 20, 10)
            compare(Journal.count("host", "one"), 1)
            tryCompare(one, "scale", 1)
        }

        // Down and Up move through the enabled items, which shows the highlight; Return triggers
        // the item and the menu closes, and the focus returns to the field.
        function test_keyboard() {
            menu.twoEnabled = false
            field.forceActiveFocus()
            openMenu()
            waitForMenuFocus()
            keyClick(Qt.Key_Down)
            compare(menu.menu.currentIndex, 0)
            verify(highlight(one).visible)
            keyClick(Qt.Key_Down)
            compare(menu.menu.currentIndex, 2)
            verify(!highlight(one).visible)
            verify(highlight(three).visible)
            keyClick(Qt.Key_Up)
            compare(menu.menu.currentIndex, 0)
            keyClick(Qt.Key_Return)
            compare(Journal.count("host", "one"), 1)
            compare(closed.count, 1)
            focusedWindow.window = host.Window.window
            tryCompare(focusedWindow, "focused", true)
            verify(field.activeFocus)
        }

        function test_escapeReturnsTheFocus() {
            field.forceActiveFocus()
            openMenu()
            waitForMenuFocus()
            keyClick(Qt.Key_Escape)
            compare(closed.count, 1)
            focusedWindow.window = host.Window.window
            tryCompare(focusedWindow, "focused", true)
            verify(field.activeFocus)
            tryCompare(menu, "visible", false)
            compare(Journal.count("host", "one") + Journal.count("host", "three"), 0)
        }
    }
}
