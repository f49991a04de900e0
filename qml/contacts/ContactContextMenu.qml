import QtQuick
import dwel.vorlane

// The right-click menu of a contact row: its PIN, hiding its chat, deleting it with its chat.
// Each opening keys the menu's own UserInfo as the row's: the contact's new activity moves its
// row in the list sorted by activity while the menu is open, which destroys the row and its
// UserInfo.
PopupMenu {
    id: contactContextMenu

    readonly property UserInfo user: UserInfo {}
    readonly property bool havePin: contactContextMenu.user.valid && contactContextMenu.user.pinPass !== ""
    property bool isUserHidden: false

    // u: the row's UserInfo.
    function openId(u: var, hidden: bool, pos: point): void {
        contactContextMenu.user.pkHash = u ? u.pkHash : ""
        contactContextMenu.isUserHidden = hidden
        contactContextMenu.popup(pos.x, pos.y)
    }
    function setUserHidden(value: bool): void {
        updateChatHidden(contactContextMenu.user, value)
    }

    MenuItem {
        id: togglePinItem

        objectName: "togglePinItem"
        icon.source: Theme.image("Icon/16/line/" + (contactContextMenu.havePin ? "Unlock" : "Lock"))
        font: Theme.regularBodyFont
        text: contactContextMenu.havePin
              //% "Clear PIN"
              ? qsTrId("ContactsTab.ContactsPage.PopupMenu.ClearPIN")
              //% "Set a PIN"
              : qsTrId("ContactsTab.ContactsPage.PopupMenu.SetPIN")
        onClicked: showPinPopup(contactContextMenu.user, undefined)
    }
    MenuItem {
        id: toggleHideChatItem

        objectName: "toggleHideChatItem"
        icon.source: Theme.image("Icon/16/line/" + (contactContextMenu.isUserHidden ? "Show" : "Hide"))
        font: Theme.regularBodyFont
        text: contactContextMenu.isUserHidden
              //% "Show"
              ? qsTrId("ContactsTab.ContactsPage.PopupMenu.ShowChat")
              //% "Hide"
              : qsTrId("ContactsTab.ContactsPage.PopupMenu.HideChat")
        onClicked: {
            if (contactContextMenu.isUserHidden)
                contactContextMenu.setUserHidden(false)
            else
                showHidePopup(contactContextMenu.user)
        }
    }
    MenuItem {
        id: deleteContactAndChatItem

        objectName: "deleteContactAndChatItem"
        danger: true
        icon.source: Theme.image("Icon/16/line/trash")
        font: Theme.regularBodyFont
        //% "Delete contact and chat"
        text: qsTrId("ContactsTab.ContactPage.DeleteContactClearChat")
        onClicked: showDeleteContactAndChatPopup(contactContextMenu.user.pkHash, true)
    }
}
