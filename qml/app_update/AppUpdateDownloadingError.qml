import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The panel of a failed update download on the updates page: Cancel gives the download up (the
// update is offered again), Try again starts it anew.
Rectangle {
    id: root

    height: column.implicitHeight
    radius: px(12)
    color: Theme.surfaceLowerColor

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: px(16)
        anchors.rightMargin: px(16)
        spacing: 0

        Item {
            Layout.preferredHeight: px(16)
        }
        Label {
            objectName: "errorTitle"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font: Theme.boldBodyFont
            color: Theme.textErrorColor
            //% "Download Error"
            text: qsTrId("AppUpdatePage.DownloadingError.Title")
        }
        Item {
            Layout.preferredHeight: px(8)
        }
        Label {
            objectName: "errorHint"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font: Theme.regularFootnoteFont
            color: Theme.textPrimaryColor
            //% "Please check your internet connection and try again"
            text: qsTrId("AppUpdatePage.DownloadingError.Hint")
        }
        Item {
            Layout.preferredHeight: px(16)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            Button {
                objectName: "errorCancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //% "Cancel"
                text: qsTrId("button.cancel")
                onClicked: App.updater.cancelLoading()
            }
            Button {
                objectName: "errorRetryButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                //% "Try again"
                text: qsTrId("AppUpdatePage.DownloadingError.ButtonRetry")
                onClicked: App.updater.startLoading()
            }
        }
        Item {
            Layout.preferredHeight: px(16)
        }
    }
}
