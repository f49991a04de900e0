import QtQuick
import Qt5Compat.GraphicalEffects as GE

// A rectangle that cuts itself and everything drawn inside it to its own rounded shape: the
// whole is drawn into a layer and shown through a mask of the same size and radius. Children may
// reach past its edges. The software scene graph draws no masks: there it clips to its square.
Rectangle {
    id: root

    // False on the software scene graph.
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software

    color: "transparent"
    clip: !root.shaderEffects
    layer.enabled: root.shaderEffects
    layer.effect: GE.OpacityMask {
        maskSource: maskRect
    }

    Rectangle {
        id: maskRect

        anchors.fill: parent
        radius: root.radius
        color: "white"
        visible: false
        layer.enabled: true
    }
}
