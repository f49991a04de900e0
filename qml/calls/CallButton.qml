import QtQuick
import dwel.vorlane

// The round pill of the call window's large buttons: a coloured fill with a recoloured icon in
// its centre. It handles no click itself; the variants react to clicked, pressed and
// containsMouse.
MouseArea {
    id: root

    property url iconSource
    property string iconColor: String(Theme.textPrimaryColor)
    property var iconColoredNodes: ["path/stroke", "path/fill"]
    property int radius: Math.round(root.height / 2)
    property color backgroundColor: "transparent"
    property var window: null

    width: px(72)
    height: px(56)
    hoverEnabled: true
    opacity: root.enabled ? 1.0 : 0.3

    Rectangle {
        objectName: "callButtonBackground"
        anchors.fill: parent
        radius: root.radius
        color: root.backgroundColor
    }

    VectorImage {
        objectName: "callButtonIcon"
        anchors.centerIn: parent
        width: px(32)
        height: px(32)
        source: root.iconSource
        color: root.iconColor
        coloredNodes: root.iconColoredNodes
    }
}
