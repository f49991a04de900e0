import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A clickable row of the settings-like action lists: a small coloured square with a white icon,
// then a text. Rows stacked without gaps form one rounded group: the owner marks its first row
// isFirst and its last isLast, and only those corners are round. Hovered, pressed and disabled
// rows change only the background; the row Tab brought the focus to looks hovered, and Return
// or Enter clicks it as Space does.
T.ItemDelegate {
    id: root

    property alias iconSource: delegateIcon.source
    property alias iconBgColor: iconBackground.color
    property bool isFirst: false
    property bool isLast: false
    property real radius: px(10)
    property color pressedColor: Theme.surfaceActionStatusPressedColor
    property color hoveredColor: Theme.surfaceActionStatusHoverColor
    property color bgColor: "transparent"

    width: parent ? parent.width : implicitWidth
    height: row.implicitHeight
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    hoverEnabled: true
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    RoundedRect {
        objectName: "delegateBackground"
        anchors.fill: parent
        radius: root.radius
        squareTop: !root.isFirst
        squareBottom: !root.isLast
        color: root.pressed && root.enabled ? root.pressedColor
             : (root.hovered || root.visualFocus) && root.enabled ? root.hoveredColor
             : root.bgColor
    }

    Row {
        id: row

        anchors.fill: parent
        topPadding: px(9)
        bottomPadding: px(9)
        leftPadding: px(16)
        rightPadding: 0
        spacing: px(15)

        Rectangle {
            id: iconBackground

            objectName: "iconBackground"
            width: px(24)
            height: px(24)
            radius: px(6)
            color: Theme.surfaceAccentColor

            // The icon files are drawn in grey: painted white, they stand out on any square.
            ColorizedImage {
                id: delegateIcon

                objectName: "delegateIcon"
                anchors.centerIn: parent
                color: Theme.textAlwaysWhiteColor
            }
        }

        Label {
            id: delegateText

            objectName: "delegateText"
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            text: root.text
        }
    }
}
