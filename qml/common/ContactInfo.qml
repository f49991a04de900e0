import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The head block of the profile screens: a large avatar over the name, and the organisation and
// the position under it when they are set. A click on the avatar opens its picture in the round
// preview while there is one and canOpenPreview holds.
ColumnLayout {
    id: root

    property alias avatarName: avatar.name
    property alias avatarColor: avatar.color
    property alias avatarSource: avatar.source
    property bool canOpenPreview: true
    property alias name: nameLabel.text
    property alias organization: organizationLabel.text
    property alias position: positionLabel.text
    property bool muted: false

    component InfoLabel: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
    }

    spacing: 0

    Avatar {
        id: avatar

        objectName: "infoAvatar"
        Layout.preferredWidth: px(112)
        Layout.preferredHeight: px(112)
        Layout.alignment: Qt.AlignHCenter

        // Only a photo opens; reached by Tab, it shows a ring and Return or Enter opens it.
        MouseArea {
            objectName: "infoAvatarArea"
            anchors.fill: parent
            enabled: root.canOpenPreview && avatar.source !== ""
            activeFocusOnTab: enabled
            cursorShape: Qt.PointingHandCursor
            Accessible.role: Accessible.Button
            Accessible.name: nameLabel.text
            onClicked: photoPreviewPopupShow(avatar.source, true)
            Keys.onReturnPressed: photoPreviewPopupShow(avatar.source, true)
            Keys.onEnterPressed: photoPreviewPopupShow(avatar.source, true)

            Rectangle {
                objectName: "infoAvatarFocusRing"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: px(2)
                border.color: Theme.textAccentColor
                visible: parent.activeFocus
            }
        }
    }

    Item {
        Layout.preferredHeight: px(24)
    }

    UserNameLabel {
        id: nameLabel

        objectName: "infoName"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.boldTitle2Font
        color: Theme.textPrimaryColor
        extraBadgeSource: root.muted ? Theme.image("Icon/16/fill/mute") : ""
        extraBadgeColor: Theme.textAccentColor
        extraBadgeSize: px(16)
    }

    Item {
        Layout.preferredHeight: px(8)
        visible: organizationLabel.visible
    }

    InfoLabel {
        id: organizationLabel

        objectName: "infoOrganization"
        visible: text !== ""
    }

    Item {
        Layout.preferredHeight: px(4)
        visible: positionLabel.visible
    }

    InfoLabel {
        id: positionLabel

        objectName: "infoPosition"
        visible: text !== ""
    }
}
