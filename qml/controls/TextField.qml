import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl as Impl
import dwel.vorlane

// The interface's single-line text field: a flat rounded background and a placeholder that
// shows while the field is empty (also while it has focus, unless the text is centred). The wide
// padding leaves room for an icon at the trailing end; a right-to-left layout swaps the sides,
// as the text and the icons anchored in the field change sides there; the text and the cursor of
// an empty field start at the leading end, whatever the script typed. A right click opens the
// edit menu at the pointer, made for that one showing; the field keeps its selection for it.
T.TextField {
    id: control

    function __openMenu(x: real, y: real): void {
        const point = control.mapToItem(mainWindow.contentItem, x, y)
        menuLoader.source = "../chats/MessageFieldMenu.qml"
        const menu = menuLoader.item
        menu.textField = control
        menu.closed.connect(() => menuLoader.source = "")
        menu.popup(point.x, point.y)
    }

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    topPadding: px(9)
    bottomPadding: px(9)
    leftPadding: LayoutMirroring.enabled ? px(40) : px(16)
    rightPadding: LayoutMirroring.enabled ? px(16) : px(40)
    font: Theme.regularBodyFont
    color: Theme.textPrimaryColor
    placeholderTextColor: Theme.textSecondaryColor
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignLeft

    Impl.PlaceholderText {
        id: placeholder

        objectName: "placeholder"
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        renderType: control.renderType
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
                 && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
    }

    // Right clicks only: the field keeps its cursor and selection, and left presses reach it.
    MouseArea {
        objectName: "editMenuArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        propagateComposedEvents: true
        cursorShape: Qt.IBeamCursor
        onClicked: mouse => control.__openMenu(mouse.x, mouse.y)
    }

    Loader {
        id: menuLoader

        objectName: "menuLoader"
    }

    background: Rectangle {
        color: Theme.surfaceBgColor
        radius: px(8)
    }
}
