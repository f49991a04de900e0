import QtQuick
import dwel.vorlane

// The right-click menu of a chat list row: PIN, hide or show, mute, clear, and for a contact or
// a group its removal. Each opening keys the menu's own Info objects as the row's are: a message
// arriving while the menu or a popup it opened is shown moves the chat and rebuilds its row,
// which destroys the row's objects. The PIN and hide entries act on the chat's own object (the
// favourites chat, else the group, else the contact).
PopupMenu {
    id: root

    readonly property UserInfo user: UserInfo {}
    readonly property GroupInfo group: GroupInfo {}
    readonly property ChatInfo chat: ChatInfo {}
    readonly property GroupMemberInfo groupMemberInfo: GroupMemberInfo {}
    property bool isChatHidden: false
    // An object keyed "" keeps the values of its last record: only valid ones count.
    readonly property bool havePin: (root.user.valid && root.user.pinPass !== "")
                                    || (root.group.valid && root.group.pinPass !== "")
                                    || (root.chat.valid && root.chat.pinPass !== "")
    readonly property bool muted: root.chat.valid && root.chat.muted
    readonly property bool isFavorites: root.chat.valid && root.chat.isFavorites
    readonly property bool groupValid: root.group.valid
    readonly property bool isSupportGroup: root.groupValid && root.group.isSupport
    readonly property var target: root.isFavorites ? root.chat : root.groupValid ? root.group : root.user

    // u, g, c, gmi: the row's UserInfo, GroupInfo, ChatInfo and GroupMemberInfo (any may be null).
    function openId(u: var, g: var, c: var, gmi: var, hidden: bool, pos: point): void {
        root.user.pkHash = u ? u.pkHash : ""
        root.group.uuid = g ? g.uuid : ""
        root.chat.pkHash = c ? c.pkHash : ""
        root.groupMemberInfo.groupUuid = gmi ? gmi.groupUuid : ""
        root.groupMemberInfo.contactPkHash = gmi ? gmi.contactPkHash : ""
        root.isChatHidden = hidden
        root.popup(pos.x, pos.y)
    }

    function setChatHidden(value: bool): void {
        updateChatHidden(root.target, value)
    }

    function hasPermission(permission: int): bool {
        return root.groupMemberInfo.valid && (root.groupMemberInfo.permissions & permission) !== 0
    }

    // Leaving asks first; an owner who may not leave a group with others in it is only told so.
    function leaveGroup(): void {
        const uuid = root.group.uuid
        const leave = () => Messenger.groups.removeGroupMember(uuid, Messenger.myPkHash(true))
        const ownerStays = root.groupMemberInfo.valid && root.groupMemberInfo.role === "owner"
                           && !root.hasPermission(GroupMemberInfo.PermissionLeaveGroup)
        if (ownerStays && root.group.membersCount > 1) {
            showConfirmationDialogMessage(
                        //% "You are the owner of the group"
                        qsTrId("ChatListViewController.Alert.Title.OwnerLeaveGroupAction"),
                        //% "You must transfer ownership to another member before you can leave"
                        qsTrId("ChatListViewController.Alert.Message.OwnerLeaveGroupAction"),
                        //% "OK"
                        qsTrId("button.ok"), "", false, undefined)
            return
        }
        showConfirmationDialogMessage(
                    //% "Leave group?"
                    qsTrId("ChatListViewController.Alert.Title.LeaveGroupAction"),
                    ownerStays
                    //% "You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost"
                    ? qsTrId("ChatListViewController.Alert.Message.OwnerDeleteGroupAction")
                    //% "The chat will be removed from your device"
                    : qsTrId("GroupChatSettingsViewController.Alert.Message.LeaveGroupAction"),
                    //% "Leave"
                    qsTrId("GroupChatSettingsViewController.Alert.Button.LeaveGroupAction"),
                    //% "Cancel"
                    qsTrId("Button.Cancel"), true, leave)
    }

    MenuItem {
        objectName: "togglePinItem"
        icon.source: Theme.image("Icon/16/line/" + (root.havePin ? "Unlock" : "Lock"))
        text: root.havePin
              //% "Clear PIN"
              ? qsTrId("ContactsTab.ContactsPage.PopupMenu.ClearPIN")
              //% "Set a PIN"
              : qsTrId("ContactsTab.ContactsPage.PopupMenu.SetPIN")
        font: Theme.regularBodyFont
        onClicked: showPinPopup(root.target, undefined)
    }
    MenuItem {
        objectName: "toggleHideChatItem"
        icon.source: Theme.image("Icon/16/line/" + (root.isChatHidden ? "Show" : "Hide"))
        text: root.isChatHidden
              //% "Show"
              ? qsTrId("ContactsTab.ContactsPage.PopupMenu.ShowChat")
              //% "Hide"
              : qsTrId("ContactsTab.ContactsPage.PopupMenu.HideChat")
        font: Theme.regularBodyFont
        onClicked: {
            if (root.isChatHidden)
                root.setChatHidden(false)
            else
                showHidePopup(root.target)
        }
    }
    MenuItem {
        objectName: "toggleMuteChatItem"
        visible: !root.isFavorites
        icon.source: Theme.image("Icon/16/line/" + (root.muted ? "Unmute" : "Mute"))
        text: root.muted
              //% "Unmute"
              ? qsTrId("ChatListViewController.SwipeMenu.Unmute")
              //% "Mute"
              : qsTrId("ChatListViewController.SwipeMenu.Mute")
        font: Theme.regularBodyFont
        onClicked: {
            if (root.chat.valid)
                root.chat.updateMuted(!root.chat.muted)
        }
    }
    MenuItem {
        objectName: "clearChatItem"
        icon.source: Theme.image("Icon/16/line/clear")
        //% "Clear chat"
        text: qsTrId("ContactsTab.ContactPage.ClearChat")
        font: Theme.regularBodyFont
        danger: true
        onClicked: {
            if (root.isFavorites)
                showCleanChatDialog(root.chat.pkHash, root.group.uuid, false)
            else
                showCleanChatDialog(root.user.pkHash, root.group.uuid, true)
        }
    }
    MenuItem {
        objectName: "deleteContactAndChatItem"
        visible: !root.isFavorites && !root.groupValid
        icon.source: Theme.image("Icon/16/line/trash")
        //% "Delete contact and chat"
        text: qsTrId("ContactsTab.ContactPage.DeleteContactClearChat")
        font: Theme.regularBodyFont
        danger: true
        onClicked: showDeleteContactAndChatPopup(root.user.pkHash, true)
    }
    MenuItem {
        objectName: "leaveGroupItem"
        visible: !root.isFavorites && root.groupValid && !root.isSupportGroup
        icon.source: Theme.image("Icon/16/line/exit")
        //% "Leave group"
        text: qsTrId("GroupChatSettingsViewController.SwipeMenu.LeaveGroupAction")
        font: Theme.regularBodyFont
        danger: true
        onClicked: root.leaveGroup()
    }
    MenuItem {
        objectName: "deleteGroupItem"
        visible: root.groupValid && !root.isSupportGroup
                 && root.hasPermission(GroupMemberInfo.PermissionDeleteGroup)
        icon.source: Theme.image("Icon/16/line/trash")
        //% "Delete group"
        text: qsTrId("GroupChatSettingsViewController.SwipeMenu.DeleteAllGroupAction")
        font: Theme.regularBodyFont
        danger: true
        onClicked: showDeleteGroupDialog(root.group.uuid)
    }
}
