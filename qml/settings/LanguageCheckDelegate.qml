import QtQuick
import dwel.vorlane

// A row of the languages page: checked while the stored interface language is languageId
// ("system", "ru", "en" or "ar"). A click stores it, which switches the interface at once, then
// makes the invitation language the interface's: languageId, or for the system row the language
// just put in force.
CheckDelegate {
    id: control

    property string languageId: ""

    // 50 px, or what its two lines need in a script of a taller fallback font.
    implicitHeight: Math.max(px(50), implicitContentHeight + topPadding + bottomPadding)
    topPadding: px(8)
    bottomPadding: px(8)
    checked: AppSettings.language === control.languageId
    onClicked: {
        AppSettings.language = control.languageId
        App.invitationLanguage = control.languageId === "system" ? Qt.locale().name.substring(0, 2)
                                                                 : control.languageId
    }
}
