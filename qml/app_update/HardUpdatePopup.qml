import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// Blocks the window while the server refuses the running version: nothing behind it shows or
// can be reached, and it never closes. It names the running and the latest version (as plain
// text) and either quits or installs the latest version: the download with its progress on a
// supported system, the unsupported-system notice otherwise.
Popup {
    id: root

    function __install(): void {
        if (App.updater.isSystemVersionSupported) {
            App.updater.startLoading()
            pushPopup("./app_update/DownloadingProgressPopup.qml")
        } else {
            pushPopup("./app_update/OldSystemVersionPopup.qml")
        }
    }

    objectName: "hardUpdatePopup"
    width: px(460)
    closePolicy: T.Popup.NoAutoClose

    T.Overlay.modal: Rectangle {
        objectName: "hardUpdateOverlay"
        color: Theme.surfaceSystemBgColor
    }

    ColumnLayout {
        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Label {
            objectName: "hardUpdateTitle"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            //% "Your version of the app is outdated and no longer supported"
            text: qsTrId("HardUpdateDialog.Title")
        }
        Item {
            Layout.preferredHeight: px(12)
        }
        Label {
            objectName: "hardUpdateHint"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Install the latest version to continue working"
            text: qsTrId("HardUpdateDialog.Hint")
        }
        Item {
            Layout.preferredHeight: px(12)
        }
        Label {
            objectName: "currentVersion"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Your version:"
            text: qsTrId("HardUpdateDialog.CurrentVersion") + " " + Application.version
        }
        Label {
            objectName: "latestVersion"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Latest Version:"
            text: qsTrId("HardUpdateDialog.LatestVersion") + " " + App.updater.latestVersion
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            Button {
                objectName: "closeAppButton"
                Layout.fillWidth: true
                Layout.preferredWidth: px(200)
                //% "Close the app"
                text: qsTrId("HardUpdateDialog.CloseButton")
                onClicked: quitApplication()
            }
            Button {
                objectName: "installButton"
                Layout.fillWidth: true
                Layout.preferredWidth: px(200)
                highlighted: true
                //% "Install"
                text: qsTrId("HardUpdateDialog.InstallButton")
                onClicked: root.__install()
            }
        }
    }
}
