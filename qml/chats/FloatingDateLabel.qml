import QtQuick
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// The day of the topmost message, floating over the top of the message list while the user
// scrolls. Its background is a live blur of the list's content under it, masked to the label's
// rounded shape, under a translucent tint; where the scene graph draws no shader effects
// (offscreen) the tint lies over a translucent background instead.
Label {
    id: root

    // The message list whose content shows blurred under the label.
    property var listView: null
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software

    padding: px(4)
    leftPadding: px(16)
    rightPadding: px(16)
    horizontalAlignment: Text.AlignHCenter
    font: Theme.boldFoornoteFont
    color: Theme.textAlwaysWhiteColor

    background: Rectangle {
        implicitWidth: root.width
        implicitHeight: root.height
        radius: px(12)
        color: root.shaderEffects ? Theme.surfaceBgColor : Theme.alpha(Theme.surfaceBgColor, 0.6)
    }

    // Over the background and under the text (the background lies at z -1).
    Loader {
        anchors.fill: parent
        z: -0.9
        active: root.shaderEffects && root.listView !== null && root.visible

        sourceComponent: Item {
            ShaderEffectSource {
                id: behind

                anchors.fill: parent
                visible: false
                sourceItem: root.listView.contentItem
                sourceRect: Qt.rect(root.x, root.listView.contentY + root.y, root.width, root.height)
            }
            GE.FastBlur {
                id: blur

                anchors.fill: parent
                visible: false
                source: behind
                radius: 24
                transparentBorder: false
            }
            Rectangle {
                id: shape

                anchors.fill: parent
                visible: false
                radius: height / 2
                color: Theme.textAlwaysWhiteColor
            }
            GE.OpacityMask {
                anchors.fill: parent
                source: blur
                maskSource: shape
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        z: -0.8
        radius: px(12)
        color: Theme.surfacePillColor
    }
}
