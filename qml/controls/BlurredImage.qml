import QtQuick

// A picture shown blurred, optionally with round corners: blur is the share (0..1) of blurMax,
// the blur radius in pixels at full strength. The blurred picture fills the item; its edges do
// not fade out. The software scene graph draws no shader effects: there the picture shows sharp,
// clipped to the item's square.
Item {
    id: root

    property alias source: image.source
    property alias sourceSize: image.sourceSize
    property alias fillMode: image.fillMode
    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    readonly property alias status: image.status
    property real blur: 1.0
    property int blurMax: 32
    property real radius: 0
    // False on the software scene graph.
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real blurRadius: Math.max(0, Math.min(1, root.blur)) * Math.max(0, root.blurMax)
    // A sharp square picture needs no effect.
    readonly property bool __effect: root.shaderEffects && (root.blurRadius > 0 || root.radius > 0)

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    clip: !root.shaderEffects

    Image {
        id: image

        objectName: "blurredImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: !root.__effect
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
