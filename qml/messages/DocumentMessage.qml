import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The item of a file of any type: the file disc (the transfer face while the file is not on
// disk) and beside it the name and the size. A click anywhere on the three, or Return on the
// item in the list, answers the transfer, or for a file on disk saves a decrypted copy into
// Downloads and reveals it.
MessageWithAttachment {
    id: root

    // The name's width: its own plus the spacing, within what the row leaves beside the avatar
    // column (px(68)), the disc, the spacing and the row's right margin (or the show-original
    // button), and at most px(560).
    readonly property real __nameLimit: Math.min(nameMetrics.advanceWidth + px(8),
                                                 root.width - px(68) - px(48) - px(8)
                                                 - (root.showsOriginalButton ? px(64) : px(32)),
                                                 px(560))

    // Untyped: qmllint 6.4 knows no qlonglong property (the size).
    readonly property var __document: documentInfo

    // The item's action, for the disc, the name and size, and the list's Return key.
    function activate(): void {
        if (!root.transferClick())
            Messenger.files.saveFile(root.attachmentId)
    }

    attachmentInfo: documentInfo

    AttachmentInfo {
        id: documentInfo

        attachmentId: root.attachmentId
    }

    TextMetrics {
        id: nameMetrics

        font: Theme.regularBodyFont
        text: documentInfo.fileName
    }

    RowLayout {
        objectName: "documentRow"
        Layout.rightMargin: root.showsOriginalButton ? 0 : px(32)
        spacing: px(8)

        AttachmentDisc {
            objectName: "documentDisc"
            attachmentInfo: documentInfo
            incoming: root.incoming
            ready: root.attachmentReady
            icon: Theme.image("icon/40/fill/file")
            onLeftClicked: root.activate()
            onDragStarted: root.startFileDrag()
        }

        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: documentText.implicitWidth
            implicitHeight: documentText.implicitHeight

            ColumnLayout {
                id: documentText

                anchors.fill: parent
                spacing: px(2)

                Label {
                    objectName: "documentName"
                    Layout.preferredWidth: Math.max(0, root.__nameLimit)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    text: documentInfo.fileName
                }
                Label {
                    objectName: "documentSize"
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    text: Format.translated.fileSize(root.__document.size)
                }
            }
            // The name and the size act as the disc does; other buttons reach the bubble.
            DragMouseArea {
                objectName: "documentTextPressArea"
                anchors.fill: parent
                propagateComposedEvents: true
                dragEnabled: root.attachmentReady
                cursorShape: Qt.PointingHandCursor
                onDragStarted: root.startFileDrag()
                onClicked: mouse => {
                               if (mouse.button !== Qt.LeftButton) {
                                   mouse.accepted = false
                                   return
                               }
                               root.activate()
                           }
            }
        }
    }
}
