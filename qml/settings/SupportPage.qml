import QtQuick
import dwel.vorlane

// The two ways of reaching support: the support chat and a letter to the support address. The
// rows do nothing yet, and no page opens this one.
SettingsView {
    id: root

    readonly property string supportEmail: "support@vorlane.org"

    //% "Support"
    title: qsTrId("SettingsTab.SupportPage.Title")
    showBackButton: false
    pageChain: "settings"

    SettingsMenu {
        width: parent.width

        SettingsMenuItem {
            objectName: "supportChatRow"
            width: parent.width
            isFirst: true
            //% "Support chat and information"
            text: qsTrId("SettingsTab.SupportPage.SupportChat")
        }
        SettingsMenuItem {
            objectName: "supportEmailRow"
            width: parent.width
            isLast: true
            showIndicator: false
            accentHint: true
            hint: root.supportEmail
            //% "Send a letter to support"
            text: qsTrId("SettingsTab.SupportPage.SupportEmail")
        }
    }
}
