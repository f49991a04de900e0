import QtQuick
import dwel.vorlane

// The colour theme: dark while the switch is on, light while it is off. A toggle stores the
// choice, which the main window applies at start; every change of the switch, from a toggle or
// from the stored setting, applies the theme at once.
SettingsView {
    //% "Personalisation"
    title: qsTrId("SettignsTab.AppearancePage.Title")
    showBackButton: false
    pageChain: "settings"

    SettingsMenu {
        width: parent.width
        //% "APP THEME"
        title: qsTrId("SettignsTab.AppearancePage.ThemeMenu.Title")

        SettingSwitch {
            id: darkTheme

            objectName: "darkThemeSwitch"
            width: parent.width
            isFirst: true
            isLast: true
            setting: "appearanceDarkMode"
            //% "Dark theme"
            text: qsTrId("SettignsTab.AppearancePage.ThemeMenu.DarkTheme")
            onCheckedChanged: Theme.changeTheme(darkTheme.checked ? "dark" : "light")
        }
    }
}
