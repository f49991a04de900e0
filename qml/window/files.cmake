# The main window's parts: its popup stack, dialogs, right-pane navigation, notifications and
# shortcuts. One document per line; the path is relative to this folder.
vorlane_qml_files(window
    RightPaneNavigation.qml
    WindowDialogs.qml
    WindowNotifications.qml
    WindowPopups.qml
    WindowShortcuts.qml
)
