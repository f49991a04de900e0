import QtQuick
import QtQuick.Layouts
import Qt.labs.qmlmodels
import dwel.vorlane
import "../Utils.js" as Utils

// The photos and videos to send: the current one large (a video with its player and controls),
// its size and a delete button over it, and below a strip of thumbnails, reordered by dragging,
// beside a tile that adds files. The strip follows its end as files are added.
ColumnLayout {
    id: mediaBody

    property AttachmentPreviewModel previewModel: null
    readonly property alias listView: mediaListView
    readonly property alias videoPlayer: videoPlayer
    readonly property alias count: mediaListView.count

    // The delete button removed the last file.
    signal emptied
    signal addClicked

    // Lets the player's file go.
    function releaseVideo(): void {
        if (videoPlayer.player)
            videoPlayer.player.source = ""
    }

    spacing: 0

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
        Label {
            objectName: "viewerSizeLabel"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: px(16)
            visible: viewer.current !== null
            padding: px(4)
            leftPadding: px(8)
            rightPadding: px(8)
            font: Theme.regularFootnoteFont
            color: Theme.textAlwaysWhiteColor
            text: viewer.current ? Format.translated.fileSize(viewer.current.size, 2) : ""
            // As the delete button's backdrop, readable over any picture.
            background: Rectangle {
                radius: px(16)
                color: Theme.alpha(Theme.surfaceDimmer2Color, 0.8)
            }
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
                mediaBody.previewModel.removeAttachment(mediaListView.currentIndex)
                if (mediaListView.count === 0)
                    mediaBody.emptied()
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
                    onClicked: mediaBody.addClicked()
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
                sourceModel: mediaBody.previewModel
                sourceDelegate: DelegateChooser {
                    role: "type"

                    DelegateChoice {
                        roleValue: AttachmentPreview.Image

                        AttachmentMediaTile {
                            id: imageTile

                            required property string path

                            sourceModel: mediaBody.previewModel
                            source: imageTile.path
                        }
                    }
                    DelegateChoice {
                        roleValue: AttachmentPreview.Video

                        AttachmentMediaTile {
                            id: videoTile

                            required property string path
                            required property int duration

                            sourceModel: mediaBody.previewModel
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
                    target: mediaBody.previewModel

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
