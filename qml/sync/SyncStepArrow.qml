import QtQuick
import dwel.vorlane

// The arrow between two chips of a step's path. As high as the chips beside it (a script's
// taller line makes them higher), so that the arrow stands at their middle.
Item {
    id: arrow

    required property Item chip

    objectName: "stepArrow"
    implicitWidth: px(16)
    implicitHeight: arrow.chip.height

    VectorImage {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        width: px(16)
        height: px(16)
        // Points along the reading direction.
        rotation: arrow.LayoutMirroring.enabled ? 180 : 0
        source: Theme.image("icon/16/line/arrow (right)")
        coloredNodes: ["path/stroke"]
        color: String(Theme.textSecondaryColor)
    }
}
