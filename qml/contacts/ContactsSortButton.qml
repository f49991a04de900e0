import QtQuick
import dwel.vorlane

// The sort button of a contacts list: its icon names the order of the list's model, and a click
// opens the sort menu where the button was pressed. The button never changes the order itself.
ToolButton {
    id: control

    required property var model
    required property var menu

    objectName: "contactsSortButton"
    icon.source: control.model.sortOrder === ContactListModel.ByName
                 ? Theme.image("Icon/24/line/sort-by-name")
                 : control.model.sortOrder === ContactListModel.ByActivityTime
                   ? Theme.image("Icon/24/line/sort-by-date") : ""

    onClicked: {
        const point = control.mapToItem(mainWindow.contentItem, control.pressX, control.pressY)
        control.menu.popup(point.x, point.y)
    }
}
