import QtQuick
import dwel.vorlane

// A rectangle that cuts itself and everything drawn inside it to its own rounded shape: the
// whole is drawn into a layer and shown cut to the same size and radius (ShapedSource). Children
// may reach past its edges. The software scene graph's layers hold no transparency: there only
// an opaque one is cut, and a translucent one clips to its square.
Item {
    id: root

    default property alias content: frame.data
    property alias color: frame.color
    property alias radius: frame.radius
    property alias border: frame.border
    readonly property bool __shaped: sceneGraph.shaderEffects || root.color.a === 1

    SceneGraphCheck {
        id: sceneGraph
    }

    Rectangle {
        id: frame

        anchors.fill: parent
        color: "transparent"
        clip: !root.__shaped
        layer.enabled: root.__shaped
        layer.samplerName: "sourceItem"
        // ShapedPicture draws the layer's picture as it stands.
        layer.textureMirroring: sceneGraph.shaderEffects ? ShaderEffectSource.MirrorVertically
                                                         : ShaderEffectSource.NoMirroring
        layer.effect: ShapedSource {
            objectName: "clippingRadiusShape"
            radius: root.radius
        }
    }
}
