import QtQuick
import Qt5Compat.GraphicalEffects as GE

// A picture whose painted area has round corners: the image is shown through a mask holding a
// rounded rectangle over exactly the part the fill mode paints (the whole item for Stretch and
// PreserveAspectCrop, the centred fitted picture for PreserveAspectFit). The software scene
// graph draws no masks: there the picture is clipped to the item's square.
Item {
    id: root

    property alias source: image.source
    property alias sourceSize: image.sourceSize
    property alias fillMode: image.fillMode
    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    property alias mirror: image.mirror
    property alias smooth: image.smooth
    readonly property alias status: image.status
    readonly property alias paintedWidth: image.paintedWidth
    readonly property alias paintedHeight: image.paintedHeight
    property real radius: 0
    // False on the software scene graph.
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool masked: root.shaderEffects && root.radius > 0

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    clip: !root.shaderEffects

    Image {
        id: image

        objectName: "roundedImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: !root.masked
    }

    Item {
        id: mask

        anchors.fill: parent
        visible: false
        layer.enabled: root.masked

        Rectangle {
            x: (root.width - width) / 2
            y: (root.height - height) / 2
            width: Math.min(root.width, image.paintedWidth)
            height: Math.min(root.height, image.paintedHeight)
            radius: Math.min(root.radius, width / 2, height / 2)
            antialiasing: true
            color: "white"
        }
    }

    GE.OpacityMask {
        objectName: "roundedImageMask"
        anchors.fill: parent
        source: image
        maskSource: mask
        visible: root.masked
    }
}
