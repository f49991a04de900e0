import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Qt.labs.qmlmodels
import dwel.vorlane
import "../Utils.js" as Utils

// The full-window viewer of a chat's pictures and videos, opened on the clicked message: one
// item at a time in a strip of at most five, which the chevrons and the arrow keys page through
// the whole chat; the sender and time of the current item below. A picture zooms and pans, a
// video plays on the window's one player, which the viewer resets when it closes.
Popup {
    id: root

    // The window's shared player once it exists; the first video item makes it (opening the
    // audio system), pictures alone never do.
    property var player: typeof appWindow !== "undefined" && appWindow && appWindow.__mediaPlayer
                         ? appWindow.__mediaPlayer : null
    property var selectedMessage
    property var peer
    readonly property bool playing: root.player !== null && root.player.playbackState === MediaPlayer.PlayingState
    property MediaInfo currentMediaInfo: MediaInfo {}
    readonly property alias mediaList: mediaList

    // The save menu of a shown attachment, at (x, y) of area; one menu serves every item.
    function openMediaMenu(attachmentId: string, area: Item, x: real, y: real): void {
        const point = area.mapToItem(mainWindow.contentItem, x, y)
        mediaMenuLoader.active = true
        mediaMenuLoader.item.attachmentId = attachmentId
        mediaMenuLoader.item.popup(point.x, point.y)
    }

    function sharedPlayer(): var {
        if (!root.player && typeof appWindow !== "undefined" && appWindow && typeof appWindow.player === "function")
            root.player = appWindow.player()
        return root.player
    }

    function playPause(): void {
        if (!root.player)
            return
        if (root.playing)
            root.player.pause()
        else
            root.player.play()
    }

    objectName: "mediaViewer"
    width: appWindow ? appWindow.width : 0
    height: appWindow ? appWindow.height : 0
    focus: true
    // The frame (buttons and bar) lies in the content, which fills the popup: a popup's
    // background takes no input.
    padding: 0

    onClosed: {
        if (!root.player)
            return
        root.player.stop()
        root.player.source = ""
        root.player.videoOutput = null
    }

    // Made on the first right click: the menu is a window of its own.
    Loader {
        id: mediaMenuLoader

        active: false
        sourceComponent: MediaMenu {}
    }

    // The arrow keys move the way they point: a mirrored strip runs from the right.
    Shortcut {
        sequence: "Left"
        enabled: root.visible
        onActivated: frame.LayoutMirroring.enabled ? mediaList.incrementCurrentIndex() : mediaList.decrementCurrentIndex()
    }
    Shortcut {
        sequence: "Right"
        enabled: root.visible
        onActivated: frame.LayoutMirroring.enabled ? mediaList.decrementCurrentIndex() : mediaList.incrementCurrentIndex()
    }

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    Item {
        id: frame

        objectName: "mediaViewerFrame"
        anchors.fill: parent

        ToolButton {
            id: closeButton

            objectName: "mediaViewerClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: px(24)
            anchors.rightMargin: px(24)
            highlighted: false
            icon.source: Theme.image("Icon/24/line/close")
            onClicked: root.close()
        }

        ToolButton {
            id: leftButton

            objectName: "mediaViewerLeft"
            anchors.left: parent.left
            anchors.top: closeButton.bottom
            anchors.bottom: bottomItem.top
            width: px(88)
            flat: true
            enabled: mediaList.currentIndex > 0
            icon.source: Theme.image("Icon/24/line/chevron (left)")
            // Points outwards, the way it pages, in a mirrored layout too.
            transform: Scale {
                origin.x: leftButton.width / 2
                xScale: leftButton.LayoutMirroring.enabled ? -1 : 1
            }
            onClicked: mediaList.decrementCurrentIndex()
        }

        ToolButton {
            id: rightButton

            objectName: "mediaViewerRight"
            anchors.right: parent.right
            anchors.top: closeButton.bottom
            anchors.bottom: bottomItem.top
            width: px(88)
            flat: true
            enabled: mediaList.currentIndex < mediaList.count - 1
            icon.source: Theme.image("Icon/24/line/chevron (right)")
            // Points outwards, the way it pages, in a mirrored layout too.
            transform: Scale {
                origin.x: rightButton.width / 2
                xScale: rightButton.LayoutMirroring.enabled ? -1 : 1
            }
            onClicked: mediaList.incrementCurrentIndex()
        }

        Item {
            id: bottomItem

            objectName: "mediaViewerBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: px(32)
            height: px(60)

            Avatar {
                id: mediaAvatar

                objectName: "mediaAvatar"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: px(40)
                height: px(40)
                color: root.currentMediaInfo.userInfo ? root.currentMediaInfo.userInfo.color : 0
                name: root.currentMediaInfo.userInfo ? root.currentMediaInfo.userInfo.displayName : ""
                source: root.currentMediaInfo.userInfo ? root.currentMediaInfo.userInfo.avatar : ""
            }

            Column {
                anchors.left: mediaAvatar.right
                anchors.leftMargin: px(12)
                anchors.right: mediaCounter.left
                anchors.rightMargin: px(12)
                anchors.verticalCenter: parent.verticalCenter

                UserNameLabel {
                    objectName: "mediaSenderName"
                    width: parent.width
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    color: Theme.textPrimaryDisableColor
                    font: Theme.boldBodyFont
                    text: root.currentMediaInfo.userInfo ? root.currentMediaInfo.userInfo.displayName : ""
                }
                Label {
                    objectName: "mediaTime"
                    width: parent.width
                    wrapMode: Text.NoWrap
                    color: Theme.textSecondaryColor
                    font: Theme.regularBodyFont
                    text: {
                        const row = root.currentMediaInfo.modelData
                        if (!row)
                            return ""
                        //% "Received"
                        const incoming = qsTrId("transactions.types.incoming")
                        //% "Sent"
                        const outgoing = qsTrId("transactions.types.outgoing")
                        const time = row.time ? row.time.getTime() : 0
                        return (row.incoming ? incoming : outgoing) + " " + Format.translated.messageReceivingTimeOrDate(time)
                    }
                }
            }

            Label {
                id: mediaCounter

                anchors.centerIn: parent
                visible: false
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                color: Theme.textPrimaryDisableColor
                font: Theme.boldBodyFont
                text: Utils.fill("%1 / %2", [mediaList.currentIndex + 1, mediaList.count])
            }
        }
    }

    ListView {
        id: mediaList

        objectName: "mediaList"
        anchors.fill: parent
        anchors.leftMargin: leftButton.width
        anchors.rightMargin: rightButton.width
        anchors.topMargin: px(24)
        anchors.bottomMargin: bottomItem.height + px(32)
        orientation: ListView.Horizontal
        clip: true
        currentIndex: 0
        snapMode: ListView.SnapToItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        interactive: false
        spacing: rightButton.width
        model: MediaMessageListModel {
            id: mediaModel

            persistor: Messenger.db.messages
            peer: root.peer ?? null
            messageId: root.selectedMessage ? root.selectedMessage.messageId : undefined
            messageTypes: ["image", "video"]
            scrollPosition: mediaList.currentIndex / (mediaList.count - 1)
            onMessageIndexChanged: {
                mediaList.highlightMoveDuration = 0
                mediaList.currentIndex = mediaModel.messageIndex
                mediaList.highlightMoveDuration = 50
            }
        }
        delegate: DelegateChooser {
            role: "messageType"

            DelegateChoice {
                roleValue: "image"

                ImageDelegate {}
            }
            DelegateChoice {
                roleValue: "video"

                VideoDelegate {}
            }
        }
    }

    // What the current item shows in the bottom bar: its sender and its row.
    component MediaInfo: QtObject {
        property UserInfo userInfo: null
        property var modelData
    }

    // What both kinds share: the row's attachment (both info kinds follow the same record), the
    // sender, the addresses that switch from the stored preview to the content once the file is
    // loaded, and the loading overlay whose click pauses, resumes, removes or restarts the
    // transfer.
    component BaseDelegate: Item {
        id: base

        required property var model
        required property string attachmentId
        required property string messageId
        required property bool incoming
        required property string senderPkHash
        readonly property bool isCurrentItem: base.ListView.isCurrentItem
        readonly property var modelData: base.model
        readonly property alias userInfo: senderInfo
        readonly property alias attachmentImage: imageInfo
        readonly property alias attachmentVideo: videoInfo
        readonly property bool imageReady: imageInfo.state === AttachmentInfo.Loaded
        readonly property url imageSource: base.imageReady ? "image://viewer/" + imageInfo.attachmentId
                                                           : "image://preview/" + base.attachmentId
        readonly property bool videoReady: videoInfo.state === AttachmentInfo.Loaded
        readonly property url videoPreviewSource: base.videoReady ? "image://encryptedVideoPreview/" + videoInfo.attachmentId
                                                                  : "image://preview/" + base.attachmentId
        default property alias content: body.data

        width: base.ListView.view ? base.ListView.view.width : 0
        height: base.ListView.view ? base.ListView.view.height : 0
        clip: true

        onIsCurrentItemChanged: {
            if (!base.isCurrentItem)
                return
            root.currentMediaInfo.userInfo = senderInfo
            root.currentMediaInfo.modelData = base.modelData
        }
        Component.onCompleted: {
            if (base.isCurrentItem) {
                root.currentMediaInfo.userInfo = senderInfo
                root.currentMediaInfo.modelData = base.modelData
            }
        }

        UserInfo {
            id: senderInfo

            pkHash: base.incoming ? base.senderPkHash : String(Messenger.selfPkHash())
        }
        ImageAttachmentInfo {
            id: imageInfo

            attachmentId: base.attachmentId
            onErrorChanged: {
                console.info("errorCode:", imageInfo.errorCode, base.incoming)
                if (imageInfo.errorCode === 404)
                    showError404(base.incoming)
            }
        }
        VideoAttachmentInfo {
            id: videoInfo

            attachmentId: base.attachmentId
        }

        Item {
            id: body

            anchors.fill: parent
        }

        MouseArea {
            objectName: "mediaLoadingOverlay"
            anchors.fill: parent
            z: 10
            enabled: !base.imageReady && !base.videoReady
            visible: enabled
            onClicked: {
                switch (imageInfo.state) {
                case AttachmentInfo.Loading:
                    if (imageInfo.uuid !== "")
                        imageInfo.updateState(AttachmentInfo.ForcePaused)
                    else
                        Messenger.messages.removeMessages([base.messageId], false)
                    return
                case AttachmentInfo.ForcePaused:
                    imageInfo.updateState(AttachmentInfo.Loading)
                    return
                case AttachmentInfo.Copying:
                case AttachmentInfo.Compression:
                case AttachmentInfo.Encrypting:
                    // A file still prepared for sending is never restarted.
                    return
                }
                if (!imageInfo.fileExists)
                    imageInfo.reloadAttachment()
            }

            AttachmentOverlay {
                attachmentInfo: imageInfo
                incoming: base.incoming
            }
        }
    }

    component ImageDelegate: BaseDelegate {
        id: imageDelegate

        ZoomImageView {
            id: zoomView

            objectName: "mediaImageView"
            anchors.fill: parent
            focus: true
            source: imageDelegate.imageSource
            // Only the current item's keys: two enabled shortcuts of one sequence fire neither.
            shortcutsEnabled: imageDelegate.isCurrentItem

            BlurredImage {
                parent: zoomView.content
                x: (zoomView.content.width - width) / 2
                y: (zoomView.content.height - height) / 2
                width: zoomView.image.paintedWidth * zoomView.image.scale
                height: zoomView.image.paintedHeight * zoomView.image.scale
                visible: !imageDelegate.imageReady
                source: visible ? imageDelegate.imageSource : ""
                blur: 1.0
                blurMax: Math.trunc(4 * zoomView.image.scale)
            }
            MouseArea {
                id: mouseArea

                objectName: "mediaImageArea"
                parent: zoomView.content
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                enabled: imageDelegate.imageReady
                onWheel: wheel => {
                             const p = mouseArea.mapToItem(zoomView.content, wheel.x, wheel.y)
                             zoomView.wheelZoom(p.x, p.y, wheel.angleDelta.y)
                             wheel.accepted = true
                         }
                onClicked: mouse => {
                               if (mouse.button !== Qt.RightButton)
                                   return
                               root.openMediaMenu(imageDelegate.attachmentId, mouseArea, mouse.x, mouse.y)
                           }
            }
        }
    }

    component VideoDelegate: BaseDelegate {
        id: videoDelegate

        function __takePlayer(): void {
            if (!root.sharedPlayer())
                return
            root.player.videoOutput = videoOutput
            root.player.attachmentId = videoDelegate.attachmentVideo.attachmentId
        }

        onIsCurrentItemChanged: {
            if (videoDelegate.isCurrentItem) {
                videoDelegate.__takePlayer()
                return
            }
            if (root.playing)
                root.player.stop()
            controlsRow.opacity = 1
            hideTimer.stop()
        }
        Component.onCompleted: {
            if (videoDelegate.isCurrentItem)
                videoDelegate.__takePlayer()
        }

        Connections {
            target: videoDelegate.attachmentVideo

            function onPathChanged(): void {
                if (videoDelegate.isCurrentItem)
                    videoDelegate.__takePlayer()
            }
        }
        Connections {
            target: root

            function onPlayingChanged(): void {
                if (root.playing) {
                    hideTimer.restart()
                } else {
                    controlsRow.opacity = 1
                    hideTimer.stop()
                }
            }
        }
        Timer {
            id: hideTimer

            interval: 2000
            onTriggered: controlsRow.opacity = 0
        }
        BlurredImage {
            objectName: "mediaVideoPreview"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            source: videoDelegate.videoPreviewSource
            blur: videoDelegate.videoReady ? 0 : 0.3
        }
        VideoOutput {
            id: videoOutput

            objectName: "mediaVideoOutput"
            anchors.fill: parent
            clip: true
            visible: videoDelegate.videoReady

            MouseArea {
                objectName: "mediaVideoArea"
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onEntered: {
                    controlsRow.opacity = 1
                    hideTimer.stop()
                }
                onPositionChanged: {
                    controlsRow.opacity = 1
                    hideTimer.stop()
                }
                onExited: {
                    if (root.playing)
                        hideTimer.restart()
                }
                onClicked: mouse => {
                               if (mouse.button === Qt.RightButton) {
                                   root.openMediaMenu(videoDelegate.attachmentId, videoOutput, mouse.x, mouse.y)
                               } else {
                                   root.playPause()
                               }
                           }
            }

            RowLayout {
                id: controlsRow

                objectName: "mediaVideoControls"
                // Playback runs left to right in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: px(24)
                height: px(28)
                spacing: px(8)

                Behavior on opacity {
                    NumberAnimation {
                        duration: 150
                    }
                }

                ToolButton {
                    objectName: "mediaVideoBack"
                    flat: true
                    icon.source: Theme.image("Icon/28/line/rewape_left")
                    onClicked: root.player.position -= 15000
                }
                ToolButton {
                    objectName: "mediaVideoPlay"
                    flat: true
                    icon.source: Theme.image(root.playing ? "Icon/28/fill/stop" : "Icon/28/fill/play")
                    onClicked: root.playPause()
                }
                ToolButton {
                    objectName: "mediaVideoForward"
                    flat: true
                    icon.source: Theme.image("Icon/28/line/rewape_right")
                    onClicked: root.player.position += 15000
                }
                MouseArea {
                    id: seekBar

                    objectName: "mediaVideoSeek"
                    Layout.leftMargin: px(16)
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredHeight: px(8)
                    onClicked: mouse => {
                                   if (root.player && seekBar.width > 0)
                                       root.player.position = root.player.duration / seekBar.width * mouse.x
                               }

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Theme.textTertiaryColor
                        opacity: 0.3
                    }
                    Rectangle {
                        objectName: "mediaVideoSeekFill"
                        height: px(8)
                        radius: height / 2
                        color: Theme.textPrimaryColor
                        width: root.player && root.player.duration > 0
                               ? seekBar.width * Math.min(1, root.player.position / root.player.duration) : 0
                    }
                }
            }
        }
    }
}
