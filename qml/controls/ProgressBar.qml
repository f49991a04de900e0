import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "ControlRules.js" as Rules

// A flat bar: a faint track and an accent fill from the leading edge over the share done. A bar
// whose end is not known (indeterminate) runs a short accent segment along the track instead.
T.ProgressBar {
    id: control

    background: Rectangle {
        implicitHeight: px(8)
        radius: px(4)
        color: Theme.textSecondaryColor
        opacity: 0.2
    }

    contentItem: Item {
        // The place of the indeterminate segment, 0 to 1 over one run.
        property real phase
        readonly property var span: control.indeterminate ? Rules.indeterminateSpan(phase, 0.3)
                                                          : [0, control.position]

        implicitHeight: px(8)

        Rectangle {
            objectName: "fill"
            x: control.mirrored ? parent.width * (1 - parent.span[1]) : parent.width * parent.span[0]
            width: parent.width * (parent.span[1] - parent.span[0])
            height: parent.height
            radius: px(4)
            color: Theme.textAccentColor
        }

        NumberAnimation on phase {
            from: 0
            to: 1
            duration: 1500
            loops: Animation.Infinite
            running: control.indeterminate && control.visible
        }
    }
}
