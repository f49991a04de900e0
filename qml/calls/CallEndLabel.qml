import QtQuick
import dwel.vorlane
import "CallRules.js" as Rules

// How the call ended: "Call ended" in the secondary colour, "Call failed", "User is busy" and
// "Call declined" in the error colour.
Label {
    id: root

    property bool declined: false
    property bool userBusy: false
    property bool failed: false
    readonly property string kind: Rules.endLabel(root.declined, root.userBusy, root.failed)

    objectName: "callEndLabel"
    font: Theme.boldBodyFont
    color: root.kind === "declined" ? Theme.textSecondaryColor : Theme.textErrorColor
    text: root.kind === "failed"
          //% "Call failed"
          ? qsTrId("CallWindow.CallEndedLabel.FailedText")
          : root.kind === "declined"
          //% "Call ended"
          ? qsTrId("CallWindow.CallEndedLabel.DeclinedText")
          : root.kind === "busy"
            //% "User is busy"
            ? qsTrId("CallWindow.CallEndedLabel.BusyText")
            //% "Call declined"
            : qsTrId("CallWindow.CallEndedLabel.RejectedText")
}
