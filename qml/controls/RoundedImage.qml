import QtQuick
import dwel.vorlane

// A picture whose painted area has round corners: the image is cut (ShapedSource) to a rounded
// rectangle over exactly the part the fill mode paints (the whole item for Stretch and
// PreserveAspectCrop, the centred fitted picture for PreserveAspectFit).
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
    // Cut through a shader mask (false on the software scene graph).
    readonly property bool masked: shape.shaderEffects && root.radius > 0

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    clip: !shape.shaderEffects

    Image {
        id: image

        objectName: "roundedImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: root.radius <= 0
    }

    ShapedSource {
        id: shape

        readonly property real paintedWidth: Math.min(root.width, image.paintedWidth)
        readonly property real paintedHeight: Math.min(root.height, image.paintedHeight)

        objectName: "roundedImageShape"
        anchors.fill: parent
        visible: root.radius > 0
        sourceItem: image
        radius: Math.min(root.radius, shape.paintedWidth / 2, shape.paintedHeight / 2)
        shapeRect: Qt.rect((root.width - shape.paintedWidth) / 2, (root.height - shape.paintedHeight) / 2,
                           shape.paintedWidth, shape.paintedHeight)
        // The whole picture as the image paints it, centred (and cropped) on the item.
        pictureRect: Qt.rect((root.width - image.paintedWidth) / 2, (root.height - image.paintedHeight) / 2,
                             image.paintedWidth, image.paintedHeight)
    }
}
