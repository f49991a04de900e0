import QtQuick
import dwel.vorlane

// The icon laid over an attachment while its file is prepared, transferred or paused, or after
// its transfer failed; centred in its parent at the image's own size, in white over the dark
// disc (the icon set draws in grey); the warning keeps its own red.
ColorizedImage {
    id: root

    property AttachmentInfo attachmentInfo: null
    // The direction of the message.
    property bool incoming: false

    anchors.centerIn: parent
    color: root.attachmentInfo && root.attachmentInfo.state === AttachmentInfo.Error ? undefined
                                                                                     : Theme.textAlwaysWhiteColor
    source: {
        if (!root.attachmentInfo)
            return ""
        switch (root.attachmentInfo.state) {
        case AttachmentInfo.Copying:
        case AttachmentInfo.Compression:
        case AttachmentInfo.Encrypting:
        case AttachmentInfo.Loading:
            return Theme.image(root.incoming ? "Icon/28/fill/stop" : "Icon/28/line/close")
        case AttachmentInfo.ForcePaused:
            return Theme.image(root.attachmentInfo.uuid !== "" ? "Icon/28/line/load" : "Icon/28/line/load_up")
        case AttachmentInfo.Error:
            return Theme.image("Icon/28/line/Warning-bold")
        }
        return ""
    }
}
