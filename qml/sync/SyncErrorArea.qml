import QtQuick
import dwel.vorlane

// The error screen of a failed linking, whose retry starts the linking anew.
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
