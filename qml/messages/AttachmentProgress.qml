import QtQuick
import dwel.vorlane

// The transfer face of an attachment, px(48) square: the progress ring (hidden on error, at
// rest while paused) and the state icon.
Item {
    id: root

    property AttachmentInfo attachmentInfo: null
    property bool incoming: false
    readonly property int __state: root.attachmentInfo ? root.attachmentInfo.state : AttachmentInfo.None

    implicitWidth: px(48)
    implicitHeight: px(48)

    RoundProgressBar {
        objectName: "attachmentRing"
        anchors.centerIn: parent
        width: px(42)
        height: px(42)
        visible: root.__state !== AttachmentInfo.Error
        progress: root.attachmentInfo ? root.attachmentInfo.progress : 0
        updownloadActive: root.__state !== AttachmentInfo.ForcePaused && root.__state !== AttachmentInfo.Error
    }
    AttachmentLoadingIcon {
        objectName: "attachmentStateIcon"
        attachmentInfo: root.attachmentInfo
        incoming: root.incoming
    }
}
