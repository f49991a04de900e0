import QtQuick
import dwel.vorlane

// The security settings: turning on, or changing, the passcode that hides chats and contacts,
// in the hide-passcode popup.
SettingsView {
    id: root

    readonly property bool passcodeSet: AppSettings.hidePasswordValue !== ""

    //% "Security"
    title: qsTrId("SettingsTab.SecurityPage.Title")
    showBackButton: false
    pageChain: "settings"

    SettingsMenu {
        width: parent.width

        SettingsMenuItem {
            objectName: "hidePasscodeRow"
            width: parent.width
            isFirst: true
            isLast: true
            showIndicator: false
            //% "Change Hiding Passcode"
            text: root.passcodeSet ? qsTrId("SettingsTab.SecurityPage.ChangeHidePassword")
                                     //% "Turn Hiding Passcode On"
                                   : qsTrId("SettingsTab.SecurityPage.SetHidePassword")
            onClicked: showHidePopup(null)
        }
    }
}
