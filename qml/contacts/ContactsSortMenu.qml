import QtQuick
import dwel.vorlane

// The two orders of a contacts list. A choice sets the order of the list's model, which ends the
// binding its owner gave it, and then stores the choice, which every model still bound to the
// setting follows and every list made later starts from.
PopupMenu {
    id: menu

    required property var model

    function choose(order: int): void {
        menu.model.sortOrder = order
        AppSettings.contactsSortOrder = order
    }

    MenuItem {
        objectName: "sortByName"
        icon.source: Theme.image("Icon/16/line/sort-by-name")
        font: Theme.regularBodyFont
        //% "By name"
        text: qsTrId("ContactsPage.SortingMenu.Name")
        onClicked: menu.choose(ContactListModel.ByName)
    }
    MenuItem {
        objectName: "sortByDate"
        icon.source: Theme.image("Icon/16/line/sort-by-date")
        font: Theme.regularBodyFont
        //% "By activity time"
        text: qsTrId("ContactsPage.SortingMenu.Date")
        onClicked: menu.choose(ContactListModel.ByActivityTime)
    }
}
