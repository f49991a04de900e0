import QtQuick
import dwel.vorlane

// A text that acts as one link: accent text over a thin accent underline just below its box, a
// pointing hand under the mouse, and a click anywhere on it that emits linkActivated("").
Label {
    id: root

    property alias showUnderline: underline.visible
    property alias containsMouse: mouseArea.containsMouse
    property alias pressed: mouseArea.pressed

    font: Theme.regularBodyFont
    color: Theme.surfaceAccentColor

    Rectangle {
        id: underline

        objectName: "actionLinkUnderline"
        anchors.top: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: px(1)
        color: Theme.surfaceAccentColor
    }
    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: mouseArea.containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.linkActivated("")
    }
}
