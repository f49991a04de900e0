import QtQuick
import dwel.vorlane

// The error screen of a failed linking, whose retry starts the linking anew; below the error,
// what went wrong with the snapshot when the manager knows it.
Item {
    id: errorArea

    objectName: "errorArea"

    Column {
        id: errorCenterArea

        anchors.centerIn: parent
        width: px(246)
        spacing: px(16)

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: Theme.image("Icon/32/line/Error")
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: px(8)
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            //% "An error occurred"
            text: qsTrId("Sync.ErrorArea.ErrorMessage.LabelText")
        }
        Label {
            objectName: "errorReasonLabel"
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            text: {
                switch (Messenger.sync.errorReason) {
                case SyncManager.SnapshotTooLarge:
                    //% "The data from your phone does not fit on this computer. Free some disk space, then retry."
                    return qsTrId("Sync.ErrorArea.TooLarge.LabelText")
                case SyncManager.SnapshotDamaged:
                    //% "The data from your phone arrived damaged. Retry to have it sent again."
                    return qsTrId("Sync.ErrorArea.Damaged.LabelText")
                default:
                    return ""
                }
            }
        }
    }
    Button {
        id: retryButton

        objectName: "retryButton"
        anchors.top: errorCenterArea.bottom
        anchors.topMargin: px(16)
        anchors.horizontalCenter: parent.horizontalCenter
        width: px(246)
        flat: true
        danger: true
        focus: errorArea.visible
        //% "Retry"
        text: qsTrId("Sync.ErrorArea.Retry.ButtonText")
        onClicked: {
            Messenger.sync.cancelSync()
            Messenger.sync.generateSyncPass()
            Messenger.sync.requestSyncId()
        }
    }
}
