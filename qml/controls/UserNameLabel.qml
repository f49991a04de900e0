import QtQuick
import dwel.vorlane

// The name of a user, a group or a chat, with an optional small badge right after the visible
// end of the name, wherever the alignment puts it and also when the name is elided. The badge's
// room is the padding at the end of the line (the left one in a mirrored layout), so the text
// never runs under it. The text's place follows the alignment the text is drawn with (mirrored,
// or taken from a right-to-left text).
Label {
    id: root

    property string extraBadgeSource: ""
    property color extraBadgeColor: Theme.textPrimaryColor
    property real extraBadgeSize: px(12)
    readonly property real extraBadgeWidth: root.extraBadgeSource !== "" ? root.extraBadgeSize + px(4) : 0
    // Room for the text, the width the text takes in it and where its left end lies.
    readonly property real availW: root.width - root.leftPadding - root.rightPadding
    readonly property real paintedW: Math.min(metrics.width, root.availW)
    readonly property real textX: root.effectiveHorizontalAlignment === Text.AlignHCenter
                                  ? root.leftPadding + (root.availW - root.paintedW) / 2
                                  : root.effectiveHorizontalAlignment === Text.AlignRight
                                    ? root.width - root.rightPadding - root.paintedW : root.leftPadding
    readonly property bool __mirrored: root.LayoutMirroring.enabled

    font: Theme.boldBodyFont
    color: Theme.textPrimaryColor
    leftPadding: root.__mirrored ? root.extraBadgeWidth : 0
    rightPadding: root.__mirrored ? 0 : root.extraBadgeWidth

    TextMetrics {
        id: metrics

        font: root.font
        text: root.text
    }

    background: Item {
        ColorizedImage {
            objectName: "extraBadge"
            x: root.__mirrored ? root.textX - px(4) - root.extraBadgeSize : root.textX + root.paintedW + px(4)
            anchors.verticalCenter: parent.verticalCenter
            width: root.extraBadgeSize
            height: root.extraBadgeSize
            visible: root.extraBadgeSource !== ""
            source: root.extraBadgeSource
            sourceSize.width: root.extraBadgeSize
            sourceSize.height: root.extraBadgeSize
            color: root.extraBadgeColor
        }
    }
}
