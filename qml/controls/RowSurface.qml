import QtQuick
import dwel.vorlane

// The surface of a settings row. Rows stacked without gaps form one rounded group: only the
// first row's top corners and the last row's bottom corners are round, and a faint line runs
// along the bottom of every row but the last. The row that Tab brought the focus to is lighter,
// unless its row chooses the colour itself.
Item {
    id: root

    property real radius: px(10)
    property bool isFirst: false
    property bool isLast: false
    property bool focused: false
    property color color: root.focused ? Theme.surfaceActionStatusHoverColor : Theme.surfaceLower1Color

    implicitWidth: px(200)
    implicitHeight: px(44)

    RoundedRect {
        objectName: "rowFill"
        anchors.fill: parent
        radius: root.radius
        squareTop: !root.isFirst
        squareBottom: !root.isLast
        color: root.color
    }

    Rectangle {
        objectName: "separator"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: px(1)
        color: Theme.surfaceStrokeColor
        opacity: 0.4
        visible: !root.isLast
    }
}
