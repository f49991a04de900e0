import QtQuick
import dwel.vorlane
import "ControlRules.js" as Rules

// The white ring over an attachment in transfer: an arc from 12 o'clock, clockwise over the share
// done. Until the progress first changes it is a half ring that turns once a second while the
// transfer runs (none while it is paused); it turns again whenever the progress is back at 0 on
// a running transfer. The turn is the painted canvas rotating, with no repaint.
Item {
    id: root

    property real progress: 0
    property bool updownloadActive: true

    property bool __progressSeen: false

    implicitWidth: px(46)
    implicitHeight: px(46)

    onProgressChanged: root.__progressSeen = true

    Canvas {
        id: canvas

        readonly property real degree: Rules.ringDegree(root.__progressSeen, root.progress,
                                                        root.updownloadActive)

        objectName: "ring"
        anchors.fill: parent
        antialiasing: true

        onDegreeChanged: canvas.requestPaint()
        onPaint: {
            const context = canvas.getContext("2d")
            context.reset()
            const start = 270 * Math.PI / 180
            const end = (270 + canvas.degree) * Math.PI / 180
            context.lineCap = "round"
            context.lineWidth = px(3)
            context.beginPath()
            context.arc(root.width / 2, root.height / 2, root.width / 2 - px(3), start, end, false)
            context.strokeStyle = Theme.textAlwaysWhiteColor
            context.stroke()
        }

        RotationAnimator {
            id: animation

            objectName: "spin"
            target: canvas
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: Rules.ringSpins(root.progress, root.updownloadActive)
            onRunningChanged: {
                if (!running)
                    canvas.rotation = 0
            }
        }
    }
}
