import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The card over the navigation bar that announces a newer version: a title and a button that
// opens the updates page, or restarts into the unpacked update once it is ready; while the
// update downloads or unpacks, the download's progress instead. It shows only over the contacts
// and chats tabs (tabIndex 0 and 1, the navigation bar's current index) and only in those
// statuses; otherwise it takes no room.
Rectangle {
    id: root

    property int tabIndex: 0
    readonly property bool ready: App.updater.status === ApplicationUpdater.ReadyToUpdate
    readonly property bool __showsInfo: root.ready
                                        || App.updater.status === ApplicationUpdater.UpdateAvailable
    readonly property bool __showsProgress: App.updater.status === ApplicationUpdater.Downloading
                                            || App.updater.status === ApplicationUpdater.Extracting

    objectName: "appUpdateNotification"
    height: root.__showsProgress ? updateProgress.height
                                 : root.__showsInfo ? infoColumn.implicitHeight : 0
    visible: (root.tabIndex === 0 || root.tabIndex === 1)
             && (root.__showsInfo || root.__showsProgress)
    radius: px(8)
    border.width: px(0.7)
    border.color: Theme.surfaceStrokeColor
    color: Theme.surfaceUpperColor

    function __act(): void {
        if (App.updater.status === ApplicationUpdater.ReadyToUpdate) {
            //% "The application will restart to complete the update"
            showConfirmationDialog(qsTrId("AppUpdateDialog.RestartApp"),
                                   //% "Restart"
                                   qsTrId("AppUpdateDialog.RestartApp.RestartButton"),
                                   //% "Cancel"
                                   qsTrId("button.cancel"), false, () => App.restart())
        } else {
            openSettings("settings/AppUpdatePage.qml")
        }
    }

    ColumnLayout {
        id: infoColumn

        objectName: "updateInfoFace"
        anchors.fill: parent
        spacing: px(16)
        visible: root.__showsInfo

        Label {
            objectName: "updateNotificationTitle"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "A new version of the app is available"
            text: qsTrId("AppUpdate.Notification.Title")
        }
        Button {
            objectName: "updateNotificationButton"
            Layout.fillWidth: true
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            Layout.bottomMargin: px(16)
            highlighted: true
            //% "Update Vorlane"
            text: root.ready ? qsTrId("AppUpdatePage.UpdateReady.Button")
                               //% "Go to update"
                             : qsTrId("AppUpdate.Notification.Button")
            onClicked: root.__act()
        }
    }

    AppUpdateProgress {
        id: updateProgress

        objectName: "updateNotificationProgress"
        width: root.width
        color: "transparent"
        visible: root.__showsProgress
    }
}
