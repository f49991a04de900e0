# The notification settings pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(settings/notifications
    CallsNotificationsSettings.qml
    GroupChatsNotificationsSettings.qml
    NotificationsSettingsPage.qml
    PersonalChatsNotificationsSettings.qml
)
