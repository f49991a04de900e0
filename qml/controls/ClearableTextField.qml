import QtQuick
import dwel.vorlane

// A plain text field in the accent colour with a clear icon at its trailing end.
TextField {
    id: control

    color: Theme.textAccentColor

    ColorizedImage {
        objectName: "clearButton"
        anchors.right: parent.right
        anchors.rightMargin: px(10)
        anchors.verticalCenter: parent.verticalCenter
        width: px(16)
        height: px(16)
        source: Theme.image("Icon/16/line/close")
        color: Theme.textSecondaryColor
        visible: control.length > 0

        MouseArea {
            anchors.fill: parent
            onClicked: control.clear()
        }
    }
}
