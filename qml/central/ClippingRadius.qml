import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// A rectangle that cuts itself and everything drawn inside it to its own rounded shape: the
// whole is drawn into a layer and shown through a mask of the same size and radius. Children may
// reach past its edges. The software scene graph draws no shader masks, and its layers hold no
// transparency: there an opaque one is drawn from its layer through the rounded shape
// (ShapedPicture), and a translucent one clips to its square.
Item {
    id: root

    default property alias content: frame.data
    property alias color: frame.color
    property alias radius: frame.radius
    property alias border: frame.border
    // False on the software scene graph.
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool __shapedPicture: !root.shaderEffects && root.color.a === 1

    Rectangle {
        id: frame

        anchors.fill: parent
        color: "transparent"
        visible: !root.__shapedPicture
        clip: !root.shaderEffects && !root.__shapedPicture
        layer.enabled: root.shaderEffects || root.__shapedPicture
        layer.effect: root.shaderEffects ? maskEffect : null
        // ShapedPicture draws the layer's picture as it stands.
        layer.textureMirroring: root.shaderEffects ? ShaderEffectSource.MirrorVertically
                                                   : ShaderEffectSource.NoMirroring
    }

    Component {
        id: maskEffect

        GE.OpacityMask {
            maskSource: maskRect
        }
    }

    Rectangle {
        id: maskRect

        anchors.fill: parent
        radius: root.radius
        color: "white"
        visible: false
        layer.enabled: root.shaderEffects
    }

    ShapedPicture {
        objectName: "clippingRadiusPicture"
        anchors.fill: parent
        visible: root.__shapedPicture
        sourceItem: frame
        radius: root.radius
    }
}
