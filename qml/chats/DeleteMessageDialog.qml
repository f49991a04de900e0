import QtQuick
import dwel.vorlane

// The conversation's removal dialog: removes the given messages here and, while "Delete for all"
// is offered and ticked, for the other side too. Without that, the user's other devices are told
// of the removal. The box is ticked whenever it shows; Return deletes as the button does.
Dialog {
    id: root

    property var messageIds: []
    property bool canDeleteForAll: false
    readonly property alias removeForAll: checkBoxRemoveForAll

    function removeMessages(): void {
        const forAll = root.canDeleteForAll && checkBoxRemoveForAll.checked
        const ids = root.messageIds.map(id => String(id))
        if (!forAll)
            Messenger.messages.sendMessagesRemovedSelf(ids)
        Messenger.messages.removeMessages(ids, forAll)
        root.accepted()
        root.close()
    }

    objectName: "deleteMessageAlert"
    //% "Delete message"
    title: qsTrId("ChatViewController.Alert.Message.DeleteMessage")
    height: root.canDeleteForAll ? root.implicitHeight + px(24) : root.implicitHeight - root.contentHeight
    headerLabel.bottomPadding: root.canDeleteForAll ? px(12) : px(24)
    buttons: [
        Button {
            objectName: "deleteMessageCancelButton"
            width: px(110.5)
            //% "Cancel"
            text: qsTrId("button.cancel")
            onClicked: root.close()
        },
        Button {
            objectName: "deleteMessageConfirmButton"
            width: px(110.5)
            danger: true
            //% "Delete"
            text: qsTrId("button.delete")
            onClicked: root.removeMessages()
        }
    ]

    CheckBox {
        id: checkBoxRemoveForAll

        objectName: "checkBoxRemoveForAll"
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: px(24)
        visible: root.canDeleteForAll
        //% "Delete for all"
        text: qsTrId("ChatListViewController.SwipeMenu.DeleteAllPeerAction")
    }

    onAboutToShow: checkBoxRemoveForAll.checked = root.canDeleteForAll

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: root.visible
        onActivated: root.removeMessages()
    }
}
