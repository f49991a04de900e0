import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// A rectangle with a soft shadow beneath it, falling downward. The shadow is set through
// `shadow` (blur, spread, offset, color; its corners follow the rectangle's radius) or
// `shadowColor` and `shadowBlur`; children of the rectangle lie above it. The software scene
// graph draws no glow shader: there the shadow is a picture drawn once per size.
Rectangle {
    id: control

    property alias shadow: shadowEffect
    property alias shadowColor: shadowEffect.color
    property alias shadowBlur: shadowEffect.blur

    Item {
        id: shadowEffect

        // How far the shadow fades out beyond its rectangle.
        property real blur: px(20)
        // How far the shadow's rectangle reaches beyond this one on every side.
        property real spread: 0
        property point offset: Qt.point(0, px(4))
        property color color: Qt.rgba(0, 0, 0, 0.5)
        property real radius: control.radius

        anchors.fill: parent
        z: -1

        SceneGraphCheck {
            id: sceneGraph
        }

        Loader {
            sourceComponent: sceneGraph.shaderEffects ? glow : picture
        }

        Component {
            id: glow

            GE.RectangularGlow {
                objectName: "shadowGlow"
                x: shadowEffect.offset.x - shadowEffect.spread
                y: shadowEffect.offset.y - shadowEffect.spread
                width: shadowEffect.width + 2 * shadowEffect.spread
                height: shadowEffect.height + 2 * shadowEffect.spread
                glowRadius: shadowEffect.blur
                spread: 0
                color: shadowEffect.color
                cornerRadius: shadowEffect.radius + shadowEffect.spread + shadowEffect.blur
            }
        }

        // The shadow's rectangle lies blur inside the picture on every side.
        Component {
            id: picture

            RoundedShadow {
                objectName: "shadowPicture"
                x: shadowEffect.offset.x - shadowEffect.spread - shadowEffect.blur
                y: shadowEffect.offset.y - shadowEffect.spread - shadowEffect.blur
                width: shadowEffect.width + 2 * (shadowEffect.spread + shadowEffect.blur)
                height: shadowEffect.height + 2 * (shadowEffect.spread + shadowEffect.blur)
                blur: shadowEffect.blur
                radius: shadowEffect.radius + shadowEffect.spread
                color: shadowEffect.color
            }
        }
    }
}
