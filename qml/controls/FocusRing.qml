import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The ring a button shows while the keyboard has put the focus on it (Tab, not a click): an
// accent outline just outside the control's shape, so it shows on a filled accent button too.
// It fills its parent, the control.
Rectangle {
    id: ring

    required property T.Control control
    // The corner radius of the control's shape.
    property real controlRadius: px(12)
    readonly property real gap: px(4)

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -ring.gap
    radius: ring.controlRadius + ring.gap
    color: "transparent"
    border.width: px(2)
    border.color: Theme.textAccentColor
    visible: ring.control.visualFocus
}
