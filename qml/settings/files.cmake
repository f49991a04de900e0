# The settings pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(settings
    AppearancePage.qml
    AppUpdatePage.qml
    AppUpdateProgress.qml
    LanguageCheckDelegate.qml
    LanguagesPage.qml
    SettingsItemDelegate.qml
    SettingSwitch.qml
    SupportPage.qml
)
