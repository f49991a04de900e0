# The application update banner and popups.
# One document per line; the path is relative to this folder.
vorlane_qml_files(app_update
    AppUpdateDownloadingError.qml
    DownloadingErrorPopup.qml
    DownloadingProgressPopup.qml
    HardUpdatePopup.qml
    OldSystemVersionPopup.qml
)
