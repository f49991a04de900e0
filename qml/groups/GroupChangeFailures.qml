import QtQuick
import dwel.vorlane

// The main window's word on a change of a group the user asked for and the server refused (or
// never got): an error dialog naming what did not happen, with the server's reason as plain
// text, or a hint to try again when the request itself failed.
QtObject {
    id: root

    function title(action: string): string {
        switch (action) {
        case "leave":
            //% "Could not leave the group"
            return qsTrId("GroupChangeFailed.Leave")
        case "remove":
            //% "Could not remove the member"
            return qsTrId("GroupChangeFailed.Remove")
        case "delete":
            //% "Could not delete the group"
            return qsTrId("GroupChangeFailed.Delete")
        case "invite":
            //% "Could not add the members"
            return qsTrId("GroupChangeFailed.Invite")
        case "transfer":
            //% "Could not transfer the owner rights"
            return qsTrId("GroupChangeFailed.Transfer")
        default: // a rename
            //% "Could not change the group"
            return qsTrId("GroupChangeFailed.Change")
        }
    }

    readonly property Connections __reports: Connections {
        target: Messenger.groups

        function onGroupChangeFailed(groupUuid: string, action: string, reason: string): void {
            showErrorDialog(reason !== "" ? reason
                                          //% "The server could not be reached. Try again later"
                                          : qsTrId("GroupChangeFailed.NoAnswer"),
                            root.title(action))
        }
    }
}
