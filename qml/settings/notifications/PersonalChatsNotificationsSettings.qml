import QtQuick
import dwel.vorlane

// Whether notifications of personal chats show the message text and play a sound, with the
// application in use and in the background. Nothing reads these settings yet.
SettingsView {
    //% "Personal chats"
    title: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.Title")

    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE OPENED APP"
        title: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            setting: "notificationPrivateShowText"
            //% "Show message text"
            text: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.ShowText")
        }
        SettingSwitch {
            width: parent.width
            isLast: true
            setting: "notificationPrivateSound"
            //% "Message sound"
            text: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.Sound")
        }
    }
    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE CLOSED APP"
        title: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            setting: "notificationPrivateHiddenShowText"
            text: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.OpenedAppMenu.ShowText")
        }
        SettingSwitch {
            width: parent.width
            isLast: true
            setting: "notificationPrivateHiddenSound"
            //% "Message sound"
            text: qsTrId("SettingsTab.NotificationsPage.PrivateChatsPage.HiddenAppMenu.Sound")
        }
    }
}
