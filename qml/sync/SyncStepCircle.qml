import QtQuick
import dwel.vorlane

// The numbered circle of a welcome step.
Rectangle {
    id: circle

    property string text: ""

    width: px(40)
    height: circle.width
    radius: circle.width / 2
    color: Theme.surfaceAccentColor

    Text {
        anchors.centerIn: parent
        text: circle.text
        font.family: Theme.boldTitle2Font.family
        font.weight: Font.Bold
        font.pixelSize: px(20)
        font.letterSpacing: 0
        color: Theme.textAlwaysWhiteColor
    }
}
