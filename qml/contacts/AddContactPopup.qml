import QtQuick
import dwel.vorlane

// Stub of the popup that adds a contact by its link.
StubPopup {
    objectName: "addContactPopup"
    name: "AddContactPopup"
}
