import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The round button of a voice note or a document: the accent disc (errorColor on error) with
// the item's icon once the file is ready, else the transfer face; a press area that reports a
// left click and a drag of a ready file, and passes every other click on to the bubble.
Rectangle {
    id: root

    property AttachmentInfo attachmentInfo: null
    property bool incoming: false
    property bool ready: false
    property url icon: ""
    property color errorColor: Theme.surfaceStrokeColor

    signal leftClicked
    signal dragStarted

    Layout.preferredWidth: px(48)
    Layout.preferredHeight: px(48)
    implicitWidth: px(48)
    implicitHeight: px(48)
    radius: px(24)
    color: root.attachmentInfo && root.attachmentInfo.state === AttachmentInfo.Error ? root.errorColor
                                                                                     : Theme.surfaceAccentColor

    ColorizedImage {
        objectName: "attachmentDiscIcon"
        anchors.centerIn: parent
        width: px(40)
        height: px(40)
        visible: root.ready
        source: root.icon
        color: Theme.textAlwaysWhiteColor
    }
    AttachmentProgress {
        anchors.centerIn: parent
        visible: !root.ready
        attachmentInfo: root.attachmentInfo
        incoming: root.incoming
    }
    DragMouseArea {
        objectName: "attachmentPressArea"
        anchors.fill: parent
        propagateComposedEvents: true
        dragEnabled: root.ready
        cursorShape: Qt.PointingHandCursor
        onDragStarted: root.dragStarted()
        onClicked: mouse => {
                       if (mouse.button !== Qt.LeftButton) {
                           mouse.accepted = false
                           return
                       }
                       root.leftClicked()
                   }
    }
}
