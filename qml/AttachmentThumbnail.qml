import QtQuick
import dwel.vorlane

// The square picture of an attachment in the lists before sending, decoded at the size it is
// shown. Its size is its own, not taken from anchors, so it is known when the picture is first
// asked for and the frame is decoded once, not again when a late height arrives.
RoundedImage {
    id: root

    property string imageSource: ""

    width: px(72)
    height: px(72)
    radius: px(12)
    sourceSize.width: root.width
    sourceSize.height: root.height
    asynchronous: true
    fillMode: Image.PreserveAspectCrop
    source: root.imageSource
}
