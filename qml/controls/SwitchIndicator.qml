import QtQuick
import dwel.vorlane
import "ControlRules.js" as Rules

// The track and knob of a switch. The knob travels to its end at a steady speed, and follows the
// pointer at once while the switch is held; the track's colour changes at once.
Item {
    id: root

    required property var button
    // How far the knob keeps from the ends of the track.
    property real inset: 0

    implicitWidth: px(32)
    implicitHeight: px(20)

    Rectangle {
        objectName: "track"
        anchors.fill: parent
        radius: px(16)
        // Off, a grey that keeps 3:1 to the row and to the white knob in both themes.
        color: root.button.checked ? Theme.textAccentColor : Theme.surfaceUpper1Color
    }

    Rectangle {
        objectName: "knob"
        x: Rules.knobX(root.button.visualPosition, root.width, width, root.inset)
        y: (root.height - height) / 2
        implicitWidth: px(18)
        implicitHeight: px(18)
        radius: px(9)
        color: "#FFFFFF"

        Behavior on x {
            enabled: !root.button.pressed

            SmoothedAnimation {
                velocity: 200
            }
        }
    }
}
