import QtQuick
import dwel.vorlane

// After how long without use the application would lock. Nothing acts on the setting yet.
SettingsView {
    //% "Auto-lock"
    title: qsTrId("SettingsTab.AutoLockPage.Title")

    IntervalMenu {
        width: parent.width
        setting: "securityAutolock"
        //% "LOCK APPLICATION AFTER INACTIVITY FOR"
        title: qsTrId("SettingsTab.AutoLockPage.IntervalMenu.Hint")
        //% "1 minute"
        texts: [qsTrId("SettingsTab.AutoLockPage.Interval.OneMinute"),
            //% "5 minutes"
            qsTrId("SettingsTab.AutoLockPage.Interval.FiveMinutes"),
            //% "10 minutes"
            qsTrId("SettingsTab.AutoLockPage.Interval.TenMinutes"),
            //% "Never"
            qsTrId("SettingsTab.AutoLockPage.Interval.Never")]
    }
}
