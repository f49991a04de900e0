import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The item of a video: a still in a frame of the video's proportions within px(88)..px(324)
// with a round play sign once the file is on disk; until then the message's preview, blurred,
// under the transfer overlay. The still stays blurred until the provider has recorded it. A
// click on a ready video opens the media viewer; the still can be dragged out.
MessageWithAttachment {
    id: root

    // The chat the list shows, for the media viewer.
    property var peer
    // fileExists has no change signal: the blur is looked at again when the still changes.
    property bool __stillShown: false

    function __updateStill(): void {
        root.__stillShown = videoInfo.previewPath !== "" && videoInfo.fileExists
    }

    attachmentInfo: videoInfo
    cancelsCompression: true

    Component.onCompleted: root.__updateStill()

    VideoAttachmentInfo {
        id: videoInfo

        attachmentId: root.attachmentId
        onPreviewPathChanged: root.__updateStill()
        onStateChanged: root.__updateStill()
    }

    Rectangle {
        id: frame

        readonly property size preferred: Utils.mediaFrame(videoInfo.width, videoInfo.height, px(88), px(324))
        readonly property bool blurred: !root.attachmentReady || !root.__stillShown

        objectName: "videoFrame"
        Layout.preferredWidth: frame.preferred.width
        Layout.preferredHeight: frame.preferred.height
        Layout.maximumWidth: px(324)
        Layout.maximumHeight: px(324)
        radius: px(2)
        color: root.attachmentReady ? "transparent" : "#4DFFFFFF"

        BlurredImage {
            objectName: "videoStill"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: Math.round(frame.width)
            sourceSize.height: Math.round(frame.height)
            source: root.attachmentId === "" ? ""
                                            : (root.attachmentReady ? "image://encryptedVideoPreview/"
                                                                    : "image://preview/") + root.attachmentId
            blur: frame.blurred ? 0.9 : 0
        }
        DragMouseArea {
            objectName: "videoPressArea"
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
                           if (!root.transferClick())
                               openMedia(root.message, root.peer)
                       }
        }
        AttachmentOverlay {
            objectName: "videoOverlay"
            attachmentInfo: videoInfo
            incoming: root.incoming
            ready: root.attachmentReady
            readyIcon: Theme.image("icon/28/fill/play")
        }
    }
}
