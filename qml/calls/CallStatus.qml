import QtQuick
import dwel.vorlane

// How a finished call is told in a list: its icon, the icon's and the text's colours and the
// text, by kind (a conference, or one-to-one) and outcome; the texts of a conference and of a
// connected call carry the duration (durationMs, milliseconds).
QtObject {
    id: status

    property bool group: false
    property bool connected: false
    property bool incoming: false
    property var durationMs: 0

    readonly property string duration: Format.translated.displayDuration(Number(status.durationMs))
    readonly property string icon: status.group ? "Icon/16/fill/group_call"
                                                : status.connected ? (status.incoming ? "Icon/16/line/incoming"
                                                                                      : "Icon/16/line/outgoing")
                                                                   : (status.incoming ? "Icon/16/line/missed"
                                                                                      : "Icon/16/line/no answer")
    readonly property color iconColor: status.group ? Theme.textSecondaryColor
                                                    : status.connected ? Theme.textAccentColor
                                                                       : status.incoming ? Theme.textErrorColor
                                                                                         : Theme.textSecondaryColor
    readonly property color textColor: !status.group && !status.connected && status.incoming
                                       ? Theme.textErrorColor : Theme.textSecondaryColor
    readonly property string text: {
        if (status.group)
            //% "Conference (%@)"
            return Utils.fill(qsTrId("CallTypeWithDuration.Conference"), status.duration)
        if (status.connected)
            return status.incoming
                    //% "Incoming (%@)"
                    ? Utils.fill(qsTrId("CallTypeWithDuration.Incoming"), status.duration)
                    //% "Outgoing (%@)"
                    : Utils.fill(qsTrId("CallTypeWithDuration.Outgoing"), status.duration)
        return status.incoming
                //% "Missed"
                ? qsTrId("CallType.Missed")
                //% "Cancelled"
                : qsTrId("CallType.Cancelled")
    }
}
