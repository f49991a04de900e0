import QtQuick
import Qt.labs.qmlmodels
import dwel.vorlane
import "../Utils.js" as Utils

// The files to send as a list of documents, reordered by dragging: photos and videos with their
// thumbnail, other files with a file icon. It follows the list's end as files are added.
Item {
    id: body

    property AttachmentPreviewModel previewModel: null
    readonly property alias contentHeight: documentListView.contentHeight
    readonly property alias listView: documentListView
    readonly property alias count: documentListView.count

    // A row's delete button removed the last file.
    signal emptied

    DraggableListView {
        id: documentListView

        objectName: "documentListView"
        anchors.fill: parent
        spacing: px(16)
        clip: true
        sourceModel: body.previewModel
        sourceDelegate: DelegateChooser {
            role: "type"

            DelegateChoice {
                roleValue: AttachmentPreview.Image

                AttachmentDocumentRow {
                    id: imageRow

                    required property string path

                    height: px(72)
                    previewModel: body.previewModel
                    onEmptied: body.emptied()
                    thumbnail: AttachmentThumbnail {
                        imageSource: imageRow.path
                    }
                }
            }
            DelegateChoice {
                roleValue: AttachmentPreview.Video

                AttachmentDocumentRow {
                    id: videoRow

                    required property string path
                    required property int duration

                    height: px(72)
                    previewModel: body.previewModel
                    onEmptied: body.emptied()
                    thumbnail: AttachmentThumbnail {
                        imageSource: "image://videoPreview/" + Format.urlToPathLocal(videoRow.path)

                        DurationLabel {
                            text: Utils.formatDuration(videoRow.duration)
                        }
                    }
                }
            }
            DelegateChoice {
                roleValue: AttachmentPreview.Document

                AttachmentDocumentRow {
                    height: px(48)
                    previewModel: body.previewModel
                    onEmptied: body.emptied()
                    thumbnail: Rectangle {
                        width: px(48)
                        height: px(48)
                        radius: px(24)
                        color: Theme.surfaceAccentColor

                        ColorizedImage {
                            anchors.centerIn: parent
                            width: px(40)
                            height: px(40)
                            source: Theme.image("icon/40/fill/file")
                        }
                    }
                }
            }
            // A folder pasted into the caption: an empty row the size of nothing.
            DelegateChoice {
                roleValue: AttachmentPreview.Directory

                Item {
                    width: 0
                    height: 0
                }
            }
        }

        Connections {
            target: body.previewModel

            function onAttachmentsAdded() {
                documentListView.positionViewAtEnd()
            }
        }
    }
}
