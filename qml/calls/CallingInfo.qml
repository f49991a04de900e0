import QtQuick
import dwel.vorlane
import "CallRules.js" as Rules

// The line that tells how far the call is: dots and "Calling..." (an outgoing call), "is calling
// you" (an incoming one), "Waiting for members" and the like, by the window's state.
Row {
    id: root

    property var callWindow: null
    readonly property string state: Rules.callingText(root.callWindow.isActive,
                                                      root.callWindow.isIncoming,
                                                      root.callWindow.isGroupCall)

    spacing: px(8)

    DotBusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        objectName: "callingInfoLabel"
        anchors.verticalCenter: parent.verticalCenter
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
        text: root.state === "connecting"
              //% "Establishing secured connection"
              ? qsTrId("VoiceCallViewController.Connecting")
              : root.state === "dialing"
                //% "is calling you"
                ? qsTrId("VoiceCallViewController.CallingYou")
                : root.state === "waitingForMembers"
                  //% "Waiting for members"
                  ? qsTrId("GroupCall.WaitingForParticipants")
                  //% "Calling..."
                  : qsTrId("VoiceCallViewController.Calling")
    }
}
