import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The contact picker of the attachment menu: the contact list in its contact-sending mode. Its
// send closes the popup first and then reports the ticked contacts' key hashes; its close button,
// Escape and a press outside close it with nothing reported.
Popup {
    id: root

    signal contactsSelected(var contacts)

    width: px(388)
    height: px(484)
    padding: 0
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    ContactsPage {
        id: contactsPage

        objectName: "contactsPage"
        anchors.fill: parent
        mode: ContactsPage.Mode.ModeSendContacts
        onContactsSelected: contacts => {
                                root.close()
                                root.contactsSelected(contacts)
                            }
        onClose: root.close()
    }
}
