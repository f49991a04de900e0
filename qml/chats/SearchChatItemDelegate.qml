import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The compact row of a found chat while the chat list is searched: the avatar with the online
// dot, the name with the mute mark and the unread count. The name starts at the row's start side,
// whatever its direction.
BaseChatItemDelegate {
    id: root

    readonly property color highlightColor: Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

    implicitHeight: px(56)

    background: Rectangle {
        objectName: "rowBackground"
        color: root.isCurrentItem ? root.highlightColor : "transparent"
        border.width: root.keyFocused ? px(1) : 0
        border.color: Theme.textAccentColor
    }

    contentItem: Item {
        RowLayout {
            anchors.fill: parent
            anchors.topMargin: px(8)
            anchors.bottomMargin: px(8)
            spacing: px(12)

            Avatar {
                objectName: "chatAvatar"
                Layout.leftMargin: px(16)
                Layout.preferredWidth: px(40)
                Layout.preferredHeight: px(40)
                Layout.alignment: Qt.AlignVCenter
                color: root.avatarColor
                name: root.name
                source: root.avatarUrl

                Item {
                    objectName: "lastSeenBadge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: px(2)
                    anchors.bottomMargin: px(2)
                    width: px(12)
                    height: px(12)
                    visible: root.isOnline && !root.isFavorites

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.surfaceBgColor
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: root.isCurrentItem ? root.highlightColor : "transparent"
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: px(8)
                        height: px(8)
                        radius: width / 2
                        color: Theme.textAccentColor
                    }
                }
            }

            UserNameLabel {
                objectName: "chatName"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: root.name
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                extraBadgeSource: root.muted ? Theme.image("Icon/12/fill/mute") : ""
                extraBadgeColor: Theme.textPrimaryColor
            }

            NumberBubble {
                objectName: "unreadCount"
                Layout.rightMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                number: root.unreadCount
                visible: root.lmIncoming && root.unreadCount > 0
            }
        }

        HorizontalLine {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(68)
        }
    }
}
