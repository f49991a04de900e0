# The sync splash of an unlinked secondary desktop.
# One document per line; the path is relative to this folder.
vorlane_qml_files(sync
    SyncSplash.qml
    SupportPopup.qml
)
