import QtQuick
import dwel.vorlane

// A search field for a chat feed: a magnifier at the leading end and, while it holds text, a
// clear mark at the trailing end that empties it.
TextField {
    id: control

    font: Theme.regularBodyFont
    color: Theme.textSecondaryColor
    leftPadding: LayoutMirroring.enabled ? px(40) : px(45)
    rightPadding: LayoutMirroring.enabled ? px(45) : px(40)
    //% "What do you want to find?"
    placeholderText: qsTrId("SearhField.Placeholder")

    background: Rectangle {
        radius: px(8)
        color: Theme.surfaceLowerColor

        ColorizedImage {
            objectName: "searchIcon"
            x: control.LayoutMirroring.enabled ? parent.width - width - px(12) : px(12)
            y: px(4)
            width: px(25)
            height: px(28)
            source: Theme.image("Icon/24/line/search-glyph")
            color: Theme.textSecondaryColor
        }
    }

    ColorizedImage {
        objectName: "clearIcon"
        x: control.LayoutMirroring.enabled ? px(10) : control.width - width - px(10)
        y: px(10)
        width: px(16)
        height: px(16)
        visible: control.length > 0
        source: Theme.image("Icon/16/line/close")
        color: Theme.textSecondaryColor

        MouseArea {
            anchors.fill: parent
            onClicked: control.clear()
        }
    }
}
