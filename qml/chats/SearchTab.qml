import QtQuick
import dwel.vorlane

// One message tab of the chat list's search: the messages of every visible chat that match
// textFilter, newest first, and a placeholder while there are none (the tab's own icon and text
// with no filter, "No results" with one). A click on a row, or Return on the row chosen with the
// arrow keys, opens its chat at the message on top of the right pane.
Item {
    id: root

    property alias placeholderIcon: placeholderIcon
    property string placeholderText: ""
    readonly property bool noResults: root.textFilter !== "" && list.count === 0
    property alias messageTypes: searchModel.messageTypes
    property alias textFilter: searchModel.textFilter
    readonly property alias list: list

    signal searchCompleted

    function reset(): void {
        list.currentIndex = -1
        list.positionViewAtBeginning()
    }

    function openRow(row: var): void {
        openChat(row.chatHash, row.peerType, false, row.messageId)
    }

    anchors.fill: parent

    Column {
        objectName: "placeholder"
        anchors.centerIn: parent
        width: parent.width
        spacing: px(16)
        visible: list.count === 0

        Rectangle {
            objectName: "placeholderCircle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: px(48)
            height: px(48)
            radius: px(24)
            color: Theme.surfaceAccentColor
            visible: !root.noResults

            ColorizedImage {
                id: placeholderIcon

                objectName: "placeholderIcon"
                anchors.centerIn: parent
                color: Theme.textAlwaysWhiteColor
            }
        }
        Label {
            objectName: "placeholderText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            //% "No results"
            text: root.noResults ? qsTrId("MessageSearch.NoResults") : root.placeholderText
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
        }
    }

    ListView {
        id: list

        objectName: "searchList"
        anchors.fill: parent
        clip: true
        currentIndex: -1
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        // No rows built ahead in the background: the tabs not shown have no height, so every row
        // past the first would be, and a result shrinking under such a row makes Qt 6.4's view
        // cancel it past the model's end with a warning.
        cacheBuffer: 0
        model: GlobalMessageSearchListModel {
            id: searchModel

            persistor: Messenger.db.messages
            scrollPosition: list.visibleArea.yPosition + list.visibleArea.heightRatio / 2
            onSearchCompleted: root.searchCompleted()
        }
        ScrollBar.vertical: AutoHideScrollBar {}

        Keys.onReturnPressed: {
            if (list.currentItem)
                root.openRow(list.currentItem)
        }
        Keys.onEnterPressed: {
            if (list.currentItem)
                root.openRow(list.currentItem)
        }

        delegate: GlobalMessageSearchDelegate {
            id: row

            required property int index

            width: ListView.view.width
            isCurrentItem: ListView.isCurrentItem && list.activeFocus

            MouseArea {
                anchors.fill: parent
                onClicked: root.openRow(row)
            }
        }
    }
}
