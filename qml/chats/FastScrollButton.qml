import QtQuick
import dwel.vorlane

// The round scroll-down button over the bottom corner of the message list, with the chat's
// unread count in a bubble above it. It only reports clicks; the list decides where a click goes
// with the two pieces of state it keeps here: the messages to return to after following quotes
// (the latest last) and whether a jump to the first unread message is still due. It is a Tab
// stop with a ring; Return, Enter and Space act as a click.
Item {
    id: root

    property var replies: []
    property int unreadCount: 0
    property bool scrollToUnread: false
    readonly property bool keyFocused: area.activeFocus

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
        border.width: area.activeFocus ? px(2) : 0
        border.color: Theme.textAccentColor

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
        id: area

        objectName: "fastScrollArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        //% "Go to the newest message"
        Accessible.name: qsTrId("ChatMessagesArea.FastScroll")
        onClicked: root.clicked()
        Keys.onReturnPressed: root.clicked()
        Keys.onEnterPressed: root.clicked()
        Keys.onSpacePressed: root.clicked()
    }
}
