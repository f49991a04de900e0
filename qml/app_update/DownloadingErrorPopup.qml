import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The failed download of a required update: the window stays blocked, so the way out is to
// close the application or to try the download again, which brings the progress back.
Popup {
    id: root

    width: px(460)
    closePolicy: T.Popup.NoAutoClose

    function __retry(): void {
        App.updater.startLoading()
        popPopup()
        pushPopup("./app_update/DownloadingProgressPopup.qml")
    }

    ColumnLayout {
        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Label {
            objectName: "downloadErrorTitle"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.boldTitle3Font
            color: Theme.textErrorColor
            //% "Download Error"
            text: qsTrId("AppUpdatePage.DownloadingError.Title")
        }
        Item {
            Layout.preferredHeight: px(12)
        }
        Label {
            objectName: "downloadErrorHint"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.regularBodyFont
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
                objectName: "closeApplicationButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //% "Close application"
                text: qsTrId("HardUpdateDialog.DownloadingError.CloseButton")
                onClicked: quitApplication()
            }
            Button {
                objectName: "retryButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                //% "Try again"
                text: qsTrId("HardUpdateDialog.DownloadingError.RetryButton")
                onClicked: root.__retry()
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: root.visible
        onActivated: root.__retry()
    }
}
