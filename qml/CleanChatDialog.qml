import QtQuick
import dwel.vorlane

// The main window's clear-history dialog: clears a one-to-one or group chat, for everyone too
// when the box is checked; the box is offered for a one-to-one chat, or in a group with the
// permission to clear for all.
Dialog {
    id: cleanChatDialog

    property string pkHash: ""
    property string groupUuid: ""
    property bool showCheckbox: true
    readonly property bool checkboxShown: cleanChatDialog.showCheckbox
                                          && (cleanChatDialog.pkHash !== ""
                                              || (ownMembership.valid
                                                  && (ownMembership.permissions & 256) !== 0))

    function clean(): void {
        Messenger.messages.clearChat(cleanChatDialog.pkHash, cleanChatDialog.groupUuid,
                                     cleanChatDialog.checkboxShown && forEveryone.checked)
        cleanChatDialog.close()
    }

    objectName: "cleanChatDialog"
    //% "Clear chat history?"
    title: qsTrId("ChatListViewController.Alert.Title.DeleteFavoritesAction")
    height: cleanChatDialog.checkboxShown
            ? cleanChatDialog.implicitHeight + px(24)
            : cleanChatDialog.implicitHeight - cleanChatDialog.contentHeight
    headerLabel.bottomPadding: cleanChatDialog.checkboxShown ? px(12) : px(24)
    buttons: [
        Button {
            objectName: "cleanChatCancelButton"
            //% "Cancel"
            text: qsTrId("Button.Cancel")
            onClicked: cleanChatDialog.close()
        },
        Button {
            objectName: "cleanChatConfirmButton"
            danger: true
            //% "Clean"
            text: qsTrId("ChatListViewController.SwipeMenu.DeleteFavoritesAction")
            onClicked: cleanChatDialog.clean()
        }
    ]

    GroupMemberInfo {
        id: ownMembership

        groupUuid: cleanChatDialog.groupUuid
        contactPkHash: Messenger.myPkHash(true)
    }

    CheckBox {
        id: forEveryone

        objectName: "cleanChatForEveryone"
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: px(24)
        visible: cleanChatDialog.checkboxShown
        //% "Сlear chat history for everyone"
        text: qsTrId("ChatListViewController.Alert.Message.CleanAllPeer")
        onVisibleChanged: {
            if (forEveryone.visible)
                forEveryone.checked = true
        }
        Component.onCompleted: forEveryone.checked = forEveryone.visible
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: cleanChatDialog.visible
        onActivated: cleanChatDialog.clean()
    }
}
