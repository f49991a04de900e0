import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The updates page: the check for a newer version, then, as the updater's status goes, the
// available update with its download button, the download's progress, the error of a failed
// download, or the unpacked update with the restart that installs it. "You have the latest
// version" answers a check the server answered while online, until the page is shown anew. The
// version names are plain text.
SettingsView {
    id: root

    objectName: "appUpdatePage"
    //% "Updates"
    title: qsTrId("AppUpdatePage.Title")
    showBackButton: true
    pageChain: "settings"
    state: App.updater.status === ApplicationUpdater.UpdateAvailable ? "updateAvailable"
         : App.updater.status === ApplicationUpdater.Downloading
           || App.updater.status === ApplicationUpdater.Extracting ? "downloading"
         : App.updater.status === ApplicationUpdater.ReadyToUpdate ? "readyToUpdate"
         : App.updater.status === ApplicationUpdater.DownloadingError ? "downloadingError" : ""

    function __update(): void {
        if (App.updater.status === ApplicationUpdater.UpdateAvailable) {
            if (App.updater.isSystemVersionSupported)
                App.updater.startLoading()
            else
                pushPopup("./app_update/OldSystemVersionPopup.qml")
        } else if (App.updater.status === ApplicationUpdater.ReadyToUpdate) {
            //% "The application will restart to complete the update"
            showConfirmationDialog(qsTrId("AppUpdateDialog.RestartApp"),
                                   //% "Restart"
                                   qsTrId("AppUpdateDialog.RestartApp.RestartButton"),
                                   //% "Cancel"
                                   qsTrId("button.cancel"), false, () => App.restart())
        }
    }

    T.StackView.onActivated: checkLatestVersionButton.wasPressed = false

    SettingsMenu {
        objectName: "checkSection"
        width: parent.width
        //% "AVAILABLE UPDATES"
        title: qsTrId("AppUpdatePage.CheckUpdate.Titile")
        //% "You have the latest version of Vorlane installed"
        hint: checkLatestVersionButton.wasPressed && App.updater.versionCheckAnswered
              && Messenger.net.online && App.updater.status === ApplicationUpdater.Latest
              ? qsTrId("AppUpdatePage.CheckUpdate.LastVersion") : ""

        SettingsMenuItem {
            id: checkLatestVersionButton

            property bool wasPressed: false

            objectName: "checkLatestVersionButton"
            width: parent.width
            isFirst: true
            isLast: true
            showIndicator: false
            accentText: true
            //% "Check for available updates"
            text: qsTrId("AppUpdatePage.CheckUpdate.Button")
            onClicked: {
                checkLatestVersionButton.wasPressed = true
                App.updater.checkLatestVersion()
            }
        }
    }

    Rectangle {
        id: updateInfoRectangle

        property string title: ""
        property string updateHint: ""
        property string updateInfoTitle: ""
        property string version: ""
        readonly property alias titleIcon: titleIcon
        readonly property alias updateButton: updateButton

        objectName: "updateInfo"
        width: parent.width
        height: infoColumn.implicitHeight
        radius: px(12)
        color: Theme.surfaceLowerColor
        visible: false

        ColumnLayout {
            id: infoColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(16)
            anchors.rightMargin: px(16)
            spacing: 0

            Item {
                Layout.preferredHeight: px(16)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: px(8)

                ColorizedImage {
                    id: titleIcon

                    objectName: "updateTitleIcon"
                    source: Theme.image("icon/24/line/warning")
                    color: Theme.textPrimaryColor
                    visible: false
                }
                Label {
                    objectName: "updateTitle"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    wrapMode: Text.WordWrap
                    text: updateInfoRectangle.title
                }
            }
            Item {
                Layout.preferredHeight: px(8)
            }
            Label {
                objectName: "updateHint"
                Layout.fillWidth: true
                font: Theme.regularFootnoteFont
                color: Theme.textSecondaryColor
                wrapMode: Text.WordWrap
                text: updateInfoRectangle.updateHint
            }
            Item {
                Layout.preferredHeight: px(16)
            }
            Label {
                objectName: "updateInfoTitle"
                Layout.fillWidth: true
                font: Theme.boldFoornoteFont
                color: Theme.textPrimaryColor
                wrapMode: Text.WordWrap
                text: updateInfoRectangle.updateInfoTitle
            }
            Item {
                Layout.preferredHeight: px(2)
            }
            Label {
                objectName: "updateVersion"
                Layout.fillWidth: true
                font: Theme.regularFootnoteFont
                color: Theme.textSecondaryColor
                wrapMode: Text.WordWrap
                text: updateInfoRectangle.version
            }
            Item {
                Layout.preferredHeight: px(24)
            }
            Button {
                id: updateButton

                objectName: "updateButton"
                Layout.fillWidth: true
                highlighted: true
                onClicked: root.__update()
            }
            Item {
                Layout.preferredHeight: px(16)
            }
        }
    }

    AppUpdateProgress {
        id: updateProgress

        objectName: "updateProgress"
        width: parent.width
        visible: false
    }

    AppUpdateDownloadingError {
        id: updateDownloadingError

        objectName: "updateDownloadingError"
        width: parent.width
        visible: false
    }

    states: [
        State {
            name: "updateAvailable"

            PropertyChanges {
                target: updateInfoRectangle
                visible: true
                //% "A new version of the app is available"
                title: qsTrId("AppUpdatePage.NewVersion.Title")
                //% "Your version is out of date. Update to the latest version of the app to access new features and improvements"
                updateHint: qsTrId("AppUpdatePage.NewVersion.Hint")
                //% "Update information:"
                updateInfoTitle: qsTrId("AppUpdatePage.NewVersion.InfoTitle")
                //% "Version:"
                version: qsTrId("AppUpdatePage.NewVersion.InfoVersion") + " " + App.updater.latestVersion
            }
            PropertyChanges {
                target: titleIcon
                visible: true
            }
            PropertyChanges {
                target: updateButton
                //% "Download Update"
                text: qsTrId("AppUpdatePage.NewVersion.Button")
            }
        },
        State {
            name: "downloading"

            PropertyChanges {
                target: updateProgress
                visible: true
            }
        },
        State {
            name: "readyToUpdate"

            PropertyChanges {
                target: updateInfoRectangle
                visible: true
                //% "The new version of the app is ready to be installed"
                title: qsTrId("AppUpdatePage.UpdateReady.Title")
                //% "Click the button below to update the app"
                updateHint: qsTrId("AppUpdatePage.UpdateReady.Hint")
                //% "Update Information:"
                updateInfoTitle: qsTrId("AppUpdatePage.UpdateReady.InfoTitle")
                //% "Version:"
                version: qsTrId("AppUpdatePage.UpdateReady.Version") + " " + App.updater.latestVersion
            }
            PropertyChanges {
                target: updateButton
                //% "Update Vorlane"
                text: qsTrId("AppUpdatePage.UpdateReady.Button")
            }
        },
        State {
            name: "downloadingError"

            PropertyChanges {
                target: updateDownloadingError
                visible: true
            }
        }
    ]
}
