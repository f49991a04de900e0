import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// One tab of the navigation bar: its icon alone, in the accent colour while checked. The text
// stays the button's name for assistive tools and is not drawn. Reached by Tab, it shows a ring
// and Return or Enter clicks it; Escape hands the focus back to the right pane.
T.Button {
    id: control

    property url source

    checkable: true
    implicitWidth: px(42)
    implicitHeight: px(42)
    Accessible.name: control.text
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onEscapePressed: focusToRightPane()

    background: Item {}
    contentItem: Item {
        ColorizedImage {
            objectName: "navigationIcon"
            anchors.centerIn: parent
            source: control.source
            color: control.checked ? Theme.textAccentColor : Theme.textSecondaryColor
        }
        Rectangle {
            objectName: "navigationFocusRing"
            anchors.centerIn: parent
            width: control.implicitWidth
            height: control.implicitHeight
            radius: px(8)
            color: "transparent"
            border.width: px(2)
            border.color: Theme.textAccentColor
            visible: control.visualFocus
        }
    }
}
