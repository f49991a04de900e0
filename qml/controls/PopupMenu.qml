import QtQuick
import QtQuick.Window
import dwel.vorlane
import dwel.vorlane.controls

// Every context and drop-down menu: a Menu in a frameless, transparent window of its own, kept
// above its parent window, with room around the menu for its shadow where the window system
// composites translucent windows. popup(x, y) opens it at a point of rootWindow's content: the
// menu's top-left corner there (its top-right corner in a right-to-left layout), or its bottom
// corner when there is no room below, inside the available area of the screen under the point.
// It fades in and out over 150 ms and closes when its window or the application loses the focus.
// An opening asked for while the application is not active waits for it to become active.
Window {
    id: menuWindow

    property point shadowOffset: placement.compositing ? Qt.point(px(20), px(20))
                                                       : Qt.point(0, 0)
    property var rootWindow: mainWindow
    default property alias content: menu.contentData
    property point openPos: Qt.point(0, 0)
    property int applicationState: Qt.ApplicationActive
    property bool shouldOpenLater: false
    property bool inverseY: !placement.fitsBelow
    readonly property alias menu: menu
    // 1 while the menu shows, 0 once it has faded out; the window hides at 0. The menu fades,
    // not the window: window opacity needs the window system's support, and the menu's own
    // opacity is drawn alike everywhere. Without a compositing manager the menu shows and goes
    // at once, as it would fade to the black of a window that cannot be translucent.
    property real fade: 0
    property bool __reopening: false
    property bool __closing: false

    signal opened
    signal closed

    function popup(x: real, y: real): void {
        menuWindow.openPos = Qt.point(x, y)
        if (menu.isOpen) {
            menuWindow.__reopening = true
            menuWindow.__dismiss()
            menuWindow.__reopening = false
        }
        if (menuWindow.applicationState === Qt.ApplicationActive) {
            menuWindow.openMenu()
        } else {
            menuWindow.shouldOpenLater = true
            if (menuWindow.rootWindow) {
                menuWindow.rootWindow.raise()
                menuWindow.rootWindow.requestActivate()
            }
        }
    }

    // Closes the menu once: closing moves the focus, which would close it again.
    function __dismiss(): void {
        if (menuWindow.__closing || !menu.opened)
            return
        menuWindow.__closing = true
        menu.close()
        menuWindow.__closing = false
    }

    function openMenu(): void {
        menu.popup(menuWindow.shadowOffset.x, menuWindow.shadowOffset.y)
    }

    // Closed from within or by the owner, the menu hands the focus back to the window it came
    // from; closed by the focus going elsewhere, it leaves it there.
    function __handFocusBack(): void {
        if (windowFocus.focused && !menuWindow.__reopening && menuWindow.rootWindow)
            menuWindow.rootWindow.requestActivate()
    }

    width: menu.contentWidth + 2 * shadowOffset.x
    height: menu.contentHeight + 2 * shadowOffset.y
    transientParent: mainWindow
    x: placement.position.x
    y: placement.position.y
    color: placement.compositing ? "transparent" : Theme.surfaceLowerColor
    visible: false
    // Mirroring does not cross windows.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    Behavior on fade {
        enabled: placement.compositing

        NumberAnimation {
            duration: 150
            easing.type: Easing.InOutQuad
        }
    }

    // The owner's close() takes the window down while it still has the focus, and Qt drops the
    // focus window without a word: the focus goes back before, while the menu can still tell.
    onClosing: menuWindow.__handFocusBack()
    // Hidden at the end of the fade, or at once by the owner's close(): the menu closes with it.
    onVisibleChanged: {
        if (!menuWindow.visible)
            menuWindow.__dismiss()
    }
    onFadeChanged: {
        if (menuWindow.fade === 0)
            menuWindow.visible = false
    }

    MenuPlacement {
        id: placement

        point: menuWindow.rootWindow ? Qt.point(menuWindow.rootWindow.x + menuWindow.openPos.x,
                                                menuWindow.rootWindow.y + menuWindow.openPos.y)
                                     : menuWindow.openPos
        size: Qt.size(menuWindow.width, menuWindow.height)
        margin: menuWindow.shadowOffset
        mirrored: Application.layoutDirection === Qt.RightToLeft
        upward: menuWindow.inverseY
    }

    // The menu closes when its window stops being the focus window: the user went to another
    // window, or the application lost the focus. (Window.active would not tell: it stays true
    // along the chain of transient windows.)
    WindowFocus {
        id: windowFocus

        window: menuWindow
        onFocusedChanged: {
            if (!windowFocus.focused)
                menuWindow.__dismiss()
        }
    }

    Connections {
        target: qApp

        function onApplicationStateChanged(state) {
            menuWindow.applicationState = state
            if (state === Qt.ApplicationActive && menuWindow.shouldOpenLater) {
                menuWindow.shouldOpenLater = false
                menuWindow.openMenu()
            } else {
                menuWindow.__dismiss()
            }
        }
    }

    Menu {
        id: menu

        objectName: "popupMenu"
        opacity: placement.compositing ? menuWindow.fade : 1

        background: ShadowRectangle {
            radius: px(10)
            color: Theme.surfaceLowerColor
            // With no margin around the menu there is no room to draw it.
            shadow.visible: menuWindow.shadowOffset.x > 0
        }

        // A frameless window without the system's shadow: the menu draws its own. On macOS it is
        // shown as a tool window and then made a popup, which lets it take the keyboard focus. On
        // X11 it stays a tool window kept above its parent: a popup bypasses the window manager,
        // which then neither gives it the keyboard focus nor hands the focus back when it hides,
        // and a window turned into a popup while being shown is never mapped, or mapped with a
        // frame. Elsewhere it is a popup from the start.
        onOpened: {
            const plain = Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
            if (Qt.platform.os === "osx" || Qt.platform.os === "macos") {
                menuWindow.flags = Qt.Tool | Qt.FramelessWindowHint
                menuWindow.visible = true
                menuWindow.flags = Qt.Popup | plain
            } else {
                menuWindow.flags = (Qt.platform.pluginName === "xcb" ? Qt.Tool : Qt.Popup) | plain
                menuWindow.visible = true
            }
            menuWindow.requestActivate()
            menuWindow.opened()
            menuWindow.fade = 1
            menu.forceActiveFocus()
        }
        // Closed from within: Escape, an item, a press beside it.
        onAboutToHide: menuWindow.__handFocusBack()
        // Reopened at once, the window stays up. Closed before its fade-in took a step, it hides
        // at once: a fade from 0 to 0 would never end.
        onClosed: {
            if (!menuWindow.__reopening) {
                const faded = menuWindow.fade === 0
                menuWindow.fade = 0
                if (faded)
                    menuWindow.visible = false
            }
            menuWindow.closed()
        }
    }
}
