import QtQuick
import dwel.vorlane

// Stub of the popup that deletes a contact and its chat.
StubPopup {
    property string pkHash: ""
    property bool removeContact: false

    objectName: "deleteContactAndChatPopup"
    name: "DeleteContactAndChatPopup"
}
