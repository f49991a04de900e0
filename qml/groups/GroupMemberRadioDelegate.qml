import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// One member of a group with a one-of-many selection mark, for choosing a single member. The row
// shows isSelected and only emits clicked: its owner decides what is selected.
T.ItemDelegate {
    id: root

    property alias pkHash: user.pkHash
    property alias userInfo: user
    property bool showSeparator: true
    property bool isSelected: false

    implicitWidth: px(300)
    implicitHeight: px(56)
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)
    hoverEnabled: true
    background: Item {}
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    UserInfo {
        id: user
    }

    contentItem: RowLayout {
        spacing: px(12)

        Avatar {
            objectName: "memberAvatar"
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            Layout.alignment: Qt.AlignVCenter
            color: user.color
            name: user.displayName
            source: user.avatar
        }

        UserNameLabel {
            objectName: "memberName"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            clip: true
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            text: user.displayName
        }

        Rectangle {
            objectName: "selectionMark"
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.alignment: Qt.AlignVCenter
            radius: width / 2
            color: root.isSelected ? Theme.textAccentColor : "transparent"
            border.width: root.isSelected ? 0 : px(1.5)
            border.color: Theme.surfaceStrokeColor

            Rectangle {
                objectName: "selectionDot"
                anchors.centerIn: parent
                width: px(10)
                height: px(10)
                radius: width / 2
                color: Theme.textPrimaryColor
                visible: root.isSelected
            }
        }
    }

    HorizontalLine {
        objectName: "memberSeparator"
        x: root.leftPadding
        width: root.width - root.leftPadding - root.rightPadding
        anchors.bottom: parent.bottom
        visible: root.showSeparator
    }
}
