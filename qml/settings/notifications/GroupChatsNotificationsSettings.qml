import QtQuick
import dwel.vorlane

// Whether notifications of group chats show the message text and play a sound, with the
// application in use and in the background. Nothing reads these settings yet.
SettingsView {
    //% "Group chats"
    title: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.Title")

    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE OPENED APP"
        title: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            setting: "notificationGroupShowText"
            //% "Show message text"
            text: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.ShowText")
        }
        SettingSwitch {
            width: parent.width
            isLast: true
            setting: "notificationGroupSound"
            //% "Message sound"
            text: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.OpenedAppMenu.Sound")
        }
    }
    SettingsMenu {
        width: parent.width
        //% "NOTIFICATIONS IN THE CLOSED APP"
        title: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Title")

        SettingSwitch {
            width: parent.width
            isFirst: true
            setting: "notificationGroupHiddenShowText"
            //% "Show message text"
            text: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.ShowText")
        }
        SettingSwitch {
            width: parent.width
            isLast: true
            setting: "notificationGroupHiddenSound"
            //% "Message sound"
            text: qsTrId("SettingsTab.NotificationsPage.GroupChatsPage.HiddenAppMenu.Sound")
        }
    }
}
