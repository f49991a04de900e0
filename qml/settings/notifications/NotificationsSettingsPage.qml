import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The notification settings: whether desktop notifications are posted and whether they name
// their sender. While the desktop does not take the application's notifications, a banner says
// so and opens the desktop's notification settings, and both switches are off limits.
SettingsView {
    id: root

    readonly property bool permissionGranted: Messenger.notifications.permissionStatus
                                              === NotificationManager.Granted

    //% "Notifications"
    title: qsTrId("SettingsTab.NotificationsPage.Title")
    showBackButton: false
    pageChain: "settings"

    Rectangle {
        objectName: "permissionBanner"
        width: parent.width
        height: bannerLayout.implicitHeight + px(32)
        radius: px(10)
        color: Theme.surfaceLower1Color
        visible: !root.permissionGranted

        ColumnLayout {
            id: bannerLayout

            anchors.fill: parent
            anchors.margins: px(16)
            spacing: px(16)

            RowLayout {
                Layout.fillWidth: true
                spacing: px(16)

                ColorizedImage {
                    objectName: "permissionWarningIcon"
                    Layout.alignment: Qt.AlignTop
                    source: Theme.image("Icon/24/fill/warning_large")
                    sourceSize.width: 24
                    sourceSize.height: 24
                }
                ColumnLayout {
                    Layout.fillWidth: true

                    Label {
                        objectName: "permissionTitle"
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        color: Theme.textPrimaryColor
                        font: Theme.boldTitle3Font
                        //% "Enable notifications"
                        text: qsTrId("NotificationPermissionAlertCell.title")
                    }
                    Label {
                        objectName: "permissionDescription"
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        color: Theme.textSecondaryColor
                        font: Theme.regularBodyFont
                        //% "Notifications are disabled. You might miss an important call or message. Enable them in your device's system settings"
                        text: qsTrId("NotificationPermissionAlertCell.description")
                    }
                }
            }
            Button {
                objectName: "openSettingsButton"
                Layout.fillWidth: true
                flat: true
                outline: true
                highlighted: true
                //% "Go to Settings"
                text: qsTrId("button.goto.settings")
                onClicked: QmlUtils.openSystemSettings("notifications")
            }
        }
    }

    SettingsMenu {
        width: parent.width

        SettingSwitch {
            objectName: "enableSwitch"
            width: parent.width
            isFirst: true
            setting: "notificationEnable"
            enabled: root.permissionGranted
            //% "Allow notifications"
            text: qsTrId("SettingsTab.NotificationsPage.EnableNotifications")
        }
        SettingSwitch {
            objectName: "showNameSwitch"
            width: parent.width
            isLast: true
            setting: "notificationShowName"
            enabled: AppSettings.notificationEnable && root.permissionGranted
            //% "Show contact name or chat name in notification"
            text: qsTrId("SettingsTab.NotificationsPage.ShowSender")
        }
    }
}
