import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// The round picture of a user, a group or the favourites chat, composed as a whole in a layer.
// Without an image: a disc in the owner's colour pair, darker towards the bottom, with the
// owner's initials in white. With one: the image decoded at the avatar's size and cut to the
// inscribed circle, or shown square when avatarCircleMask is false. The circle is a shader
// effect; the software scene graph, which draws none, clips the image to the avatar's square.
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
    // False on the software scene graph, where the image is clipped to the square instead.
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool __masked: root.avatarCircleMask && root.shaderEffects && root.source !== ""

    layer.enabled: true

    Rectangle {
        id: rectDefaultAvatarRect

        readonly property var avatarGradientColors: AvatarColors.getAvatarColor(root.color)

        objectName: "avatarDisc"
        x: 0.5
        y: 0.5
        width: root.width - 1
        height: root.height - 1
        radius: width / 2
        visible: root.source === ""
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

    Text {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        color: "#FFFFFF"
        font: root.width < px(112) && root.height < px(112) ? Theme.boldTitle3Font
                                                             : Theme.boldLargeTitleFont
        textFormat: Text.PlainText
        text: Utils.initials(root.name)
    }

    Item {
        anchors.fill: parent
        clip: !root.shaderEffects

        Image {
            id: avatarImage

            objectName: "avatarImage"
            anchors.fill: parent
            asynchronous: true
            source: root.source
            sourceSize.width: root.width
            sourceSize.height: root.height
            visible: !root.avatarCircleMask || !root.shaderEffects
        }
    }

    Rectangle {
        id: circle

        anchors.fill: parent
        anchors.margins: 0.5
        radius: width / 2
        antialiasing: true
        visible: false
    }

    // Made only for an image: most avatars are discs, and a list makes them by the dozen.
    Loader {
        objectName: "avatarMask"
        anchors.fill: parent
        visible: root.__masked
        active: root.__masked

        sourceComponent: GE.OpacityMask {
            source: avatarImage
            maskSource: circle
        }
    }
}
