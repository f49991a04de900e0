import QtQuick
import dwel.vorlane

// The round picture of a user, a group or the favourites chat, composed as a whole in a layer.
// Without an image: a disc in the owner's colour pair, darker towards the bottom, with the
// owner's initials in white. With one: the image decoded at the avatar's size and cut to the
// inscribed circle (ShapedSource), or shown square when avatarCircleMask is false. The software
// scene graph composes no layer of the whole (its layers have no transparency); there the disc,
// which it would draw unsmoothed, is a square of the gradient in a layer of its own, cut to the
// circle the same way.
// Disc and circle stand half a pixel inside the layer: their antialiased rim would otherwise be
// cut at its edges, flattening the circle where it touches them.
Item {
    id: root

    // The owner's colour index (AvatarColors).
    property int color: 0
    property string name: ""
    // The address of the image; empty for none.
    property string source: ""
    readonly property alias imageStatus: avatarImage.status
    property bool avatarCircleMask: true
    // False on the software scene graph.
    readonly property alias shaderEffects: circle.shaderEffects
    readonly property bool __round: root.avatarCircleMask && root.source !== ""
    // Where disc and circle lie.
    readonly property rect __inside: Qt.rect(0.5, 0.5, root.width - 1, root.height - 1)

    layer.enabled: root.shaderEffects

    Rectangle {
        id: rectDefaultAvatarRect

        readonly property var avatarGradientColors: AvatarColors.getAvatarColor(root.color)

        objectName: "avatarDisc"
        x: root.shaderEffects ? 0.5 : 0
        y: root.shaderEffects ? 0.5 : 0
        width: root.shaderEffects ? root.width - 1 : root.width
        height: root.shaderEffects ? root.height - 1 : root.height
        radius: root.shaderEffects ? width / 2 : 0
        visible: root.source === "" && root.shaderEffects
        layer.enabled: root.source === "" && !root.shaderEffects
        // ShapedPicture draws the layer's picture as it stands.
        layer.textureMirroring: ShaderEffectSource.NoMirroring
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: rectDefaultAvatarRect.avatarGradientColors[0]
            }
            GradientStop {
                position: 1.0
                color: rectDefaultAvatarRect.avatarGradientColors[1]
            }
        }
    }

    ShapedSource {
        objectName: "avatarDiscPicture"
        anchors.fill: parent
        // Given only while the layer is on: the picture asks a source for its texture when it is
        // set, not again when a layer turns on later (after an image).
        sourceItem: rectDefaultAvatarRect.layer.enabled ? rectDefaultAvatarRect : null
        radius: root.__inside.width / 2
        shapeRect: root.__inside
        pictureRect: root.__inside
        visible: root.source === "" && !root.shaderEffects
    }

    Text {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        color: "#FFFFFF"
        font: root.width < px(112) && root.height < px(112) ? Theme.boldTitle3Font
                                                             : Theme.boldLargeTitleFont
        textFormat: Text.PlainText
        text: Format.initials(root.name)
    }

    Image {
        id: avatarImage

        objectName: "avatarImage"
        anchors.fill: parent
        asynchronous: true
        source: root.source
        sourceSize.width: root.width
        sourceSize.height: root.height
        visible: !root.__round
    }

    ShapedSource {
        id: circle

        objectName: "avatarCircle"
        anchors.fill: parent
        visible: root.__round
        sourceItem: avatarImage
        radius: root.__inside.width / 2
        shapeRect: root.__inside
    }
}
