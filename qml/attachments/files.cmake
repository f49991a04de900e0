# The files picked for sending: the document list, the media viewer and their parts.
# One document per line; the path is relative to this folder.
vorlane_qml_files(attachments
    AttachmentDocumentList.qml
    AttachmentDocumentRow.qml
    AttachmentMediaTile.qml
    AttachmentMediaViewer.qml
    DurationLabel.qml
    HQMediaInfo.qml
)
