import QtQuick
import dwel.vorlane

// One row of an attachments list on a profile page: a 40 px tile with the icon (or the letter
// "A" without one), the bold name and below it the caller's info items, over a separator along
// the bottom aligned to the right edge. The row is passive.
Rectangle {
    id: root

    property string avatarIconSource: ""
    property string itemName: ""
    default property alias infoRow: infoRowItem.data

    height: px(52)
    color: "transparent"

    Row {
        spacing: px(12)
        topPadding: px(6)
        bottomPadding: px(6)

        Item {
            id: attachmentAvatar

            objectName: "attachmentAvatar"
            anchors.verticalCenter: parent.verticalCenter
            width: px(40)
            height: px(40)

            Rectangle {
                id: avatarRectangle

                width: attachmentAvatar.width
                height: width
                radius: px(8)
                color: Theme.surfaceUpper1Color
                opacity: 0.18
            }
            Text {
                id: avatarText

                objectName: "attachmentAvatarText"
                anchors.centerIn: avatarRectangle
                visible: root.avatarIconSource === ""
                text: "A"
                font: Theme.boldTitle1Font
                color: Theme.textSecondaryColor
            }
            ColorizedImage {
                objectName: "attachmentAvatarIcon"
                anchors.centerIn: avatarRectangle
                source: root.avatarIconSource
                color: Theme.textSecondaryColor
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: px(2)

            Text {
                objectName: "attachmentItemName"
                textFormat: Text.PlainText
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                text: root.itemName
            }
            Row {
                id: infoRowItem

                objectName: "attachmentInfoRow"
                spacing: px(4)
            }
        }
    }

    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: px(431)
        height: px(1)
        color: Theme.surfaceStrokeColor
        opacity: 0.4
    }
}
