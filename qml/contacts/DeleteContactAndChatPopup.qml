import QtQuick
import dwel.vorlane

// Confirms "Delete contact and chat": Delete (or Return) clears the one-to-one history, for the
// contact too while "Delete for all" is ticked, and then, with removeContact, removes the
// contact. The main window creates one per request and destroys it once it closes.
Dialog {
    id: deleteChatAlert

    property string pkHash: ""
    property bool removeContact: false

    function doDelete(): void {
        Messenger.messages.clearChat(deleteChatAlert.pkHash, "", checkBoxRemoveForAll.checked)
        if (deleteChatAlert.removeContact)
            Messenger.contacts.removeContact(deleteChatAlert.pkHash)
        deleteChatAlert.close()
    }

    objectName: "deleteContactAndChatPopup"
    //% "Remove chat?"
    title: qsTrId("ChatListViewController.Alert.Title.DeleteChat")
    height: checkBoxRemoveForAll.visible
            ? deleteChatAlert.implicitHeight + px(24)
            : deleteChatAlert.implicitHeight - deleteChatAlert.contentHeight
    headerLabel.bottomPadding: checkBoxRemoveForAll.visible ? px(12) : px(24)
    buttons: [
        Button {
            objectName: "deleteCancelButton"
            width: px(110.5)
            //% "Cancel"
            text: qsTrId("button.cancel")
            onClicked: deleteChatAlert.close()
        },
        Button {
            objectName: "deleteConfirmButton"
            width: px(110.5)
            danger: true
            //% "Delete"
            text: qsTrId("button.delete")
            onClicked: deleteChatAlert.doDelete()
        }
    ]

    CheckBox {
        id: checkBoxRemoveForAll

        objectName: "deleteForAll"
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: px(24)
        checked: true
        //% "Delete for all"
        text: qsTrId("ChatListViewController.SwipeMenu.DeleteAllPeerAction")
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: deleteChatAlert.visible
        onActivated: deleteChatAlert.doDelete()
    }
}
