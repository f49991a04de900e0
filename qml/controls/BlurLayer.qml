import QtQuick

// sourceItem (or its sourceRect) drawn blurred over this item and masked to a rectangle with
// round corners: one offscreen pass of the source at a reduced size with its mipmaps, then the
// blur's own pass (shaders/blur.frag). blurRadius is how far, in pixels, the blur spreads a
// point; the source is drawn at up to a quarter of the item's size, since the blur keeps no finer
// detail. A still blur (of a source that does not change while shown) is drawn once into a layer
// of its own and then only copied. The software scene graph draws nothing of it.
Item {
    id: root

    property Item sourceItem: null
    // In sourceItem's coordinates; an empty rectangle takes all of it.
    property rect sourceRect
    property real blurRadius: 0
    property real cornerRadius: 0
    property bool still: false
    // The distance between two of the blur's taps, in pixels: sigma (1.25 taps) is about
    // blurRadius / 4.4, as strong as the blurs of Qt's graphical effects of that radius.
    readonly property real __tap: Math.max(0, root.blurRadius) / 5.5
    readonly property real __downscale: Math.min(4, Math.max(1, root.__tap))

    ShaderEffectSource {
        id: drawn

        visible: false
        sourceItem: root.sourceItem
        sourceRect: root.sourceRect
        textureSize.width: Math.max(1, Math.ceil(root.width / root.__downscale))
        textureSize.height: Math.max(1, Math.ceil(root.height / root.__downscale))
        smooth: true
        mipmap: true
    }

    ShaderEffect {
        readonly property var source: drawn
        readonly property vector2d texelStep: Qt.vector2d(root.width > 0 ? root.__tap / root.width : 0,
                                                          root.height > 0 ? root.__tap / root.height : 0)
        readonly property size itemSize: Qt.size(root.width, root.height)
        readonly property real cornerRadius: root.cornerRadius
        // The level whose texels are a tap wide.
        readonly property real lod: Math.log2(Math.max(1, root.__tap / root.__downscale))

        anchors.fill: parent
        layer.enabled: root.still
        fragmentShader: "shaders/blur.frag.qsb"
    }
}
