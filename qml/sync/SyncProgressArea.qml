import QtQuick
import dwel.vorlane
import "../Utils.js" as Utils

// The progress screen while the main device's data arrives, is checked and saved, with the
// download's percentage; the linking can be cancelled until the import begins.
Item {
    id: progressArea

    required property int status

    // Whole percent of a download, half up, within 0..100; 0 while the total is unknown.
    function downloadPercent(received: real, total: real): int {
        if (!(total > 0))
            return 0
        return Math.max(0, Math.min(100, Math.round(received / total * 100)))
    }

    function confirmCancel(): void {
        showConfirmationDialogMessage(
                    //% "Do you really want to cancel synchronization?"
                    qsTrId("Sync.CancelDialog.TitleText"),
                    //% "All progress will be lost"
                    qsTrId("Sync.CancelDialog.DescriptionText"),
                    //% "Yes"
                    qsTrId("button.yes"),
                    //% "No"
                    qsTrId("button.no"), true, () => {
                        // The dialog may have stayed open while the import began: a reset now
                        // would lose what it writes.
                        if (Messenger.sync.status >= SyncManager.Importing)
                            return
                        Messenger.sync.cancelSync()
                        Messenger.sync.requestSyncId()
                        Messenger.sync.generateSyncPass()
                    })
    }

    objectName: "progressArea"

    Connections {
        target: Messenger.sync

        function onStatusChanged() {
            if (Messenger.sync.status === SyncManager.Downloading)
                progressLabel.downloadPercentage = 0
        }
        function onDownloadProgress(bytesReceived, bytesTotal) {
            progressLabel.downloadPercentage = progressArea.downloadPercent(bytesReceived, bytesTotal)
        }
    }

    Column {
        id: progressCenterArea

        anchors.centerIn: parent
        width: px(246)
        spacing: px(16)

        SyncSpinner {
            objectName: "progressSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            width: px(32)
            height: px(32)
        }
        Label {
            id: progressLabel

            property int downloadPercentage: 0

            objectName: "progressLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: px(8)
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            text: {
                switch (progressArea.status) {
                case SyncManager.Uploading:
                    //% "Waiting for data"
                    return qsTrId("Sync.ProgressArea.SyncStatus.Uploading.LabelText")
                case SyncManager.Downloading:
                    //% "Receiving data (%@%)"
                    return Utils.fill(qsTrId("Sync.ProgressArea.SyncStatus.Downloading.LabelText"),
                                      [progressLabel.downloadPercentage])
                case SyncManager.Extracting:
                    //% "Data validation"
                    return qsTrId("Sync.ProgressArea.SyncStatus.Extracting.LabelText")
                default:
                    //% "Data saving"
                    return qsTrId("Sync.ProgressArea.SyncStatus.Importing.LabelText")
                }
            }
        }
    }
    Button {
        id: cancelButton

        objectName: "cancelSyncButton"
        anchors.top: progressCenterArea.bottom
        anchors.topMargin: px(16)
        anchors.horizontalCenter: parent.horizontalCenter
        width: px(246)
        visible: progressArea.status < SyncManager.Importing
        flat: true
        danger: true
        focus: progressArea.visible
        //% "Cancel synchronization"
        text: qsTrId("Sync.ProgressArea.Cancel.ButtonText")
        onClicked: progressArea.confirmCancel()
    }
}
