import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// The round picture of a user, a group or the favourites chat. Without an image: a disc in the
// owner's colour pair, darker towards the bottom, with the owner's initials in white. With one:
// the image decoded at the avatar's size and cut to the inscribed circle, or shown square when
// avatarCircleMask is false. The avatar provider's pictures come cut already and are drawn as
// plain images, so that rows of a list draw their avatars without an offscreen pass each; any
// other picture is cut by a shader effect, which the software scene graph does not draw: there
// it is clipped to the avatar's square. Disc and circle stand half a pixel inside the square, so
// that their antialiased rim is not cut at its edges. A translucent avatar is composed as a
// whole in a layer, so that the initials do not show the disc through them.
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
    // The address of the picture cut by the provider; empty for any other picture.
    readonly property string __roundSource: root.avatarCircleMask ? Utils.roundAvatarSource(root.source) : ""

    layer.enabled: root.opacity < 1

    // A picture made once per colour pair and size and shared by every avatar showing it: one
    // textured quad from the atlas, where a rounded gradient rectangle is many antialiased
    // triangles drawn again in every frame.
    Image {
        id: disc

        readonly property var colors: AvatarColors.getAvatarColor(root.color)

        objectName: "avatarDisc"
        anchors.fill: parent
        visible: root.source === ""
        sourceSize.width: root.width
        sourceSize.height: root.height
        source: root.width > 0 && root.height > 0
                ? Utils.avatarDiscSource(disc.colors[0], disc.colors[1], root.width, root.height) : ""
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
            source: root.__roundSource !== "" ? root.__roundSource : root.source
            sourceSize.width: root.width
            sourceSize.height: root.height
            visible: !root.avatarCircleMask || !root.shaderEffects || root.__roundSource !== ""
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

    GE.OpacityMask {
        objectName: "avatarMask"
        anchors.fill: parent
        source: avatarImage
        maskSource: circle
        visible: root.avatarCircleMask && root.shaderEffects && root.source !== "" && root.__roundSource === ""
    }
}
