import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The "Add member" row at the head of a group's member list, laid out like a member row so that
// its icon and text line up with the avatars and names under it. It only emits clicked.
T.ItemDelegate {
    id: root

    implicitWidth: px(300)
    implicitHeight: px(52)
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)
    background: Item {}
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    contentItem: RowLayout {
        spacing: px(12)

        Item {
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            Layout.alignment: Qt.AlignVCenter

            ColorizedImage {
                objectName: "addIcon"
                anchors.centerIn: parent
                source: Theme.image("Icon/24/line/add")
                color: Theme.textAccentColor
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "addText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                font: Theme.boldBodyFont
                color: Theme.textAccentColor
                //% "Add member"
                text: qsTrId("GroupCallSettingsViewController.AddNewMember")
            }

            HorizontalLine {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }
    }
}
