import QtQuick
import dwel.vorlane

// The overlay of a picture or video whose file is not ready: a dimmed disc with the transfer
// face, and below it the file size ("Processing" while the file is prepared for sending) on a
// pill. It takes no pointer input. With a readyIcon the disc stays once the file is ready and
// shows that icon instead.
Item {
    id: root

    property AttachmentInfo attachmentInfo: null
    property bool incoming: false
    property bool ready: false
    property string readyIcon: ""
    readonly property string sizeText: {
        const info = root.attachmentInfo
        if (!info)
            return ""
        const preparing = info.state === AttachmentInfo.Copying || info.state === AttachmentInfo.Compression
                || info.state === AttachmentInfo.Encrypting
        //% "Processing"
        return info.valid && preparing ? qsTrId("MediaMessage.Processing") : Format.translated.fileSize(info.size)
    }

    width: px(48)
    height: px(48)
    anchors.centerIn: parent
    visible: !root.ready || root.readyIcon !== ""

    Rectangle {
        objectName: "attachmentDisc"
        anchors.fill: parent
        radius: px(24)
        color: Theme.surfaceDimmer2Color
        opacity: 0.8
    }
    ColorizedImage {
        objectName: "attachmentReadyIcon"
        anchors.centerIn: parent
        visible: root.ready
        source: root.ready ? root.readyIcon : ""
        color: Theme.textAlwaysWhiteColor
    }
    AttachmentProgress {
        anchors.fill: parent
        visible: !root.ready
        attachmentInfo: root.attachmentInfo
        incoming: root.incoming
    }
    Rectangle {
        objectName: "attachmentSizePill"
        anchors.centerIn: sizeLabel
        width: sizeLabel.width
        height: px(20)
        radius: px(20)
        color: Theme.surfaceDimmer2Color
        opacity: 0.8
        visible: sizeLabel.visible
    }
    Label {
        id: sizeLabel

        objectName: "attachmentSizeLabel"
        anchors.top: parent.bottom
        anchors.topMargin: px(8)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.ready
        leftPadding: px(8)
        rightPadding: px(8)
        topPadding: px(2)
        bottomPadding: px(2)
        font: Theme.boldFoornoteFont
        color: Theme.textAlwaysWhiteColor
        text: root.sizeText
    }
}
