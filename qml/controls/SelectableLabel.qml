import QtQuick
import dwel.vorlane

// One block of a message text as read-only rich text: selected with the mouse, by characters
// from the press to the pointer and by words on a double click; a drag that leaves the block
// goes on selecting in the other message texts of the list (listView's moveOutside), and a press
// anywhere clears every selection (clearSelection). A click that selects nothing on a link
// activates it. Ctrl+C reaches the list's copy of several selections and still copies this
// block's own. The text cursor is never drawn. sourceText is the rich text to show (as the
// parser wrote it: peer text escaped); a block of one to five emoji alone shows them large.
// Where the link under the pointer leads (linkDestination of its address) shows in a tip beside
// the pointer.
EmojiTextEdit {
    id: root

    // The chat page's message list; its clearSelection and moveOutside tie the selections of all
    // message texts together.
    property var listView
    // A link's check is running: the pointer shows it.
    property bool linkBusy: false
    // The address a link leads to, as the tip shows it.
    property var linkDestination: link => link
    // The link under the pointer; empty when there is none.
    readonly property string pointedLink: mouseArea.pointedLink

    function __followDrag(mouse: var): void {
        root.moveCursorSelection(root.positionAt(mouse.x, mouse.y), TextEdit.SelectCharacters)
        if (!root.listView || (mouse.x >= 0 && mouse.x <= root.width && mouse.y >= 0 && mouse.y <= root.height))
            return
        const pointer = mouseArea.mapToItem(root.listView, mouse.x, mouse.y)
        const press = mouseArea.mapToItem(root.listView, mouse.x, mouseArea.pressedY)
        root.listView.moveOutside(pointer.x, pointer.y, press.y, mouse.y > 0)
    }

    // A drag that began in another block: the part of this one between the press and the pointer.
    function __selectFromOutside(px: int, py: int, pressedY: int, dir: bool): void {
        const pointer = root.mapFromItem(root.listView, px, py)
        const press = root.mapFromItem(root.listView, px, pressedY)
        const position = root.positionAt(pointer.x, pointer.y)
        if (press.y < 0 && dir) {
            if (root.selectionStart !== 0 || root.selectedText === "")
                root.cursorPosition = 0
            root.moveCursorSelection(position, TextEdit.SelectCharacters)
        } else if (press.y > 0 && !dir) {
            if (root.selectionEnd !== root.length || root.selectedText === "")
                root.cursorPosition = root.length
            root.moveCursorSelection(position, TextEdit.SelectCharacters)
        } else if (root.selectedText !== "") {
            root.deselect()
        }
    }

    readOnly: true
    cursorVisible: false
    selectByMouse: false
    activeFocusOnPress: false
    wrapMode: TextEdit.Wrap
    selectionColor: Theme.surfaceDimmerAccentColor
    selectedTextColor: Theme.textAlwaysWhiteColor

    Keys.onPressed: event => {
        event.accepted = false
        if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier) && root.listView)
            root.listView.copyPressed()
    }

    Connections {
        target: root.listView ?? null
        enabled: !mouseArea.pressed

        function onClearSelection() {
            root.deselect()
        }
        function onMoveOutside(px, py, pressedY, dir) {
            root.__selectFromOutside(px, py, pressedY, dir)
        }
    }

    MouseArea {
        id: mouseArea

        // The y of the last press, in the block's coordinates.
        property int pressedY: 0
        property string pointedLink: ""
        readonly property bool overLink: mouseArea.pointedLink !== ""

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        preventStealing: true
        cursorShape: root.linkBusy ? Qt.BusyCursor
                                   : mouseArea.overLink && !mouseArea.pressed ? Qt.PointingHandCursor : Qt.IBeamCursor

        onPressed: mouse => {
            if (root.listView)
                root.listView.clearSelection()
            mouseArea.pressedY = mouse.y
            root.deselect()
            root.forceActiveFocus()
            root.cursorPosition = root.positionAt(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (mouseArea.pressed)
                root.__followDrag(mouse)
            else
                mouseArea.pointedLink = root.linkAt(mouse.x, mouse.y)
        }
        onEntered: mouseArea.pointedLink = root.linkAt(mouseArea.mouseX, mouseArea.mouseY)
        onExited: mouseArea.pointedLink = ""
        onClicked: mouse => {
            if (root.selectedText !== "")
                return
            const link = root.linkAt(mouse.x, mouse.y)
            if (link !== "")
                root.linkActivated(link)
        }
        onDoubleClicked: root.selectWord()
    }

    // Made only while the pointer is on a link: a message list holds many blocks.
    Loader {
        active: mouseArea.overLink

        sourceComponent: LinkTargetTip {
            x: Math.min(mouseArea.mouseX, root.width)
            y: mouseArea.mouseY + px(20)
            visible: !mouseArea.pressed
            text: root.linkDestination(mouseArea.pointedLink)
        }
    }
}
