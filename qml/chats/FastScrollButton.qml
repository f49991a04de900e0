import QtQuick
import dwel.vorlane

// The round scroll-down button over the bottom corner of the message list, with the chat's
// unread count in a bubble above it. It only reports clicks; the list decides where a click goes
// with the two pieces of state it keeps here: the messages to return to after following quotes
// (the latest last) and whether a jump to the first unread message is still due.
Item {
    id: root

    property var replies: []
    property int unreadCount: 0
    property bool scrollToUnread: false

    signal clicked

    implicitWidth: px(68)
    implicitHeight: px(68)

    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    Rectangle {
        id: circle

        anchors.centerIn: parent
        width: px(44)
        height: px(44)
        radius: px(22)
        color: Theme.surfaceLowerColor

        ColorizedImage {
            anchors.centerIn: parent
            source: Theme.image("Icon/28/line/chevron (down)")
            color: Theme.textSecondaryColor
        }
    }

    NumberBubble {
        objectName: "fastScrollUnreadCount"
        anchors.horizontalCenter: circle.horizontalCenter
        y: circle.y + px(8) - height
        number: root.unreadCount
        maxNumber: 999
        backgroundColor: Theme.textAccentColor
        font: Theme.regularBodyMonoFont
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
