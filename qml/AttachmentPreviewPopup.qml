import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt.labs.qmlmodels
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

    component DurationLabel: Label {
        objectName: "durationLabel"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: px(4)
        anchors.topMargin: px(4)
        padding: px(4)
        leftPadding: px(6)
        rightPadding: px(6)
        font: Theme.regularFootnoteFont
        background: Rectangle {
            radius: px(16)
            color: Theme.surfaceChrome1Color
            opacity: 0.75
        }
    }

    component DocumentDelegate: DraggableDelegate {
        id: documentDelegate

        required property int index
        required property string name
        required property var size
        property alias thumbnail: thumbnail.data

        width: px(432)
        sourceModel: root.previewModel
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
                    root.previewModel.removeAttachment(documentDelegate.index)
                    if (documentDelegate.ListView.view.count === 0)
                        root.close()
                }
            }
        }
    }

    component MediaBaseDelegate: DraggableDelegate {
        id: mediaDelegate

        required property int index
        property string source: ""
        property string videoSource: ""

        width: px(72)
        height: px(72)
        sourceModel: root.previewModel
        dragParent: mediaDelegate.ListView.view
        onPressed: mediaDelegate.ListView.view.currentIndex = mediaDelegate.index

        AttachmentThumbnail {
            imageSource: mediaDelegate.source
        }
        Rectangle {
            objectName: "currentFrame"
            anchors.fill: parent
            radius: px(12)
            border.width: px(2)
            border.color: Theme.textAccentColor
            color: "transparent"
            visible: mediaDelegate.ListView.isCurrentItem
        }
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
        }
    }

    component HQMediaInfo: MouseArea {
        id: hqMediaInfo

        property bool checked: false

        width: px(344)
        height: hqColumnLayout.height
        hoverEnabled: true
        opacity: 0
        visible: opacity > 0
        onEntered: hqMediaInfo.opacity = 0

        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }

        Timer {
            objectName: "hqTimer"
            interval: root.hqCardDelayMs
            running: root.isMedia && root.previewModel.hasMedia
                     && Messenger.account.onboardingHQ < 1
            onTriggered: {
                Messenger.account.onboardingHQ = 1
                hqMediaInfo.opacity = 1
            }
        }

        ShadowRectangle {
            y: px(6)
            width: parent.width
            height: parent.height - px(6)
            radius: px(8)
            color: Theme.surfaceLowerColor
            shadowColor: Theme.surfaceDimmer1Color
        }
        Rectangle {
            x: px(20) - width / 2
            y: px(2)
            width: px(20)
            height: px(20)
            radius: px(3)
            rotation: 45
            color: Theme.surfaceLowerColor
        }
        ColumnLayout {
            id: hqColumnLayout

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: px(12)
            anchors.rightMargin: px(12)

            RowLayout {
                Layout.topMargin: px(20)
                Layout.fillWidth: true
                spacing: px(8)

                Rectangle {
                    Layout.preferredWidth: px(24)
                    Layout.preferredHeight: px(24)
                    radius: px(12)
                    color: Theme.textAccentColor

                    ColorizedImage {
                        anchors.centerIn: parent
                        source: Theme.image("Icon/16/fill/Stars")
                        color: Theme.textAlwaysWhiteColor
                    }
                }
                Label {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    //% "New Vorlane feature"
                    text: qsTrId("Onboarding.NewFeature.Title")
                }
            }
            Label {
                Layout.topMargin: px(8)
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font: Theme.regularFootnoteFont
                color: Theme.textPrimaryColor
                //% "You can now choose the quality of photos and videos. Click the HQ quality button to switch modes."
                text: qsTrId("Onboarding.PremiumHQ.Description")
            }
            RowLayout {
                Layout.topMargin: px(16)
                Layout.fillWidth: true
                spacing: px(8)

                ColorizedImage {
                    Layout.alignment: Qt.AlignTop
                    source: Theme.image("Icon/28/line/HD_off")
                    color: hqMediaInfo.checked ? Theme.textPrimaryColor : Theme.textAccentColor
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: px(1)

                    Label {
                        objectName: "defaultQualityTitle"
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        font: Theme.boldFoornoteFont
                        color: hqMediaInfo.checked ? Theme.textPrimaryColor : Theme.textAccentColor
                        //% "Compressed quality"
                        text: qsTrId("Onboarding.PremiumHQ.DefaultQuality.Title")
                    }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        font: Theme.regularFootnoteFont
                        color: Theme.textSecondaryColor
                        //% "Default"
                        text: qsTrId("Onboarding.PremiumHQ.DefaultQuality.Description")
                    }
                }
            }
            RowLayout {
                Layout.topMargin: px(16)
                Layout.bottomMargin: px(16)
                Layout.fillWidth: true
                spacing: px(8)

                ColorizedImage {
                    Layout.alignment: Qt.AlignTop
                    source: Theme.image("Icon/28/line/HD_on")
                    color: hqMediaInfo.checked ? Theme.textAccentColor : Theme.textPrimaryColor
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: px(1)

                    Label {
                        objectName: "highQualityTitle"
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        font: Theme.boldFoornoteFont
                        color: hqMediaInfo.checked ? Theme.textAccentColor : Theme.textPrimaryColor
                        //% "Original quality"
                        text: qsTrId("Onboarding.PremiumHQ.HighQuality.Title")
                    }
                }
            }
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

        Item {
            readonly property alias contentHeight: documentListView.contentHeight
            readonly property alias listView: documentListView

            DraggableListView {
                id: documentListView

                objectName: "documentListView"
                anchors.fill: parent
                spacing: px(16)
                clip: true
                sourceModel: root.previewModel
                onCountChanged: title.attachmentsCount = documentListView.count
                Component.onCompleted: title.attachmentsCount = documentListView.count
                sourceDelegate: DelegateChooser {
                    role: "type"

                    DelegateChoice {
                        roleValue: AttachmentPreview.Image

                        DocumentDelegate {
                            id: imageRow

                            required property string path

                            height: px(72)
                            thumbnail: AttachmentThumbnail {
                                imageSource: imageRow.path
                            }
                        }
                    }
                    DelegateChoice {
                        roleValue: AttachmentPreview.Video

                        DocumentDelegate {
                            id: videoRow

                            required property string path
                            required property int duration

                            height: px(72)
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

                        DocumentDelegate {
                            height: px(48)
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
                    target: root.previewModel

                    function onAttachmentsAdded() {
                        documentListView.positionViewAtEnd()
                    }
                }
            }
        }
    }

    Component {
        id: mediaPreview

        ColumnLayout {
            id: mediaBody

            readonly property alias listView: mediaListView
            readonly property alias videoPlayer: videoPlayer

            spacing: 0

            Connections {
                target: root

                function onClosed() {
                    if (videoPlayer.player)
                        videoPlayer.player.source = ""
                }
            }

            Rectangle {
                id: viewer

                readonly property var current: mediaListView.currentItem
                readonly property url videoSource: viewer.current ? viewer.current.videoSource : ""
                readonly property url previewSource: viewer.current ? viewer.current.source : ""
                readonly property bool isVideo: !!viewer.current && viewer.current.videoSource !== ""

                objectName: "viewer"
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Theme.surfaceUpperColor

                VideoPlayer {
                    id: videoPlayer

                    objectName: "videoPlayer"
                    anchors.fill: parent
                    videoSource: viewer.videoSource
                    previewSource: viewer.isVideo ? viewer.previewSource : ""
                    controls: videoPlayerControls
                    visible: viewer.isVideo

                    Item {
                        objectName: "playBadge"
                        anchors.centerIn: parent
                        width: px(48)
                        height: px(48)
                        visible: !(videoPlayer.player && videoPlayer.player.playing)

                        Rectangle {
                            anchors.fill: parent
                            radius: px(24)
                            color: Theme.surfaceDimmer2Color
                            opacity: 0.8
                        }
                        ColorizedImage {
                            anchors.centerIn: parent
                            source: Theme.image("Icon/28/fill/play")
                        }
                    }
                }
                Image {
                    id: preview

                    objectName: "preview"
                    anchors.fill: parent
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                    source: viewer.isVideo ? "" : viewer.previewSource
                    visible: !viewer.isVideo
                }
                ToolButton {
                    objectName: "viewerTrashButton"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: px(16)
                    width: px(36)
                    height: px(36)
                    icon.source: Theme.image("Icon/24/line/trash")
                    danger: true
                    highlighted: false
                    background: Rectangle {
                        radius: px(8)
                        color: Theme.alpha(Theme.surfaceDimmer2Color, 0.8)
                    }
                    onReleased: {
                        if (mediaListView.currentIndex < 0)
                            return
                        root.previewModel.removeAttachment(mediaListView.currentIndex)
                        if (mediaListView.count === 0)
                            root.close()
                    }
                }
            }
            Item {
                Layout.preferredHeight: px(16)
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: px(28)

                VideoPlayerControls {
                    id: videoPlayerControls

                    objectName: "videoPlayerControls"
                    anchors.fill: parent
                    player: videoPlayer.player
                    visible: viewer.isVideo
                }
            }
            Item {
                Layout.preferredHeight: px(16)
            }
            Item {
                id: stripRow

                Layout.fillWidth: true
                Layout.preferredHeight: px(72)

                RowLayout {
                    anchors.fill: parent
                    spacing: px(16)

                    Item {
                        Layout.fillWidth: true
                    }
                    Rectangle {
                        objectName: "addTile"
                        Layout.preferredWidth: px(72)
                        Layout.preferredHeight: px(72)
                        radius: px(12)
                        color: Theme.surfaceLowerColor

                        ToolButton {
                            objectName: "addTileButton"
                            anchors.centerIn: parent
                            width: px(28)
                            height: px(28)
                            highlighted: false
                            icon.source: Theme.image("Icon/28/line/add-android")
                            onClicked: fileDialog.openFor(root.isMedia)
                        }
                    }
                    DraggableListView {
                        id: mediaListView

                        objectName: "mediaListView"
                        Layout.preferredWidth: Math.min(mediaListView.count * px(72 + 16) - px(16),
                                                        stripRow.width - px(72) - 2 * px(16))
                        Layout.preferredHeight: px(72)
                        spacing: px(16)
                        orientation: ListView.Horizontal
                        clip: true
                        currentIndex: 0
                        sourceModel: root.previewModel
                        onCountChanged: title.attachmentsCount = mediaListView.count
                        Component.onCompleted: title.attachmentsCount = mediaListView.count
                        sourceDelegate: DelegateChooser {
                            role: "type"

                            DelegateChoice {
                                roleValue: AttachmentPreview.Image

                                MediaBaseDelegate {
                                    id: imageTile

                                    required property string path

                                    source: imageTile.path
                                }
                            }
                            DelegateChoice {
                                roleValue: AttachmentPreview.Video

                                MediaBaseDelegate {
                                    id: videoTile

                                    required property string path
                                    required property int duration

                                    source: "image://videoPreview/" + Format.urlToPathLocal(videoTile.path)
                                    videoSource: videoTile.path

                                    DurationLabel {
                                        text: Utils.formatDuration(videoTile.duration)
                                    }
                                }
                            }
                            DelegateChoice {
                                roleValue: AttachmentPreview.Directory

                                Item {
                                    width: 0
                                    height: 0
                                }
                            }
                        }

                        Connections {
                            target: root.previewModel

                            function onAttachmentsAdded() {
                                mediaListView.positionViewAtEnd()
                                mediaListView.currentIndex = mediaListView.count - 1
                            }
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
