import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The chat list's context menu: which entries each kind of chat offers, what they act on, and
// how leaving a group is asked for by membership and size.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    readonly property int deleteGroup: GroupMemberInfo.PermissionDeleteGroup
    readonly property int leaveGroup: GroupMemberInfo.PermissionLeaveGroup
    readonly property var entries: ["togglePinItem", "toggleHideChatItem", "toggleMuteChatItem",
        "clearChatItem", "deleteContactAndChatItem", "leaveGroupItem", "deleteGroupItem"]

    UserInfo {
        id: user
    }
    GroupInfo {
        id: group
    }
    ChatInfo {
        id: chat
    }
    GroupMemberInfo {
        id: membership

        contactPkHash: Messenger.myPkHash(true)
    }

    ChatContextMenu {
        id: menu
    }

    TestCase {
        name: "ChatContextMenu"
        when: windowShown

        function item(name) {
            return findChild(menu, name)
        }

        function shown() {
            return host.entries.filter(name => item(name).visible)
        }

        // Opens the menu on a chat of kind "favorites", "contact", "group" or "support".
        function openOn(kind, memberExtra, membersCount, hidden) {
            verify(Records.clearAll())
            const set = Fixture.records()
            let key = ""
            if (kind === "favorites") {
                Fixture.addFavorites(set, 1, host.own)
                key = host.own
            } else if (kind === "contact") {
                key = Fixture.addContactChat(set, 1, "Ann", host.own, 1000)
            } else {
                key = Fixture.addGroupChat(set, 1, "Team", host.own, 1000, {}, memberExtra ?? {})
                set.groups[0].isSupport = kind === "support"
                for (let n = 1; n < (membersCount ?? 1); ++n)
                    set.groupMember.push({
                                              "groupMemberId": 10 + n,
                                              "groupUuid": key,
                                              "contactPkHash": Fixture.keyHash("Member " + n),
                                              "role": "member"
                                          })
            }
            compare(Fixture.store(Records, set), "")
            const isGroup = kind === "group" || kind === "support"
            user.pkHash = isGroup ? "" : key
            group.uuid = isGroup ? key : ""
            chat.pkHash = key
            membership.groupUuid = isGroup ? key : ""
            tryCompare(chat, "valid", true)
            if (isGroup)
                tryCompare(group, "membersCount", membersCount ?? 1)
            reopen(hidden ?? false)
            return key
        }

        // Opens the menu again on the same chat.
        function reopen(hidden) {
            tryCompare(menu, "visible", false)
            menu.openId(user, group, chat, membership, hidden, Qt.point(40, 40))
            tryCompare(menu.menu, "isOpen", true)
            waitForRendering(menu.menu.contentItem)
        }

        function init() {
            Rig.reset()
            user.pkHash = ""
            group.uuid = ""
            chat.pkHash = ""
            membership.groupUuid = ""
        }

        function cleanup() {
            menu.close()
            tryCompare(menu.menu, "isOpen", false)
        }

        function test_entriesByKind_data() {
            return [{
                    "tag": "favourites",
                    "kind": "favorites",
                    "member": {},
                    "shown": ["togglePinItem", "toggleHideChatItem", "clearChatItem"]
                }, {
                    "tag": "one-to-one",
                    "kind": "contact",
                    "member": {},
                    "shown": ["togglePinItem", "toggleHideChatItem", "toggleMuteChatItem", "clearChatItem",
                        "deleteContactAndChatItem"]
                }, {
                    "tag": "group without the delete permission",
                    "kind": "group",
                    "member": {},
                    "shown": ["togglePinItem", "toggleHideChatItem", "toggleMuteChatItem", "clearChatItem",
                        "leaveGroupItem"]
                }, {
                    "tag": "group with the delete permission",
                    "kind": "group",
                    "member": {
                        "permissions": host.deleteGroup
                    },
                    "shown": ["togglePinItem", "toggleHideChatItem", "toggleMuteChatItem", "clearChatItem",
                        "leaveGroupItem", "deleteGroupItem"]
                }, {
                    "tag": "support group",
                    "kind": "support",
                    "member": {
                        "permissions": host.deleteGroup | host.leaveGroup
                    },
                    "shown": ["togglePinItem", "toggleHideChatItem", "toggleMuteChatItem", "clearChatItem"]
                }]
        }

        function test_entriesByKind(data) {
            openOn(data.kind, data.member)
            compare(shown(), data.shown)
        }

        function test_targetsOfPinHideAndClear_data() {
            return [{
                    "tag": "favourites",
                    "kind": "favorites",
                    "type": "ChatInfo",
                    "clear": [true, false]
                }, {
                    "tag": "one-to-one",
                    "kind": "contact",
                    "type": "UserInfo",
                    "clear": [true, true]
                }, {
                    "tag": "group",
                    "kind": "group",
                    "type": "GroupInfo",
                    "clear": [false, true]
                }]
        }

        // The menu's own object of the chat, of the kind and key of the row's.
        function compareTarget(object, type, key) {
            verify(object instanceof {
                       "ChatInfo": ChatInfo,
                       "UserInfo": UserInfo,
                       "GroupInfo": GroupInfo
                   }[type], String(object))
            compare(type === "GroupInfo" ? object.uuid : object.pkHash, key)
            verify(object.valid)
        }

        // clear: whether the key hash and the group id are passed, and whether the dialog has
        // the for-everyone check box.
        function test_targetsOfPinHideAndClear(data) {
            const key = openOn(data.kind, {})
            mouseClick(item("togglePinItem"))
            compareTarget(Journal.last("host", "showPinPopup").arguments[0], data.type, key)
            verify(typeof Journal.last("host", "showPinPopup").arguments[1] !== "function")
            openOn(data.kind, {})
            mouseClick(item("toggleHideChatItem"))
            compareTarget(Journal.last("host", "showHidePopup").arguments[0], data.type, key)
            openOn(data.kind, {})
            mouseClick(item("clearChatItem"))
            const isGroup = data.kind === "group"
            compare(Journal.last("host", "showCleanChatDialog").arguments,
                    [isGroup ? "" : key, isGroup ? key : "", data.clear[1]])
        }

        function test_pinAndHideTexts() {
            openOn("contact", {}, 1, true)
            compare(item("togglePinItem").text, "Set a PIN")
            compare(item("toggleHideChatItem").text, "Show")
            verify(String(item("toggleHideChatItem").icon.source).endsWith("icon/16/line/show.svg"))
            // A PIN set meanwhile changes the open menu.
            user.updatePinPass("1234")
            tryCompare(item("togglePinItem"), "text", "Clear PIN")
            verify(String(item("togglePinItem").icon.source).endsWith("icon/16/line/unlock.svg"))
        }

        function test_showUnhidesAtOnce() {
            const key = openOn("contact", {}, 1, true)
            Records.store("contacts", {
                              "contactId": 1,
                              "pkHash": key,
                              "name": "Ann",
                              "hidden": true
                          })
            tryCompare(user, "hidden", true)
            mouseClick(item("toggleHideChatItem"))
            compare(Journal.count("host", "showHidePopup"), 0)
            compare(Journal.count("host", "showSnackbar"), 1)
            compare(Journal.last("host", "showSnackbar").arguments[0], qsTrId("HideChatMessage.ChatNotHidden"))
            tryCompare(user, "hidden", false)
            compare(Records.query("SELECT hidden FROM chats WHERE chatId = 1")[0].hidden, 0)
        }

        function test_muteToggles() {
            openOn("contact", {})
            compare(item("toggleMuteChatItem").text, "Mute")
            mouseClick(item("toggleMuteChatItem"))
            tryCompare(chat, "muted", true)
            reopen(false)
            compare(item("toggleMuteChatItem").text, "Unmute")
            verify(String(item("toggleMuteChatItem").icon.source).endsWith("icon/16/line/unmute.svg"))
            mouseClick(item("toggleMuteChatItem"))
            tryCompare(chat, "muted", false)
        }

        function test_deleteContactAndGroup() {
            const key = openOn("contact", {})
            mouseClick(item("deleteContactAndChatItem"))
            compare(Journal.last("host", "showDeleteContactAndChatPopup").arguments, [key, true])
            const uuid = openOn("group", {
                                    "permissions": host.deleteGroup
                                })
            mouseClick(item("deleteGroupItem"))
            compare(Journal.last("host", "showDeleteGroupDialog").arguments, [uuid])
        }

        // The dialog: title, message, confirm text, cancel text, danger; confirmed: what the
        // confirm button does.
        function test_leaveDecision_data() {
            const leaveTitle = "Leave group?"
            return [{
                    "tag": "sole owner",
                    "member": {
                        "role": "owner"
                    },
                    "members": 1,
                    "dialog": [leaveTitle,
                        "You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost",
                        "Leave", "Cancel", true],
                    "removes": true
                }, {
                    "tag": "owner of two",
                    "member": {
                        "role": "owner"
                    },
                    "members": 2,
                    "dialog": ["You are the owner of the group",
                        "You must transfer ownership to another member before you can leave", "OK", "", false],
                    "removes": false
                }, {
                    "tag": "owner of two who may leave",
                    "member": {
                        "role": "owner",
                        "permissions": host.leaveGroup
                    },
                    "members": 2,
                    "dialog": [leaveTitle, "The chat will be removed from your device", "Leave", "Cancel", true],
                    "removes": true
                }, {
                    "tag": "member of one",
                    "member": {},
                    "members": 1,
                    "dialog": [leaveTitle, "The chat will be removed from your device", "Leave", "Cancel", true],
                    "removes": true
                }, {
                    "tag": "member of two",
                    "member": {},
                    "members": 2,
                    "dialog": [leaveTitle, "The chat will be removed from your device", "Leave", "Cancel", true],
                    "removes": true
                }]
        }

        function test_leaveDecision(data) {
            const uuid = openOn("group", data.member, data.members)
            tryCompare(membership, "valid", true)
            mouseClick(item("leaveGroupItem"))
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog.slice(0, 5), data.dialog)
            compare(typeof dialog[5] === "function", data.removes)
            if (data.removes) {
                dialog[5]()
                compare(Journal.last("groups", "removeGroupMember").arguments,
                        [uuid, Messenger.myPkHash(true)])
            }
        }
    }
}
