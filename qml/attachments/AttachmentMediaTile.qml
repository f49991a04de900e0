import QtQuick
import dwel.vorlane

// One photo or video of the media strip: its thumbnail, framed while it is the one shown, and
// its size for the viewer. A press makes it the current item.
DraggableDelegate {
    id: mediaDelegate

    required property int index
    required property var size
    property string source: ""
    property string videoSource: ""

    width: px(72)
    height: px(72)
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
