# The main window's parts: its left column (tab pages, banners), overlays, popup stack, dialogs,
# right-pane navigation, notifications and shortcuts. One document per line; the path is relative
# to this folder.
vorlane_qml_files(window
    RightPaneNavigation.qml
    WindowBanners.qml
    WindowDialogs.qml
    WindowLeftColumn.qml
    WindowNotifications.qml
    WindowOverlays.qml
    WindowPopups.qml
    WindowShortcuts.qml
    WindowTabPages.qml
)
