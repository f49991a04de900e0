import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The people ticked in a multi-select contact list as chips that wrap onto further lines, in the
// order they were ticked. A chip's button unticks its person, also when the person's row is
// scrolled away or filtered out: the list's selection holds the ticks, not its rows.
Flow {
    id: root

    required property var listView
    readonly property int participantsCount: chips.count

    objectName: "selectedParticipantsFlow"
    spacing: px(8)
    visible: root.participantsCount > 0

    Connections {
        target: root.listView

        function onSelectedCountChanged() {
            chips.model = root.listView.getCheckedIndexes()
        }
    }

    Repeater {
        id: chips

        model: []

        Rectangle {
            id: chip

            required property string modelData
            readonly property string pkHash: chip.modelData
            //% "Unknown contact"
            readonly property string name: user.valid ? user.displayName : qsTrId("AppMainController.UnknownContact")

            objectName: "participantChip"
            width: chipRow.implicitWidth
            height: px(44)
            radius: px(8)
            color: Theme.surfaceLowerColor

            UserInfo {
                id: user

                pkHash: chip.pkHash
            }

            RowLayout {
                id: chipRow

                anchors.fill: parent
                spacing: 0

                Avatar {
                    objectName: "chipAvatar"
                    Layout.leftMargin: px(8)
                    Layout.preferredWidth: px(28)
                    Layout.preferredHeight: px(28)
                    Layout.alignment: Qt.AlignVCenter
                    color: user.valid ? user.color : 0
                    name: chip.name
                    source: user.valid ? user.avatar : ""
                }

                Label {
                    objectName: "chipName"
                    Layout.leftMargin: px(12)
                    Layout.preferredWidth: Math.min(implicitWidth, px(200))
                    Layout.maximumWidth: px(200)
                    Layout.alignment: Qt.AlignVCenter
                    wrapMode: Text.NoWrap
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    clip: true
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    text: chip.name
                }

                ToolButton {
                    objectName: "chipRemoveButton"
                    Layout.leftMargin: px(12)
                    Layout.rightMargin: px(2)
                    Layout.preferredWidth: px(28)
                    Layout.preferredHeight: px(28)
                    Layout.alignment: Qt.AlignVCenter
                    icon.source: Theme.image("Icon/16/fill/close")
                    color: Theme.textSecondaryColor
                    onClicked: root.listView.uncheckUnloaded(chip.pkHash)
                }
            }
        }
    }
}
