# The device-linking page of a main device.
# One document per line; the path is relative to this folder.
vorlane_qml_files(settings/sync
    SyncPage.qml
)
