import QtQuick
import dwel.vorlane

// Whether calls ring with a sound, with the application in use and in the background. Nothing
// reads these settings yet.
SettingsView {
    //% "Calls"
    title: qsTrId("SettingsTab.NotificationsPage.CallsPage.Title")

    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE OPENED APP"
        title: qsTrId("SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            isLast: true
            setting: "notificationCallSound"
            //% "Ring sound"
            text: qsTrId("SettingsTab.NotificationsPage.CallsPage.OpenedAppMenu.Sound")
        }
    }
    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE CLOSED APP"
        title: qsTrId("SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            isLast: true
            setting: "notificationCallHiddenSound"
            //% "Ring sound"
            text: qsTrId("SettingsTab.NotificationsPage.CallsPage.HiddenAppMenu.Sound")
        }
    }
}
