import QtQuick
import dwel.vorlane

// A word of a step's path on a chip, with an optional icon before it.
Label {
    id: chip

    property string iconSource: ""
    property string iconColor: ""

    objectName: "stepChip"

    font: Theme.boldBodyFont
    // The room for the icon goes on the side the icon stands, mirrored in right-to-left.
    leftPadding: px(6) + (chip.iconSource !== "" && !chip.LayoutMirroring.enabled
                          ? px(20) : 0)
    rightPadding: px(6) + (chip.iconSource !== "" && chip.LayoutMirroring.enabled
                           ? px(20) : 0)
    topPadding: px(2)
    bottomPadding: px(2)
    background: Rectangle {
        color: Theme.surfaceLowerColor
        radius: px(6)

        VectorImage {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: px(4)
            width: px(16)
            height: px(16)
            visible: chip.iconSource !== ""
            source: chip.iconSource
            color: chip.iconColor
        }
    }
}
