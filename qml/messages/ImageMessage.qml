import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The item of a picture: a frame of the picture's proportions within px(88)..px(324); until the
// file is on disk the message's preview, blurred, under the transfer overlay; then the
// decrypted picture, which a click opens in the media viewer and which can be dragged out.
MessageWithAttachment {
    id: root

    // The chat the list shows, for the media viewer.
    property var peer

    attachmentInfo: imageInfo

    Component.onCompleted: {
        if (imageInfo.state === AttachmentInfo.Loaded && !imageInfo.fileExists)
            imageInfo.reloadAttachment()
    }

    ImageAttachmentInfo {
        id: imageInfo

        attachmentId: root.attachmentId
    }

    Rectangle {
        id: frame

        readonly property size preferred: Utils.mediaFrame(imageInfo.width, imageInfo.height, px(88), px(324))

        objectName: "imageFrame"
        Layout.preferredWidth: frame.preferred.width
        Layout.preferredHeight: frame.preferred.height
        Layout.maximumWidth: px(324)
        Layout.maximumHeight: px(324)
        radius: px(2)
        clip: true
        color: root.attachmentReady ? "transparent" : "#4DFFFFFF"

        Image {
            id: picture

            objectName: "imagePicture"
            anchors.fill: parent
            visible: root.attachmentReady
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: Math.round(frame.width)
            sourceSize.height: Math.round(frame.height)
            source: root.attachmentReady && root.attachmentId !== "" ? "image://chat/" + root.attachmentId : ""
        }
        BlurredImage {
            objectName: "imageBlur"
            anchors.fill: parent
            visible: !root.attachmentReady
            // Read apart from the GUI thread, as the video still is.
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: Math.round(frame.width)
            sourceSize.height: Math.round(frame.height)
            source: !root.attachmentReady && root.attachmentId !== "" ? "image://preview/" + root.attachmentId : ""
            blur: 0.9
        }
        DragMouseArea {
            objectName: "imagePressArea"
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
            objectName: "imageOverlay"
            attachmentInfo: imageInfo
            incoming: root.incoming
            ready: root.attachmentReady
        }
    }
}
