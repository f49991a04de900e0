import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// A picture whose painted area has round corners: the image is shown through a mask holding a
// rounded rectangle over exactly the part the fill mode paints (the whole item for Stretch and
// PreserveAspectCrop, the centred fitted picture for PreserveAspectFit). The software scene
// graph draws no shader masks: there a ShapedPicture paints the picture through the same
// rounded rectangle.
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
    readonly property bool __shapeMasked: !root.shaderEffects && root.radius > 0

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    clip: !root.shaderEffects

    Image {
        id: image

        objectName: "roundedImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: !root.masked && !root.__shapeMasked
    }

    Item {
        id: mask

        anchors.fill: parent
        visible: false
        layer.enabled: root.masked

        Rectangle {
            id: paintedArea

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

    ShapedPicture {
        objectName: "roundedImageShapedPicture"
        x: paintedArea.x
        y: paintedArea.y
        width: paintedArea.width
        height: paintedArea.height
        visible: root.__shapeMasked
        sourceItem: image
        radius: paintedArea.radius
        // The whole picture as the image paints it, centred (and cropped) on the item.
        pictureRect: Qt.rect((root.width - image.paintedWidth) / 2 - x,
                             (root.height - image.paintedHeight) / 2 - y, image.paintedWidth,
                             image.paintedHeight)
    }
}
