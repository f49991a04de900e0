import QtQuick
import QtTest
import dwel.vorlane
import dwel.vorlane.controls
import vorlane.test

// The edit menu of the text fields, opened by a right click: its entries follow the field's text
// and selection and the clipboard, each does what it says, a menu is made for each showing, and
// a host that takes files gets the clipboard's files (folders left out) or its picture written to
// a file, which it hands back when it does not send it.
TestHost {
    id: host

    // What the host that takes files was handed.
    property var inserted: []
    readonly property string thisFile: String(Qt.resolvedUrl("tst_MessageFieldMenu.qml"))
    readonly property string thisFolder: String(Qt.resolvedUrl("."))

    Column {
        x: 30
        y: 40
        spacing: 20

        TextField {
            id: field

            objectName: "field"
            width: 300
        }
        ValidationTextField {
            id: validated

            width: 300
            text: "in a box"
        }
        TextField {
            id: locked

            width: 300
            text: "locked"
            enabled: false
        }
        TextField {
            id: password

            width: 300
            echoMode: TextInput.Password
            text: "secret"
        }
    }

    // The composer's kind of host.
    MessageFieldMenu {
        id: filesMenu

        textField: field
        canPasteFile: true
        onFilesInserted: files => host.inserted = files
    }

    WindowFocus {
        id: focusedWindow
    }

    TestCase {
        name: "MessageFieldMenu"
        when: windowShown

        readonly property var entries: ["cutItem", "copyItem", "pasteItem", "selectAllItem",
            "deleteSelectionItem"]

        function init() {
            Rig.reset()
            clipboard.text = ""
            field.text = ""
            host.inserted = []
        }

        function cleanup() {
            const menu = menuOf(field)
            if (menu)
                menu.close()
            tryVerify(() => menuOf(field) === null)
            if (filesMenu.visible)
                filesMenu.close()
            tryCompare(filesMenu.menu, "isOpen", false)
        }

        function menuOf(textField) {
            return findChild(textField, "menuLoader").item
        }

        // A right click at a point of the field; the menu it opened, once it has the focus.
        function rightClick(textField, x, y) {
            mouseClick(textField, x, y, Qt.RightButton)
            const menu = menuOf(textField)
            verify(menu !== null, "no menu")
            tryCompare(menu.menu, "isOpen", true)
            focusedWindow.window = menu
            tryCompare(focusedWindow, "focused", true)
            return menu
        }

        function openFilesMenu() {
            filesMenu.popup(40, 40)
            tryCompare(filesMenu.menu, "isOpen", true)
            focusedWindow.window = filesMenu
            tryCompare(focusedWindow, "focused", true)
        }

        function entry(menu, name) {
            return findChild(menu.menu.contentItem, name)
        }

        function enabledEntries(menu) {
            return entries.map(name => entry(menu, name).enabled)
        }

        function test_entriesFollowTheField_data() {
            return [{
                    "tag": "empty field, empty clipboard",
                    "text": "",
                    "select": [0, 0],
                    "clipboard": "",
                    "enabled": [false, false, false, false, false]
                }, {
                    "tag": "empty field, text on the clipboard",
                    "text": "",
                    "select": [0, 0],
                    "clipboard": "copied",
                    "enabled": [false, false, true, false, false]
                }, {
                    "tag": "text, no selection",
                    "text": "hello world",
                    "select": [3, 3],
                    "clipboard": "",
                    "enabled": [false, false, false, true, false]
                }, {
                    "tag": "text and a selection",
                    "text": "hello world",
                    "select": [6, 11],
                    "clipboard": "copied",
                    "enabled": [true, true, true, true, true]
                }]
        }

        function test_entriesFollowTheField(data) {
            clipboard.text = data.clipboard
            field.text = data.text
            field.select(data.select[0], data.select[1])
            const menu = rightClick(field, 40, 10)
            compare(enabledEntries(menu), data.enabled)
            compare(menu.textField, field)
            compare(menu.canPasteFile, false)
            // The right press never reached the field.
            compare(field.selectionStart, data.select[0])
            compare(field.selectionEnd, data.select[1])
        }

        // The menu's top-left corner on the pointer; closed, it is gone, and the next right click
        // makes a new one.
        function test_openedAtThePointerAndMadeEachTime() {
            const menu = rightClick(field, 40, 10)
            const point = field.mapToItem(null, 40, 10)
            compare(menu.x + menu.shadowOffset.x, host.Window.window.x + point.x)
            compare(menu.y + menu.shadowOffset.y, host.Window.window.y + point.y)
            keyClick(Qt.Key_Escape)
            tryVerify(() => menuOf(field) === null)
            const again = rightClick(field, 60, 10)
            verify(again !== null)
            compare(again.x + again.shadowOffset.x, host.Window.window.x + point.x + 20)
        }

        function test_actions_data() {
            return [{
                    "tag": "cut",
                    "entry": "cutItem",
                    "text": "hello ",
                    "clipboard": "world",
                    "selected": ""
                }, {
                    "tag": "copy",
                    "entry": "copyItem",
                    "text": "hello world",
                    "clipboard": "world",
                    "selected": "world"
                }, {
                    "tag": "paste over the selection",
                    "entry": "pasteItem",
                    "text": "hello earlier",
                    "clipboard": "earlier",
                    "selected": ""
                }, {
                    "tag": "select all",
                    "entry": "selectAllItem",
                    "text": "hello world",
                    "clipboard": "earlier",
                    "selected": "hello world"
                }, {
                    "tag": "delete leaves the clipboard",
                    "entry": "deleteSelectionItem",
                    "text": "hello ",
                    "clipboard": "earlier",
                    "selected": ""
                }]
        }

        // A selection made before the right click is what the entry acts on.
        function test_actions(data) {
            clipboard.text = "earlier"
            field.text = "hello world"
            field.forceActiveFocus()
            field.select(6, 11)
            const menu = rightClick(field, 40, 10)
            mouseClick(entry(menu, data.entry))
            compare(field.text, data.text)
            compare(clipboard.text, data.clipboard)
            compare(field.selectedText, data.selected)
            tryVerify(() => menuOf(field) === null)
            // The focus is back in the field.
            focusedWindow.window = host.Window.window
            tryCompare(focusedWindow, "focused", true)
            verify(field.activeFocus)
        }

        // What Paste may do, by what the clipboard holds, in a plain field and in a host that
        // takes files.
        function test_pasteByClipboard_data() {
            return [{
                    "tag": "text",
                    "fill": () => clipboard.text = "words",
                    "plain": true,
                    "files": true
                }, {
                    "tag": "a file and a folder",
                    "fill": () => clipboard.urls = [host.thisFile, host.thisFolder],
                    "plain": false,
                    "files": true
                }, {
                    "tag": "folders only",
                    "fill": () => clipboard.urls = [host.thisFolder],
                    "plain": false,
                    "files": false
                }, {
                    "tag": "a picture",
                    "fill": () => Rig.setClipboardImage("red", 8, 6),
                    "plain": false,
                    "files": true
                }, {
                    "tag": "nothing",
                    "fill": () => clipboard.text = "",
                    "plain": false,
                    "files": false
                }]
        }

        function test_pasteByClipboard(data) {
            data.fill()
            field.text = "hello"
            const menu = rightClick(field, 40, 10)
            compare(entry(menu, "pasteItem").enabled, data.plain)
            compare(entry(filesMenu, "pasteItem").enabled, data.files)
        }

        // The files go to the host, folders left out, and the text stays as it is.
        function test_pasteFiles() {
            clipboard.urls = [host.thisFile, host.thisFolder]
            field.text = "hello"
            openFilesMenu()
            mouseClick(entry(filesMenu, "pasteItem"))
            compare(host.inserted, [host.thisFile])
            compare(field.text, "hello")
            verify(Journal.count("qmlUtils", "pathsIsFolders") > 0)
        }

        // A pasted picture becomes one private file; handed back unsent, it is gone.
        function test_pastedPictureHandedBack() {
            Rig.setClipboardImage("red", 8, 6)
            openFilesMenu()
            mouseClick(entry(filesMenu, "pasteItem"))
            compare(host.inserted.length, 1)
            const file = host.inserted[0]
            verify(file.startsWith("file:///"))
            const folder = file.substring(0, file.lastIndexOf("/"))
            verify(Rig.filesIn(folder).length === 1, Rig.filesIn(folder).join())
            verify(/image_[0-9_]+\.jpg$/.test(file), file)
            clipboard.discardPasted(host.inserted)
            compare(Rig.filesIn(folder), [])
        }

        // The Paste entry follows the clipboard while the menu shows.
        function test_pasteFollowsTheClipboard() {
            field.text = "hello"
            const menu = rightClick(field, 40, 10)
            verify(!entry(menu, "pasteItem").enabled)
            clipboard.text = "new"
            verify(entry(menu, "pasteItem").enabled)
            clipboard.urls = [host.thisFile]
            verify(!entry(menu, "pasteItem").enabled)
        }

        function test_fieldInABox() {
            const inner = validated.textField
            const menu = rightClick(inner, 40, 10)
            compare(menu.textField, inner)
            verify(entry(menu, "selectAllItem").enabled)
        }

        function test_disabledFieldOpensNothing() {
            mouseClick(locked, 40, 10, Qt.RightButton)
            wait(50)
            compare(menuOf(locked), null)
        }

        // A field that hides its text copies none of it.
        function test_passwordCopiesNothing() {
            clipboard.text = "earlier"
            password.forceActiveFocus()
            password.selectAll()
            const menu = rightClick(password, 40, 10)
            mouseClick(entry(menu, "copyItem"))
            compare(clipboard.text, "earlier")
            tryVerify(() => menuOf(password) === null)
        }
    }
}
