import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// One person of the call window's participants panel: avatar, name and an optional
// microphone mark (crossed out while muted, in the accent colour while speaking). It looks the
// person up by pkHash and hides itself when its lower-cased stored name does not contain
// searchText; an unnamed person is hidden by any search text.
ItemDelegate {
    id: root

    property alias pkHash: participantUserInfo.pkHash
    readonly property string name: participantUserInfo.name.toLowerCase()
    property bool speaking: false
    property bool haveMic: true
    property bool muted: true
    property bool showSeparator: true
    property string searchText: ""

    height: px(56)
    width: root.parent ? root.parent.width : implicitWidth
    visible: root.searchText === "" || root.name.indexOf(root.searchText) >= 0
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)

    UserInfo {
        id: participantUserInfo
    }

    contentItem: RowLayout {
        spacing: 0

        Avatar {
            objectName: "participantAvatar"
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            Layout.alignment: Qt.AlignVCenter
            source: participantUserInfo.avatar
            name: participantUserInfo.displayName
            color: participantUserInfo.color
        }
        UserNameLabel {
            objectName: "participantName"
            Layout.fillWidth: true
            Layout.leftMargin: px(12)
            Layout.alignment: Qt.AlignVCenter
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: participantUserInfo.displayName
        }
        ColorizedImage {
            objectName: "participantMic"
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.leftMargin: px(8)
            Layout.alignment: Qt.AlignVCenter
            visible: root.haveMic
            sourceSize.width: px(24)
            sourceSize.height: px(24)
            source: Theme.image(root.muted ? "icon/28/fill/not_microphone" : "icon/28/fill/microphone")
            color: root.speaking ? Theme.textAccentColor : Theme.textPrimaryColor
        }
    }

    Rectangle {
        objectName: "participantSeparator"
        anchors.left: parent.left
        anchors.leftMargin: px(68)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: px(1)
        color: Theme.surfaceStrokeColor
        visible: root.showSeparator
    }
}
