# The sync splash of an unlinked secondary desktop.
# One document per line; the path is relative to this folder.
vorlane_qml_files(sync
    SyncSplash.qml
    SupportPopup.qml
    ImportLeftOutNotice.qml
    SyncErrorArea.qml
    SyncLinkLabel.qml
    SyncPasswordArea.qml
    SyncProgressArea.qml
    SyncQrArea.qml
    SyncSpinner.qml
    SyncStepArrow.qml
    SyncStepChip.qml
    SyncStepCircle.qml
    SyncSupportButton.qml
    SyncWelcomeArea.qml
)
