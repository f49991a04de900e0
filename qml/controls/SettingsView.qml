import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The frame of a settings page: a page whose content is one column, 515 px wide on a wide pane
// and never narrower than 399 px, centred, 24 px from the header and between its children, that
// scrolls vertically (without a scroll bar) when it is taller than the page. Everything declared
// inside the frame is a child of that column. A row that the keyboard focuses is scrolled into
// view.
Page {
    id: root

    default property alias content: column.data
    readonly property var page: root

    function __reveal(item: Item): void {
        if (!item || !column.contains(column.mapFromItem(item, 0, 0)))
            return
        const top = column.mapFromItem(item, 0, 0).y
        const bottom = top + item.height
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top - px(24))
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(flickable.contentHeight - flickable.height,
                                          bottom - flickable.height + px(24))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: flickable

            objectName: "settingsFlickable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: px(399)
            Layout.maximumWidth: px(515)
            Layout.preferredWidth: px(515)
            Layout.leftMargin: px(24)
            Layout.rightMargin: px(24)
            Layout.alignment: Qt.AlignHCenter
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: column.height
            clip: true

            Column {
                id: column

                objectName: "settingsColumn"
                width: flickable.width
                topPadding: px(24)
                bottomPadding: px(24)
                spacing: px(24)
            }
        }
    }

    Connections {
        target: root.Window.window

        function onActiveFocusItemChanged(): void {
            const item = root.Window.window.activeFocusItem
            if (item && column.contains(column.mapFromItem(item, 0, 0)) && item !== column)
                root.__reveal(item)
        }
    }
}
