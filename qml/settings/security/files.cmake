# The security and privacy pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(settings/security
    AutoLockSettingsPage.qml
    AutoLogoutSettingsPage.qml
    IntervalMenu.qml
    SecurityAndPrivacyPage.qml
)
