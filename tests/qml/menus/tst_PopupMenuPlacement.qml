import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Where the menu window opens, on the offscreen platform's three screens (the runner's screen
// file): middle 0,0 1920x1080 holding the test window, left -1920,0 1920x1080, right
// 1920,100 1280x800. Positions are given in the test window's coordinates; offscreen windows
// are translucent, so the menu keeps its 20-unit shadow margin.
TestHost {
    id: host

    readonly property int margin: 20

    function windowX(): int {
        return host.Window.window.x
    }
    function windowY(): int {
        return host.Window.window.y
    }

    PopupMenu {
        id: menu

        MenuItem {
            objectName: "first"
            text: "Reply"
            onClicked: host.record("reply", [])
        }
        MenuItem {
            id: extra

            objectName: "extra"
            text: "Forward"
            visible: false
        }
        MenuItem {
            text: "Delete"
        }
    }

    PopupMenu {
        id: upwardMenu

        inverseY: true

        MenuItem {
            text: "Speaker"
        }
        MenuItem {
            text: "Headphones"
        }
    }

    SignalSpy {
        id: opened

        target: menu
        signalName: "opened"
    }
    SignalSpy {
        id: closed

        target: menu
        signalName: "closed"
    }
    SignalSpy {
        id: shown

        target: menu
        signalName: "visibleChanged"
    }

    TestCase {
        name: "PopupMenuPlacement"
        when: windowShown

        function init() {
            Rig.reset()
            extra.visible = false
            opened.clear()
            closed.clear()
        }

        function cleanup() {
            for (const m of [menu, upwardMenu]) {
                if (m.visible)
                    m.close()
                tryCompare(m, "visible", false)
                tryCompare(m.menu, "isOpen", false)
            }
            Rig.setApplicationState(Qt.ApplicationActive)
        }

        function openAt(m, x, y) {
            m.popup(x, y)
            tryCompare(m, "visible", true)
            tryCompare(m.menu, "isOpen", true)
            tryCompare(m, "fade", 1)
        }

        // The screen point of the menu's corners, from the window's place and size.
        function menuLeft(m) {
            return m.x + host.margin
        }
        function menuRight(m) {
            return m.x + m.width - host.margin
        }
        function menuTop(m) {
            return m.y + host.margin
        }
        function menuBottom(m) {
            return m.y + m.height - host.margin
        }

        function test_opensAtThePoint() {
            compare(menu.shadowOffset, Qt.point(20, 20))
            openAt(menu, 100, 120)
            compare(menuLeft(menu), windowX() + 100)
            compare(menuTop(menu), windowY() + 120)
            compare(menu.inverseY, false)
            // The window is the menu and the margin around it.
            compare(menu.width, Math.floor(menu.menu.width) + 2 * host.margin)
            compare(menu.height, Math.floor(menu.menu.height) + 2 * host.margin)
            verify(menu.menu.height > 0)
            compare(opened.count, 1)
        }

        // Close to the screen's right edge: the window ends one margin short of it.
        function test_rightEdge() {
            openAt(menu, 1900 - windowX(), 120)
            compare(menu.x + menu.width, 1920 - host.margin)
            verify(menuLeft(menu) < 1900)
        }

        // Low on the screen: the menu's bottom edge on the point, and it stays there as an item
        // is shown while the menu is open.
        function test_opensUpwardLow() {
            const pointY = 1050 - windowY()
            openAt(menu, 100, pointY)
            compare(menu.inverseY, true)
            compare(menuBottom(menu), 1050)
            const height = menu.height
            extra.visible = true
            tryVerify(() => menu.height > height)
            compare(menuBottom(menu), 1050)
            compare(menuLeft(menu), windowX() + 100)
        }

        function test_upwardForcedByTheOwner() {
            openAt(upwardMenu, 100, 120)
            compare(upwardMenu.inverseY, true)
            compare(menuBottom(upwardMenu), windowY() + 120)
        }

        // On the screen left of the primary one, at negative coordinates, the menu keeps to
        // that screen: its right edge (the window's less one margin) short of x 0.
        function test_screenAtNegativeCoordinates() {
            openAt(menu, -1000 - windowX(), 300)
            compare(menuLeft(menu), -1000)
            openAt(menu, -60 - windowX(), 300)
            compare(menu.x + menu.width, -host.margin)
            verify(menu.x > -1920)
        }

        // A second opening while the menu shows moves it there: closed and opened once each,
        // and the window stays up in between.
        function test_reopenAtANewPoint() {
            openAt(menu, 100, 120)
            opened.clear()
            shown.clear()
            menu.popup(400, 300)
            compare(closed.count, 1)
            compare(opened.count, 1)
            tryCompare(menu, "fade", 1)
            compare(menuLeft(menu), windowX() + 400)
            compare(menuTop(menu), windowY() + 300)
            compare(shown.count, 0)
            verify(menu.menu.isOpen)
        }

        // Asked for while the application is not active, the menu waits for it: raised and
        // activated, the parent window brings it back; the menu then opens at the last point asked
        // for, a change to another state in between leaving it waiting.
        function test_deferredWhileInactive() {
            // The offscreen platform stacks no windows.
            ignoreWarning("This plugin does not support raise()")
            ignoreWarning("This plugin does not support raise()")
            Rig.setApplicationState(Qt.ApplicationInactive)
            compare(menu.applicationState, Qt.ApplicationInactive)
            menu.popup(200, 200)
            verify(menu.shouldOpenLater)
            menu.popup(300, 250)
            Rig.setApplicationState(Qt.ApplicationHidden)
            wait(50)
            compare(menu.visible, false)
            compare(opened.count, 0)
            verify(menu.shouldOpenLater)
            Rig.setApplicationState(Qt.ApplicationActive)
            tryCompare(menu, "visible", true)
            verify(!menu.shouldOpenLater)
            compare(opened.count, 1)
            compare(menuLeft(menu), windowX() + 300)
            compare(menuTop(menu), windowY() + 250)
        }

        // The application going inactive closes an open menu, which fades out and hides.
        function test_closesWhenTheApplicationGoesInactive() {
            openAt(menu, 100, 120)
            Rig.setApplicationState(Qt.ApplicationInactive)
            compare(closed.count, 1)
            verify(!menu.menu.isOpen)
            verify(menu.visible)
            tryCompare(menu, "visible", false)
            compare(menu.fade, 0)
        }

        // A click on an item runs its handler, closes the menu and hides the window.
        function test_itemClick() {
            openAt(menu, 100, 120)
            const item = findChild(menu.menu.contentItem, "first")
            mouseClick(item)
            compare(Journal.count("host", "reply"), 1)
            compare(closed.count, 1)
            tryCompare(menu, "visible", false)
        }

        // The transparent margin is outside the menu: a press there closes it.
        function test_pressOnTheMargin() {
            openAt(menu, 100, 120)
            mouseClick(menu.contentItem, 5, 5)
            compare(closed.count, 1)
            tryCompare(menu, "visible", false)
        }

        // Closed before the fade-in took its first step, the window still goes.
        function test_closedAtOnce() {
            menu.popup(100, 120)
            verify(menu.visible)
            menu.menu.close()
            compare(closed.count, 1)
            tryCompare(menu, "visible", false)
        }

        // The owner's close() hides the window at once; the menu closes once.
        function test_ownerClose() {
            openAt(menu, 100, 120)
            menu.close()
            compare(menu.visible, false)
            tryCompare(menu.menu, "isOpen", false)
            compare(closed.count, 1)
        }

        // Right to left: the menu opens to the left of the point, its right edge on it.
        function test_rightToLeft() {
            Rig.setLanguage("ar")
            openAt(menu, 500, 120)
            compare(menuRight(menu), windowX() + 500)
            compare(menuTop(menu), windowY() + 120)
            const item = findChild(menu.menu.contentItem, "first")
            verify(item.mirrored)
        }
    }
}
