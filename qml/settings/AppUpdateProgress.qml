import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The panel of a running update download: a title, a hint, the progress bar with its cancel
// button and the amounts received, which say the update is being prepared once the unpacking
// begins. A download of unknown size runs the bar without an end and shows what came so far.
// It follows the updater by its signals for its whole life, shown or not; the cancel asks first
// and cancels only a download still running. Its users restyle the labels through titleLabel
// and hintLabel.
Rectangle {
    id: root

    readonly property alias titleLabel: titleLabel
    readonly property alias hintLabel: hintLabel
    // What the amounts line says: the amounts received, until the unpacking begins.
    // The last progress report: bytes loaded, and the total (0 or less while unknown).
    property real __bytesLoaded: -1
    property real __bytesTotal: 0
    readonly property string __loadedText: root.__bytesLoaded < 0 ? ""
                                           : root.__bytesTotal > 0
                                             ? Format.translated.fileSize(root.__bytesLoaded) + " / "
                                               + Format.translated.fileSize(root.__bytesTotal)
                                             : Format.translated.fileSize(root.__bytesLoaded)
    property bool __preparing: false

    height: column.implicitHeight
    radius: px(12)
    color: Theme.surfaceLowerColor

    function __confirmCancel(): void {
        //% "Do you really want to cancel the update download?"
        showConfirmationDialog(qsTrId("AppUpdateDialog.CancelDownloading"),
                               //% "Yes"
                               qsTrId("button.yes"),
                               //% "No"
                               qsTrId("button.no"), true, () => {
                                   if (App.updater.status === ApplicationUpdater.Downloading)
                                       App.updater.cancelLoading()
                               })
    }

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
            id: titleLabel

            objectName: "progressTitle"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            wrapMode: Text.WordWrap
            //% "Downloading the update..."
            text: qsTrId("AppUpdatePage.Downloading.Title")
        }
        Item {
            Layout.preferredHeight: px(8)
        }
        Label {
            id: hintLabel

            objectName: "progressHint"
            Layout.fillWidth: true
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            wrapMode: Text.WordWrap
            //% "Please do not close the application"
            text: qsTrId("AppUpdatePage.Downloading.Hint")
        }
        Item {
            Layout.preferredHeight: px(8)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(8)

            ProgressBar {
                id: progressBar

                objectName: "progressBar"
                Layout.fillWidth: true
                Layout.preferredHeight: px(8)
                Layout.alignment: Qt.AlignVCenter
                from: 0
            }
            ToolButton {
                objectName: "cancelDownloadButton"
                Layout.alignment: Qt.AlignVCenter
                icon.source: Theme.image("icon/24/line/close")
                highlighted: false
                onClicked: root.__confirmCancel()
            }
        }
        Label {
            id: progressLabel

            objectName: "progressAmounts"
            Layout.fillWidth: true
            //% "Preparing update..."
            text: root.__preparing ? qsTrId("AppUpdatePage.Preparing") : root.__loadedText
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            wrapMode: Text.WordWrap
        }
        Item {
            Layout.preferredHeight: px(16)
        }
    }

    // Made while the update unpacks (the updates page opened then), it says so at once.
    Component.onCompleted: updaterConnections.onStatusChanged()

    Connections {
        id: updaterConnections

        target: App.updater

        function onProgressChanged(bytesLoaded: real, bytesTotal: real): void {
            const known = bytesTotal > 0
            progressBar.indeterminate = !known
            progressBar.to = known ? bytesTotal : 1
            progressBar.value = known ? bytesLoaded : 0
            root.__preparing = false
            root.__bytesLoaded = bytesLoaded
            root.__bytesTotal = bytesTotal
        }
        function onStatusChanged(): void {
            if (App.updater.status === ApplicationUpdater.Extracting) {
                // Everything has come: a bar without an end stops full.
                if (progressBar.indeterminate) {
                    progressBar.indeterminate = false
                    progressBar.value = progressBar.to
                }
                root.__preparing = true
            }
        }
    }
}
