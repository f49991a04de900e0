import QtQuick
import dwel.vorlane

// A short notice over the item it is made in that the feature is still to come: it fades in,
// stays a second, fades out and destroys itself.
ShadowRectangle {
    id: comingSoon

    signal closed

    radius: 8
    color: Theme.surfaceLowerColor
    width: comingSoonLabel.implicitWidth + 24
    height: comingSoonLabel.implicitHeight + 16
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.top
    anchors.bottomMargin: 8
    opacity: 0
    onClosed: comingSoon.destroy()

    Label {
        id: comingSoonLabel
        anchors.centerIn: parent
        width: 228
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        //% "This feature will be available in the next updates"
        text: qsTrId("CallWindow.ComingSoon.Tooltip")
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
    }
    SequentialAnimation {
        running: true
        NumberAnimation {
            target: comingSoon
            property: "opacity"
            from: 0
            to: 1
            duration: 250
        }
        PauseAnimation {
            duration: 1000
        }
        NumberAnimation {
            target: comingSoon
            property: "opacity"
            from: 1
            to: 0
            duration: 250
        }
        ScriptAction {
            script: comingSoon.closed()
        }
    }
}
