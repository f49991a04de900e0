import QtQuick
import dwel.vorlane

// The note "End the active call to make a new one" under the call button that was pressed: a
// shadowed box that fades in over 250 ms, stays a second, fades out over 250 ms and then
// announces its end (closed) for its creator to destroy it. Its creator places it.
ShadowRectangle {
    id: control

    // The button the note points at.
    property Item item: null

    signal closed

    objectName: "callAlreadyActiveTooltip"
    width: label.paintedWidth + px(24)
    height: label.paintedHeight + px(16)
    radius: px(8)
    color: Theme.surfaceLowerColor
    opacity: 0

    Label {
        id: label

        objectName: "callAlreadyActiveText"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
        //% "End the active call to make a new one"
        text: qsTrId("CallAlreadyActive.Tooltip")
    }

    SequentialAnimation {
        running: true

        NumberAnimation {
            target: control
            property: "opacity"
            from: 0
            to: 1
            duration: 250
        }
        PauseAnimation {
            duration: 1000
        }
        NumberAnimation {
            target: control
            property: "opacity"
            from: 1
            to: 0
            duration: 250
        }
        ScriptAction {
            script: control.closed()
        }
    }
}
