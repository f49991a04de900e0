import QtQuick
import dwel.vorlane

// The interface language: the system's, Russian, English or Arabic. The row of the stored
// language is checked; a stored value of none of them checks no row.
SettingsView {
    //% "Language"
    title: qsTrId("LanguageSettingsViewController.title")
    showBackButton: false
    pageChain: "settings"

    SettingsMenu {
        width: parent.width

        LanguageCheckDelegate {
            objectName: "systemLanguageRow"
            width: parent.width
            isFirst: true
            languageId: "system"
            //% "System language"
            text: qsTrId("LanguageSettingsViewController.system_title")
            //% "System language settings"
            subtext: qsTrId("LanguageSettingsViewController.system_subtitle")
        }
        LanguageCheckDelegate {
            objectName: "russianRow"
            width: parent.width
            languageId: "ru"
            //% "Russian"
            text: qsTrId("LanguageSettingsViewController.ru_title")
            //% "Русский"
            subtext: qsTrId("LanguageSettingsViewController.ru_subtitle")
        }
        LanguageCheckDelegate {
            objectName: "englishRow"
            width: parent.width
            languageId: "en"
            //% "English"
            text: qsTrId("LanguageSettingsViewController.en_title")
            //% "English"
            subtext: qsTrId("LanguageSettingsViewController.en_subtitle")
        }
        LanguageCheckDelegate {
            objectName: "arabicRow"
            width: parent.width
            isLast: true
            languageId: "ar"
            //% "Arabic"
            text: qsTrId("LanguageSettingsViewController.ar_title")
            //% "اللغة العربية"
            subtext: qsTrId("LanguageSettingsViewController.ar_subtitle")
        }
    }
}
