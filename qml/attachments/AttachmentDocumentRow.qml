import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// One file of the document list: its thumbnail, name and size, and a delete button. Removing
// the last row of the list tells emptied.
DraggableDelegate {
    id: documentDelegate

    required property int index
    required property string name
    required property var size
    property AttachmentPreviewModel previewModel: null
    property alias thumbnail: thumbnail.data

    signal emptied

    width: px(432)
    sourceModel: documentDelegate.previewModel
    dragParent: documentDelegate.ListView.view

    RowLayout {
        anchors.fill: parent
        spacing: px(16)

        Row {
            id: thumbnail

            Layout.alignment: Qt.AlignVCenter
        }
        Column {
            Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
            spacing: px(8)

            Label {
                objectName: "documentName"
                // Set, so that it mirrors: names start where the layout starts.
                horizontalAlignment: Text.AlignLeft
                width: documentDelegate.width - thumbnail.width - deleteButton.width - px(32)
                font: Theme.boldTitle3Font
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: documentDelegate.name
            }
            Label {
                objectName: "documentSize"
                horizontalAlignment: Text.AlignLeft
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                text: Format.translated.fileSize(documentDelegate.size, 2)
            }
        }
        ToolButton {
            id: deleteButton

            objectName: "deleteButton"
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            icon.source: Theme.image("Icon/24/line/trash")
            danger: true
            highlighted: false
            onReleased: {
                documentDelegate.previewModel.removeAttachment(documentDelegate.index)
                if (documentDelegate.ListView.view.count === 0)
                    documentDelegate.emptied()
            }
        }
    }
}
