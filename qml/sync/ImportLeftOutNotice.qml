import QtQuick
import dwel.vorlane

// Once a linking has completed: how many of the main device's records its import left out. The
// person is told once, by the window's error dialog.
QtObject {
    id: notice

    readonly property Connections __sync: Connections {
        function onStatusChanged() {
            notice.tell()
        }
        function onImportLeftOutChanged() {
            notice.tell()
        }

        target: Messenger.sync
    }

    function tell(): void {
        const count = Messenger.sync.importLeftOut
        if (isMaster || count <= 0 || Messenger.sync.status !== SyncManager.Completed)
            return
        Messenger.sync.acknowledgeImportLeftOut()
        //% "%n item(s) from your phone were left out: they could not be saved here"
        showErrorDialog(qsTrId("Sync.ImportLeftOut.Message", count),
                        //% "Chat history transferred"
                        qsTrId("Sync.ImportLeftOut.Title"))
    }
}
