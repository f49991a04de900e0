import QtQuick
import dwel.vorlane

// The day of the topmost message, floating over the top of the message list while the user
// scrolls. Its background is a live blur of the list's content under it, masked to the label's
// rounded shape, under a translucent tint; where the scene graph draws no shader effects
// (offscreen) the tint lies over a translucent background instead.
//
// The blur's shader is made when it is first drawn, which takes a software renderer tens of
// milliseconds: prepare() draws the label once, all but transparent, so that the first
// scroll does not wait for it. The host shows the label while preparing is set and gives it
// the opacity of shown.
Label {
    id: root

    // The message list whose content shows blurred under the label.
    property var listView: null
    readonly property alias shaderEffects: sceneGraph.shaderEffects
    // Whether the host shows the label for a person to see (not only to prepare it).
    property bool shown: true
    readonly property bool preparing: root.__framesToPrepare > 0
    readonly property bool prepared: root.__prepared && !root.preparing
    property int __framesToPrepare: 0
    property bool __prepared: false
    readonly property real __radius: px(12)

    function prepare(): void {
        if (root.__prepared || !root.shaderEffects || !root.listView)
            return
        root.__prepared = true
        // The frame under way when it was asked for may not hold the label yet.
        root.__framesToPrepare = 2
    }

    // The least opacity the scene graph still draws.
    opacity: root.shown ? 1 : 0.002
    padding: px(4)
    leftPadding: px(16)
    rightPadding: px(16)
    horizontalAlignment: Text.AlignHCenter
    font: Theme.boldFoornoteFont
    color: Theme.textAlwaysWhiteColor

    background: Rectangle {
        implicitWidth: root.width
        implicitHeight: root.height
        radius: root.__radius
        color: root.shaderEffects ? Theme.surfaceBgColor : Theme.alpha(Theme.surfaceBgColor, 0.6)
    }

    SceneGraphCheck {
        id: sceneGraph
    }

    // Over the background and under the text (the background lies at z -1).
    Loader {
        anchors.fill: parent
        z: -0.9
        active: root.shaderEffects && root.listView !== null && root.visible

        sourceComponent: BlurLayer {
            sourceItem: root.listView.contentItem
            sourceRect: Qt.rect(root.x, root.listView.contentY + root.y, root.width, root.height)
            blurRadius: 24
            cornerRadius: root.__radius
        }
    }

    Rectangle {
        anchors.fill: parent
        z: -0.8
        radius: root.__radius
        color: Theme.surfacePillColor
    }

    // Drawn once: the shader exists now.
    Connections {
        target: root.Window.window
        enabled: root.preparing

        function onFrameSwapped() {
            root.__framesToPrepare -= 1
        }
    }
}
