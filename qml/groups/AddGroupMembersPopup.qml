import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "GroupRules.js" as Rules

// The contact picker that adds members to a group: the contacts page in its member-selection
// mode, leaving out excludeContacts, and "Add (n)". Confirming closes the popup first and then
// hands on the checked key hashes in the order they were checked; closing otherwise hands on
// nothing. It grows with the contact list and keeps 140 px of the window free.
Popup {
    id: root

    readonly property int verticalMargins: 140
    property alias excludeContacts: contactsPage.excludeContacts

    signal contactsSelected(var contacts)

    objectName: "addGroupMembersPopup"
    width: px(388)
    height: Rules.addMembersPopupHeight(column.height, mainWindow.height)
    padding: 0
    bottomPadding: px(16)
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    Column {
        id: column

        anchors.horizontalCenter: parent.horizontalCenter
        width: root.availableWidth
        spacing: 0

        ContactsPage {
            id: contactsPage

            objectName: "contactsPicker"
            width: column.width
            height: Rules.addMembersListHeight(contactsPage.listContentHeight,
                                               contactsPage.header ? contactsPage.header.height : 0,
                                               mainWindow.height)
            mode: ContactsPage.Mode.ModeSelectGroupMembers
            headerLeftPadding: px(16)
            headerRightPadding: px(16)
            showSplitter: false
            rightSort: false
            showDone: false
            showClose: true
            onClose: root.close()
            onContactsSelected: function (contacts) {
                root.close()
                root.contactsSelected(contacts)
            }
        }

        TextButton {
            objectName: "addButton"
            x: px(16)
            width: column.width - px(32)
            height: px(48)
            type: TextButton.Type.TypePrimary
            enabled: contactsPage.hasSelectedItems
            text: contactsPage.hasSelectedItems
                  //% "Add"
                  ? qsTrId("button.add") + Utils.fill(" (%1)", contactsPage.selectedCount)
                  : qsTrId("button.add")
            onClicked: contactsPage.doneButtonAction()
        }
    }
}
