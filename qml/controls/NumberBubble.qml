import QtQuick
import dwel.vorlane

// A count in a coloured pill (a disc for one narrow digit): the count below maxNumber, otherwise
// maxNumber and "+". Hidden while there is nothing to count.
Label {
    id: control

    property int number: 0
    property int maxNumber: 99
    property color backgroundColor: Theme.surfaceAccentColor

    visible: control.number > 0
    text: control.number < control.maxNumber ? String(control.number) : control.maxNumber + "+"
    color: Theme.textAlwaysWhiteColor
    font: Theme.regularBodyFont
    leftPadding: px(5)
    rightPadding: px(5)
    topPadding: px(1)
    bottomPadding: px(1)

    // The label keeps the pill at its top-left corner and as high as itself.
    background: Rectangle {
        objectName: "numberBubblePill"
        width: Math.max(control.width, control.height)
        radius: px(50)
        color: control.backgroundColor
    }
}
