import QtQuick
import dwel.vorlane

// A picture shown blurred, optionally with round corners: blur is the share (0..1) of blurMax,
// the blur radius in pixels at full strength. The blurred picture fills the item; its edges do
// not fade out. The software scene graph draws no shader effects: there the picture is decoded
// at a size reduced by a third of the blur radius and stretched back smoothly, which blurs it
// about as much, and ShapedSource cuts its round corners.
Item {
    id: root

    property alias source: image.source
    // The size the picture is decoded at without a blur (the item's own size while empty).
    property size sourceSize
    property alias fillMode: image.fillMode
    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    readonly property alias status: image.status
    property real blur: 1.0
    property int blurMax: 32
    property real radius: 0
    readonly property real blurRadius: Math.max(0, Math.min(1, root.blur)) * Math.max(0, root.blurMax)
    // A sharp square picture needs no effect.
    readonly property bool __effect: shape.shaderEffects && (root.blurRadius > 0 || root.radius > 0)
    readonly property real __reduction: shape.shaderEffects ? 1 : Math.max(1, root.blurRadius / 3)
    readonly property bool __shaped: !shape.shaderEffects && root.radius > 0

    // One side of the reduced decoding size: of the source size, else of the item.
    function __reduced(source: real, side: real): int {
        return Math.max(1, Math.round((source > 0 ? source : side) / root.__reduction))
    }

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    clip: !shape.shaderEffects

    Image {
        id: image

        objectName: "blurredImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: !root.__effect && !root.__shaped
        sourceSize.width: root.__reduction > 1 ? root.__reduced(root.sourceSize.width, root.width)
                                               : root.sourceSize.width
        sourceSize.height: root.__reduction > 1 ? root.__reduced(root.sourceSize.height, root.height)
                                                : root.sourceSize.height
    }

    // On the software scene graph only: the blur masks its own corners.
    ShapedSource {
        id: shape

        anchors.fill: parent
        visible: root.__shaped
        sourceItem: image
        radius: Math.min(root.radius, width / 2, height / 2)
        pictureRect: Qt.rect((width - image.paintedWidth) / 2, (height - image.paintedHeight) / 2,
                             image.paintedWidth, image.paintedHeight)
    }

    BlurLayer {
        objectName: "blurredImageBlur"
        anchors.fill: parent
        visible: root.__effect
        sourceItem: root.__effect ? image : null
        blurRadius: root.blurRadius
        still: true
        cornerRadius: Math.min(root.radius, width / 2, height / 2)
    }
}
