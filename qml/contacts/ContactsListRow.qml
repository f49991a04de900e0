import QtQuick
import dwel.vorlane

// A row of the contact list: marked while the right pane shows its user, highlighted while the
// keyboard is on it; a right click asks for the contact's menu where it was clicked.
ContactItemDelegate {
    id: row

    // The list the row is in, a MultiSelectListView: its current item holds the row as content.
    property var list: null
    // The right pane, whose page may show the row's user.
    property var rightPane: null

    signal menuRequested(real x, real y)
    // The chat doOpenChat opened is of a hidden contact.
    signal hiddenChatOpened

    function doOpenChat(): void {
        if (row.pkHash === "") {
            console.warn("contact empty at index:", row.contact ? row.contact.index : -1)
            console.warn("contacts count:", row.list ? row.list.count : 0)
            return
        }
        openChat(row.pkHash, PeerData.PeerTypeUser)
        if (row.user.valid && row.user.hidden)
            row.hiddenChatOpened()
    }

    visible: row.pkHash !== ""
    leftPadding: 0
    rightPadding: 0
    isCurrentItem: {
        const current = row.rightPane ? row.rightPane.currentItem : null
        return !!current && !!current.peer && current.peer.peerId === row.pkHash
    }
    enabled: row.canSelect
    highlighted: !!row.list && row.list.activeFocus && row.list.currentItem !== null
                 && row.list.currentItem.content === row

    MouseArea {
        property point pressPoint: Qt.point(0, 0)

        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: mouse => pressPoint = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => pressPoint = Qt.point(mouse.x, mouse.y)
        onClicked: row.menuRequested(pressPoint.x, pressPoint.y)
    }
}
