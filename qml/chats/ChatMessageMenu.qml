import QtQuick
import dwel.vorlane

// The right-click menu of one message of the conversation. It only decides which entries the
// message offers, from its model row, the capability flags its item hands over when the menu
// opens and the page's map of messages holding selected text; every entry emits a signal the
// page acts on. Edit is offered only for an own text message that has been sent.
PopupMenu {
    id: root

    property var message: null
    readonly property string messageType: root.message ? String(root.message.messageType ?? "") : ""
    readonly property bool textMessage: root.messageType === "text"
    readonly property var __saveableTypes: ["image", "video", "voice", "document"]
    readonly property bool canSaveAttachment: root.canSave && root.__saveableTypes.indexOf(root.messageType) >= 0
    readonly property bool isIncome: root.message ? Boolean(root.message.incoming) : false
    property string selectedText: ""
    // Message id to the copy text of each message holding selected text; the page changes it in
    // place and then announces the change.
    property var selectedMessages: ({})
    readonly property int selectedMessagesCount: root.selectedMessages ? Object.keys(root.selectedMessages).length : 0
    readonly property bool haveSelectedMessages: root.selectedMessagesCount > 0
    readonly property bool multipleSelectedMessages: root.selectedMessagesCount > 1
    property bool canForward: false
    property bool canReply: false
    property bool canSave: false

    signal copy(var message)
    signal reply(var message)
    signal forward(var message)
    signal select(var message)
    signal remove(var message)
    signal edit(var message)
    signal saveFile(string attachmentId)
    signal copySelected

    // Opens the menu for a message item at a point of the main window's content item; the
    // item's values are copied, not bound.
    function openMessageMenu(msg: var, pos: point): void {
        root.message = msg.message
        root.selectedText = msg.selectedText ? String(msg.selectedText) : ""
        root.canForward = Boolean(msg.canForward)
        root.canReply = Boolean(msg.canReply)
        root.canSave = Boolean(msg.canSave)
        root.popup(pos.x, pos.y)
    }

    MenuItem {
        objectName: "copySelectedItem"
        visible: root.haveSelectedMessages
        icon.source: Theme.image("Icon/16/line/Copy")
        //% "Copy selected"
        text: qsTrId("ChatViewController.CopySelected")
        font: Theme.regularBodyFont
        onClicked: root.copySelected()
    }
    MenuItem {
        objectName: "copyItem"
        visible: root.textMessage && !root.haveSelectedMessages
        icon.source: Theme.image("Icon/16/line/Copy")
        //% "Copy"
        text: qsTrId("ChatViewController.Copy")
        font: Theme.regularBodyFont
        onClicked: root.copy(root.message)
    }
    MenuItem {
        objectName: "saveItem"
        visible: root.canSaveAttachment && !root.multipleSelectedMessages
        icon.source: Theme.image("Icon/28/line/Download")
        //% "Save"
        text: qsTrId("ChatsTab.ChatPage.ImageMenu.Save")
        font: Theme.regularBodyFont
        onClicked: root.saveFile(String(root.message.attachmentId ?? ""))
    }
    MenuItem {
        id: replyItem

        objectName: "replyItem"
        visible: root.canReply && !root.multipleSelectedMessages
        icon.source: Theme.image("Icon/16/line/Answer")
        image.mirror: replyItem.mirrored
        //% "Reply"
        text: qsTrId("ChatViewController.Reply")
        font: Theme.regularBodyFont
        onClicked: root.reply(root.message)
    }
    MenuItem {
        id: forwardItem

        objectName: "forwardItem"
        visible: root.canForward
        icon.source: Theme.image("Icon/16/line/Forward")
        image.mirror: forwardItem.mirrored
        //% "Forward"
        text: qsTrId("ChatViewController.Share")
        font: Theme.regularBodyFont
        onClicked: root.forward(root.message)
    }
    MenuItem {
        objectName: "editItem"
        visible: !!root.message && MessageActionRules.canEdit(root.messageType, root.isIncome,
                                                              String(root.message.forwardMessageId ?? "0"),
                                                              String(root.message.status ?? ""),
                                                              root.multipleSelectedMessages)
        icon.source: Theme.image("Icon/16/line/edit")
        //% "Edit"
        text: qsTrId("ChatViewController.Edit")
        font: Theme.regularBodyFont
        onClicked: root.edit(root.message)
    }
    MenuItem {
        objectName: "selectItem"
        icon.source: Theme.image("Icon/16/line/Check-circle")
        //% "Select"
        text: qsTrId("ChatViewController.More")
        font: Theme.regularBodyFont
        onClicked: root.select(root.message)
    }
    MenuItem {
        objectName: "deleteItem"
        visible: !root.multipleSelectedMessages
        icon.source: Theme.image("Icon/16/line/Trash")
        //% "Delete"
        text: qsTrId("ChatViewController.Delete")
        font: Theme.regularBodyFont
        danger: true
        onClicked: root.remove(root.message)
    }
}
