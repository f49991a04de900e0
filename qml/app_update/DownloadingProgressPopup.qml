import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The download of a required update over the blocked window: the progress of the updates page
// with the hints of this flow. A ready update restarts into the updater tool; a cancelled
// download takes this popup off, back to the install question; a failed one gives way to the
// error popup, which quits or tries again.
Popup {
    id: root

    width: px(460)
    height: progress.height
    padding: 0
    closePolicy: T.Popup.NoAutoClose

    AppUpdateProgress {
        id: progress

        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        objectName: "downloadProgress"
        width: root.width
        color: Theme.surfaceBgAlertsColor
        titleLabel.horizontalAlignment: Text.AlignHCenter
        titleLabel.font: Theme.boldTitle3Font
        hintLabel.horizontalAlignment: Text.AlignHCenter
        //% "Please do not close the application until the file download is complete. The application will restart after the download"
        hintLabel.text: qsTrId("HardUpdateDialog.DownloadingHint")
        hintLabel.color: Theme.textPrimaryColor
        hintLabel.font: Theme.regularBodyFont
    }

    Connections {
        target: App.updater

        function onStatusChanged(): void {
            switch (App.updater.status) {
            case ApplicationUpdater.ReadyToUpdate:
                App.restart()
                break
            case ApplicationUpdater.UpdateAvailable:
                popPopup()
                break
            case ApplicationUpdater.DownloadingError:
                popPopup()
                pushPopup("./app_update/DownloadingErrorPopup.qml")
                break
            }
        }
    }
}
