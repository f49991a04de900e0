import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The files picked for sending in a chat: checked against the limits (a warning on top when
// they break one), shown as a list of documents or as a media viewer over a strip of
// thumbnails, reordered by dragging, added to (drop, file dialog, paste into the caption) and
// sent with an optional caption from the popup's own composer. Only a checked list is sent: a
// send after any change of the list checks it again first, and goes out only when it passes.
// The quality toggle in the corner chooses full quality for photos and videos.
Popup {
    id: root

    readonly property AttachmentPreviewModel previewModel: AttachmentPreviewModel {
        compressionParameters: Messenger.account.compressionParameters
    }
    property var paths: []
    property string textMessage: ""
    property bool isMedia: false
    readonly property int selectedCompression: hdButton.checked ? MediaCompressor.Original
                                                                : MediaCompressor.Default
    property var userInfo: null
    property var groupInfo: null
    // Set by the model's ready, cleared by every change of its rows.
    property bool listChecked: false
    // The delay of the quality card's first showing.
    property int hqCardDelayMs: 1000
    // The height kept while a document list is being replaced.
    property real __lastHeight: Math.min(px(750), mainWindow.height)
    // The warning on top while it is open: it keeps the keyboard focus.
    property var __warning: null
    readonly property alias hdButton: hdButton
    readonly property alias hqInfo: hqInfo
    readonly property alias fileDialog: fileDialog
    readonly property alias previewLoader: previewLoader
    readonly property alias messageText: messageText
    readonly property alias dropArea: dropArea

    signal send(string message, var attachments, bool silent, bool isMedia, int compression)

    function showAttachmentsWarning(errorType: int): void {
        const warning = pushPopup("AttachmentsErrorPopup.qml", {
                                      "errorType": errorType,
                                      "previewModel": root.previewModel
                                  })
        if (!warning)
            return
        // A second warning opens once this one has gone.
        warning.skipInvalid.connect(skipTimer.start)
        warning.fitAttachmentsQuantity.connect(root.previewModel.fitAttachmentsQuantity)
        warning.terminate.connect(root.close)
        warning.closed.connect(() => {
                                   if (root.__warning === warning)
                                       root.__warning = null
                                   if (root.visible)
                                       messageText.textField.forceActiveFocus()
                               })
        root.__warning = warning
    }

    // The files of a drop, the file dialog or a paste: existing local files only.
    function addFiles(files: var): void {
        root.previewModel.addAttachments(QmlUtils.localFiles(Utils.urlsToStringPaths(files)))
    }

    // The file dialog's accept.
    function acceptFiles(urls: var): void {
        root.addFiles(urls)
    }

    function __composerSend(text: string, silent: bool): void {
        if (!root.listChecked)
            root.previewModel.validate()
        if (!root.listChecked) {
            // The composer empties its field after this: the caption comes back.
            captionTimer.caption = text
            captionTimer.start()
            return
        }
        root.send(text, root.previewModel.takeAttachments(), silent, root.isMedia,
                  root.selectedCompression)
        root.close()
    }

    padding: 0
    width: root.previewModel.hasDocument ? px(480) : px(720)
    height: {
        const cap = Math.min(px(750), mainWindow.height)
        if (!root.previewModel.hasDocument)
            return cap
        const body = previewLoader.item
        if (body && body.contentHeight !== undefined)
            return Math.min(cap, body.contentHeight + px(182))
        return root.__lastHeight
    }

    onHeightChanged: root.__lastHeight = root.height
    // A warning opened while this popup was still opening keeps the focus.
    onOpened: {
        if (root.__warning)
            root.__warning.forceActiveFocus()
    }
    onVisibleChanged: {
        if (!root.visible)
            return
        const given = Utils.urlsToStringPaths(root.paths)
        if (given.length > 0) {
            const files = QmlUtils.localFiles(given)
            // Nothing left to send (web links, folders, files gone): there is nothing to show.
            if (files.length === 0) {
                root.close()
                return
            }
            root.previewModel.setAttachments(files)
        }
        messageText.textField.insert(0, root.textMessage)
        if (!root.__warning)
            messageText.textField.forceActiveFocus()
    }

    Connections {
        target: root.previewModel

        function onInvalidQuantity() {
            root.showAttachmentsWarning(AttachmentPreviewModel.InvalidQuantity)
        }
        function onInvalidSize() {
            root.showAttachmentsWarning(AttachmentPreviewModel.InvalidSize)
        }
        function onInvalidAll() {
            root.showAttachmentsWarning(AttachmentPreviewModel.InvalidSizeAll)
        }
        function onReady() {
            root.listChecked = true
            const body = root.previewModel.hasDocument ? documentPreview : mediaPreview
            if (previewLoader.sourceComponent !== body)
                previewLoader.sourceComponent = body
        }
        function onRowsInserted() {
            root.listChecked = false
        }
        function onRowsRemoved() {
            root.listChecked = false
        }
        function onModelReset() {
            root.listChecked = false
        }
    }

    T.Overlay.modal: Item {
        Rectangle {
            anchors.fill: parent
            color: root.overlayColor
            opacity: 0.6
        }
        // Files dropped beside the popup go nowhere.
        DropArea {
            objectName: "dropGuard"
            anchors.fill: parent
        }
    }

    Timer {
        id: skipTimer

        interval: 0
        onTriggered: root.previewModel.removeInvalid()
    }

    Timer {
        id: captionTimer

        property string caption: ""

        interval: 0
        onTriggered: {
            if (messageText.text === "")
                messageText.textField.insert(0, captionTimer.caption)
        }
    }

    EmojiSelectorLoader {
        id: emojiSelectorLoader

        textField: messageText.textField
    }

    AttachmentFileDialog {
        id: fileDialog

        onAccepted: root.acceptFiles(fileDialog.selectedFiles)
    }

    Rectangle {
        anchors.fill: parent
        radius: px(16)
        color: Theme.surfaceBgAlertsColor

        ColumnLayout {
            id: contentLayout

            anchors.fill: parent
            spacing: 0

            Item {
                id: header

                Layout.fillWidth: true
                Layout.preferredHeight: px(16)
                Layout.topMargin: px(24)
                Layout.leftMargin: px(24)
                Layout.rightMargin: px(24)

                Label {
                    id: title

                    property int attachmentsCount: 0

                    objectName: "title"
                    anchors.centerIn: parent
                    font: Theme.boldBodyFont
                    //% "Attachments"
                    text: qsTrId("AttachmentsPreviewPopup.Title") + ": " + title.attachmentsCount
                }
                ToolButton {
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: Theme.image("Icon/24/line/Close")
                    highlighted: false
                    onClicked: root.close()
                }
            }
            Item {
                Layout.preferredHeight: px(8)
            }
            UserNameLabel {
                id: receiverName

                objectName: "receiverName"
                Layout.preferredWidth: contentLayout.width - px(48)
                Layout.alignment: Qt.AlignHCenter
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                visible: text !== ""
                text: root.groupInfo && root.groupInfo.valid ? root.groupInfo.displayName
                                                             : root.userInfo ? root.userInfo.displayName
                                                                             : ""
            }
            Item {
                Layout.preferredHeight: px(16)
            }
            Loader {
                id: previewLoader

                objectName: "previewLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: px(24)
                Layout.rightMargin: px(24)
            }
            Item {
                Layout.preferredHeight: px(16)
            }
            HorizontalLine {
                Layout.fillWidth: true
                Layout.leftMargin: px(24)
                Layout.rightMargin: px(24)
            }
            Item {
                Layout.preferredHeight: px(8)
            }
            RowLayout {
                id: footer

                Layout.fillWidth: true
                Layout.preferredHeight: messageText.height
                Layout.leftMargin: px(24)
                Layout.rightMargin: px(24)
                Layout.bottomMargin: px(24)
                spacing: px(12)

                ToolButton {
                    objectName: "addButton"
                    Layout.alignment: Qt.AlignVCenter
                    icon.source: Theme.image("Icon/24/line/add")
                    highlighted: false
                    visible: root.previewModel.hasDocument
                    onClicked: fileDialog.openFor(root.isMedia)
                }
                ChatAreaFooter {
                    id: messageText

                    objectName: "messageText"
                    Layout.fillWidth: true
                    Layout.preferredHeight: px(36)
                    hasAttachments: true
                    showAttachmentButton: false
                    textAreaMaxHeight: px(36)
                    textRequired: false
                    emojiButton.highlighted: emojiSelectorLoader.active
                    onSend: (message, attachments, silent) => root.__composerSend(message, silent)
                    onFilesAttached: paths => root.addFiles(paths)
                    onOpenEmojiSelector: {
                        const corner = contentLayout.mapToGlobal(0, 0)
                        emojiSelectorLoader.toggleEmojiSelector(
                                    corner.x + contentLayout.width - px(16),
                                    corner.y + contentLayout.height - px(68))
                    }
                }
            }
        }
    }

    // The dismiss area of the quality card, with the toggle and the card over it.
    MouseArea {
        id: dismissArea

        objectName: "hqDismissArea"
        anchors.fill: parent
        // Off during a fade: presses then pass through, and the toggle and card stay live.
        acceptedButtons: hqInfo.opacity === 1 ? Qt.LeftButton : Qt.NoButton
        onClicked: hqInfo.opacity = 0

        ToolButton {
            id: hdButton

            objectName: "hdButton"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.leftMargin: px(24)
            anchors.topMargin: px(22)
            visible: root.isMedia && root.previewModel.hasMedia
            checkable: true
            flat: true
            highlighted: !hdButton.down
            baseColor: Theme.textPrimaryColor
            opacity: hdButton.down ? 0.5 : 1
            icon.source: hdButton.checked ? Theme.image("Icon/28/line/HD_on")
                                          : Theme.image("Icon/28/line/HD_off")
            onHoveredChanged: hqInfo.opacity = hdButton.hovered ? 1 : 0
            onClicked: {
                if (Messenger.account.onboardingHQLabel < 1)
                    Messenger.account.onboardingHQLabel = 1
            }

            // Over the button's icon, which the button stacks above the children declared in it.
            Label {
                objectName: "hdBadge"
                z: 1
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.top
                visible: Messenger.account.onboardingHQLabel < 1
                text: "NEW"
                font: Theme.boldCaption1Font
                color: Theme.textAlwaysWhiteColor
                leftPadding: px(4)
                rightPadding: px(4)
                topPadding: px(2)
                bottomPadding: px(2)
                background: Rectangle {
                    radius: width / 2
                    gradient: Gradient {
                        GradientStop {
                            position: 0.0
                            color: "#99B0FF"
                        }
                        GradientStop {
                            position: 1.0
                            color: "#4870FF"
                        }
                    }
                }
            }
        }

        HQMediaInfo {
            id: hqInfo

            objectName: "hqInfo"
            x: px(16)
            y: px(54)
            checked: hdButton.checked
            delayMs: root.hqCardDelayMs
            offered: root.isMedia && root.previewModel.hasMedia
        }
    }

    AttachmentDropArea {
        id: dropArea

        anchors.fill: parent
        z: 10
        onAttachmentsDropped: files => root.addFiles(files)
    }

    Component {
        id: documentPreview

        AttachmentDocumentList {
            id: documentBody

            previewModel: root.previewModel
            onCountChanged: title.attachmentsCount = documentBody.count
            onEmptied: root.close()
            Component.onCompleted: title.attachmentsCount = documentBody.count
        }
    }

    Component {
        id: mediaPreview

        AttachmentMediaViewer {
            id: mediaBody

            previewModel: root.previewModel
            onCountChanged: title.attachmentsCount = mediaBody.count
            onEmptied: root.close()
            onAddClicked: fileDialog.openFor(root.isMedia)
            Component.onCompleted: title.attachmentsCount = mediaBody.count

            Connections {
                target: root

                function onClosed() {
                    mediaBody.releaseVideo()
                }
            }
        }
    }
}
