import QtQuick
import QtTest
import dwel.vorlane
import dwel.vorlane.controls
import vorlane.test
import "Probe.js" as Probe

// The edit menu of a text field as the window system delivers it: opened by a real right click,
// its entries enabled by the field's text and selection, closed by a real click outside it, an
// entry taken by a real click; and a picture pasted into a host that takes files, then not sent,
// leaves no file behind.
TestHost {
    id: host

    // What the host that takes files was handed.
    property var inserted: []

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    TextField {
        id: field

        x: 40
        y: 60
        width: 320
    }

    // The composer's kind of host: its own field and right-click area, and a menu that takes
    // files.
    TextInput {
        id: composer

        x: 40
        y: 200
        width: 320
        height: 40
        color: Theme.textPrimaryColor

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: mouse => {
                           const point = composer.mapToItem(host.mainWindow.contentItem, mouse.x, mouse.y)
                           filesMenu.popup(point.x, point.y)
                       }
        }
    }

    MessageFieldMenu {
        id: filesMenu

        textField: composer
        canPasteFile: true
        onFilesInserted: files => host.inserted = files
    }

    WindowFocus {
        id: mainFocus

        window: host.Window.window
    }

    WindowFocus {
        id: menuFocus
    }

    TestCase {
        id: testCase

        name: "EditMenuOnScreen"
        when: windowShown

        readonly property var entries: ["cutItem", "copyItem", "pasteItem", "selectAllItem",
            "deleteSelectionItem"]

        function init() {
            Rig.reset()
            clipboard.text = ""
            field.text = ""
            host.inserted = []
            host.Window.window.requestActivate()
            tryCompare(mainFocus, "focused", true)
        }

        function cleanup() {
            const menu = menuOf()
            if (menu)
                menu.close()
            tryVerify(() => menuOf() === null)
            if (filesMenu.visible)
                filesMenu.close()
            tryCompare(filesMenu.menu, "isOpen", false)
        }

        function menuOf() {
            return findChild(field, "menuLoader").item
        }

        function entry(menu, name) {
            return findChild(menu.menu.contentItem, name)
        }

        // A click of the pointer's button at a point of an item, through the X server.
        function systemClick(item, x, y, button) {
            const point = item.mapToGlobal(x, y)
            verify(Rig.systemClick(Math.round(point.x), Math.round(point.y), button),
                   "xdotool did not click")
        }

        // A right click at a point of the field; the menu it opened, once it is shown.
        function rightClick(x, y) {
            systemClick(field, x, y, 3)
            tryVerify(() => menuOf() !== null && menuOf().menu.isOpen, 3000, "no menu")
            const menu = menuOf()
            tryCompare(menu, "visible", true)
            menuFocus.window = menu
            tryCompare(menuFocus, "focused", true)
            return menu
        }

        function test_entriesByTheFieldsState_data() {
            return [{
                    "tag": "a selection, text on the clipboard",
                    "text": "hello world",
                    "select": [6, 11],
                    "clipboard": "copied",
                    "enabled": [true, true, true, true, true]
                }, {
                    "tag": "text, no selection, empty clipboard",
                    "text": "hello world",
                    "select": [3, 3],
                    "clipboard": "",
                    "enabled": [false, false, false, true, false]
                }, {
                    "tag": "empty field, text on the clipboard",
                    "text": "",
                    "select": [0, 0],
                    "clipboard": "copied",
                    "enabled": [false, false, true, false, false]
                }]
        }

        // The entries of a menu opened by a real right click at the pointer, shown without a
        // shadow margin where nothing composites; a real click outside closes it and leaves the
        // field as it was.
        function test_entriesByTheFieldsState(data) {
            clipboard.text = data.clipboard
            field.text = data.text
            field.forceActiveFocus()
            field.select(data.select[0], data.select[1])
            const menu = rightClick(200, field.height / 2)
            compare(menu.shadowOffset, Qt.point(0, 0))
            const pointer = field.mapToGlobal(200, field.height / 2)
            compare(menu.x, Math.round(pointer.x))
            compare(menu.y, Math.round(pointer.y))
            compare(entries.map(name => entry(menu, name).enabled), data.enabled)
            compare(field.selectionStart, data.select[0], "the right press left the selection alone")
            compare(field.selectionEnd, data.select[1])
            if (data.select[1] > data.select[0]) {
                // On the display, once it shows the menu: the entry under the pointer highlighted,
                // the others on the menu's surface.
                const cut = entry(menu, "cutItem")
                const remove = entry(menu, "deleteSelectionItem")
                const far = remove.mapToItem(null, remove.width - 6, remove.height / 2)
                let path = ""
                let surface = undefined
                let hovered = undefined
                // The menu's surface and the hover reach the display in frames of their own.
                for (let attempt = 0; attempt < 30; ++attempt) {
                    path = Rig.saveScreenGrab(Qt.rect(menu.x, menu.y, menu.width, menu.height),
                                              testCase.name, "edit-menu")
                    verify(path !== "", "the display was not grabbed")
                    surface = Rig.pixelAt(path, far.x, far.y)
                    hovered = Rig.pixelAt(path, cut.width - 6, cut.height / 2)
                    if (Probe.near(surface, Theme.surfaceLowerColor, 3)
                            && Probe.near(hovered, Theme.surfaceButtonStatusSecondaryHoverColor, 3))
                        break
                    wait(100)
                }
                verify(Probe.near(surface, Theme.surfaceLowerColor, 3), path + ": menu surface " + Probe.hex(surface))
                verify(Probe.near(hovered, Theme.surfaceButtonStatusSecondaryHoverColor, 3),
                       path + ": entry under the pointer " + Probe.hex(hovered))
            }
            systemClick(host, 900, 600, 1)
            tryVerify(() => menuOf() === null, 3000, "a click outside left the menu open")
            compare(field.text, data.text)
            tryCompare(mainFocus, "focused", true)
        }

        // Copy taken by a real click puts the selection on the clipboard; the focus goes back to
        // the field.
        function test_copyByARealClick() {
            field.text = "hello world"
            field.forceActiveFocus()
            field.select(6, 11)
            const menu = rightClick(100, field.height / 2)
            const copy = entry(menu, "copyItem")
            systemClick(copy, copy.width / 2, copy.height / 2, 1)
            tryVerify(() => menuOf() === null, 3000, "the menu stayed open")
            tryCompare(clipboard, "text", "world")
            tryCompare(mainFocus, "focused", true)
            verify(field.activeFocus)
            compare(field.selectedText, "world")
        }

        // The keyboard of the display reaches the menu: the arrows move through the enabled
        // entries and Return takes one; the focus goes back to the field.
        function test_entriesByTheKeyboard() {
            field.text = "hello world"
            field.forceActiveFocus()
            field.select(0, 5)
            const menu = rightClick(100, field.height / 2)
            // The menu opened under the pointer: its first entry, Cut, is the current one. Down
            // to Copy, then past Paste (disabled: the clipboard is empty) to Select all.
            tryCompare(menu.menu, "currentIndex", 0)
            verify(Rig.systemKeys(["Down", "Down"]), "xdotool did not type")
            tryCompare(menu.menu, "currentIndex", 3)
            verify(Rig.systemKeys(["Return"]), "xdotool did not type")
            tryVerify(() => menuOf() === null, 3000, "the menu stayed open")
            tryCompare(mainFocus, "focused", true)
            verify(field.activeFocus)
            compare(field.selectedText, "hello world")
        }

        // Escape closes the menu and nothing else; the focus goes back to the field, whose next
        // keys it takes.
        function test_escapeReturnsTheFocus() {
            field.text = "hello"
            field.forceActiveFocus()
            field.cursorPosition = 5
            rightClick(100, field.height / 2)
            verify(Rig.systemKeys(["Escape"]), "xdotool did not type")
            tryVerify(() => menuOf() === null, 3000, "the menu stayed open")
            tryCompare(mainFocus, "focused", true)
            verify(field.activeFocus)
            compare(field.text, "hello")
            verify(Rig.systemKeys(["exclam"]), "xdotool did not type")
            tryCompare(field, "text", "hello!")
        }

        // A picture on the clipboard becomes a file only on paste; the host that does not send it
        // hands it back, and nothing is left.
        function test_pastedPictureThenCancelled() {
            Rig.setClipboardImage("#3366cc", 40, 30)
            tryCompare(clipboard, "hasImage", true)
            composer.forceActiveFocus()
            systemClick(composer, 60, composer.height / 2, 3)
            tryCompare(filesMenu.menu, "isOpen", true)
            tryCompare(filesMenu, "visible", true)
            const paste = entry(filesMenu, "pasteItem")
            verify(paste.enabled)
            systemClick(paste, paste.width / 2, paste.height / 2, 1)
            tryCompare(filesMenu.menu, "isOpen", false)
            tryCompare(host.inserted, "length", 1)
            const file = String(host.inserted[0])
            const written = file.slice(0, file.lastIndexOf("/"))
            compare(Rig.filesIn(written), [file.slice(file.lastIndexOf("/") + 1)])
            compare(composer.text, "", "the picture is not pasted as text")
            clipboard.discardPasted(host.inserted)
            compare(Rig.filesIn(written), [])
        }
    }
}
