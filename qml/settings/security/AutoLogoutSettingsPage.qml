import QtQuick
import dwel.vorlane

// After how long without use the user would be logged out of the profile. Nothing acts on the
// setting yet.
SettingsView {
    //% "Auto-logout from profile"
    title: qsTrId("SettingsTab.AutoLogoutPage.Title")

    IntervalMenu {
        width: parent.width
        setting: "securityAutologout"
        //% "AUTOMATICALLY LOGOUT AFTER"
        title: qsTrId("SettingsTab.AutoLogoutPage.IntervalMenu.Hint")
        //% "1 minute"
        texts: [qsTrId("SettingsTab.AutoLogoutPage.Interval.OneMinute"),
            //% "5 minutes"
            qsTrId("SettingsTab.AutoLogoutPage.Interval.FiveMinutes"),
            //% "10 minutes"
            qsTrId("SettingsTab.AutoLogoutPage.Interval.TenMinutes"),
            //% "Never"
            qsTrId("SettingsTab.AutoLogoutPage.Interval.Never")]
    }
}
