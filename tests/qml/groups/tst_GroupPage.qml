import QtQuick
import QtTest
import dwel.vorlane
import QtQuick.Templates as T
import vorlane.test
import "GroupFixture.js" as F
import "qrc:/dwel/vorlane/groups/GroupRules.js" as Rules

// The group page on fakes: the rows, corners, dialogs and Edit button a membership gives; the
// member rows with their hover buttons, the search and the own row on a linked device; the call
// buttons; the add-members popup; the list geometry; and the page leaving when the group goes.
TestHost {
    id: host

    width: 800
    height: 900

    Component {
        id: pageComponent

        GroupPage {
            anchors.fill: parent
            peer: Peer {
                peerId: F.group
                type: PeerData.PeerTypeGroup
            }
        }
    }

    Component {
        id: stackedPageComponent

        GroupPage {
            peer: Peer {
                peerId: F.group
                type: PeerData.PeerTypeGroup
            }
        }
    }

    Component {
        id: stackComponent

        RightPaneStackView {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test

        name: "GroupPage"

        property var page: null

        when: windowShown

        function init(): void {
            Rig.reset()
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
            host.rightPane = null
            page = null
        }

        // The user's membership with permissions and role, and others members beside it.
        function storeGroup(permissions, role, others, fields) {
            verify(Records.store("groups", F.groupRecord(fields)), Records.error)
            storeMembers(permissions, role, others)
        }
        function storeMembers(permissions, role, others) {
            const members = [F.member(1, Messenger.myPkHash(true), {
                                          "permissions": permissions,
                                          "role": role
                                      })]
            const users = []
            for (let n = 2; n < 2 + others; ++n) {
                members.push(F.member(n, F.keyHash(n)))
                users.push(F.user(n, "Member " + n))
            }
            // The profiles first: a row without one asks the server for it.
            if (users.length > 0)
                verify(Records.store("users", users), Records.error)
            verify(Records.store("groupMember", members), Records.error)
        }

        function openPage() {
            page = createTemporaryObject(pageComponent, host)
            verify(page)
            waitForRendering(page)
            return page
        }

        function item(name) {
            return findChild(page, name)
        }

        function rows(name) {
            const list = item("lvMembers")
            const found = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.objectName === name)
                    found.push(child)
            }
            return found.sort((a, b) => a.y - b.y)
        }

        function test_permissions_data() {
            const owner = F.removeMember | F.inviteMember | F.changeInfo
            return [
                {"tag": "owner alone", "permissions": owner, "role": "owner", "others": 0,
                 "transfer": false, "remove": false, "leaveFirst": true, "leaveLast": true,
                 "edit": true, "add": true, "dialog": "Leave group?", "sends": true,
                 "message": "You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost"},
                {"tag": "owner with members", "permissions": owner, "role": "owner", "others": 2,
                 "transfer": true, "remove": false, "leaveFirst": false, "leaveLast": true,
                 "edit": true, "add": true, "dialog": "You are the owner of the group", "sends": false},
                {"tag": "owner with delete right", "permissions": owner | F.deleteGroup, "role": "owner",
                 "others": 1, "transfer": true, "remove": true, "leaveFirst": false, "leaveLast": true,
                 "removeFirst": true, "edit": true, "add": true,
                 "dialog": "You are the owner of the group", "sends": false},
                {"tag": "old owner", "permissions": owner | F.deleteGroup | F.leaveGroup,
                 "role": "owner", "others": 1, "transfer": false, "remove": true,
                 "leaveFirst": true, "leaveLast": false, "removeFirst": false, "edit": true,
                 "add": true, "dialog": "Leave group?", "sends": true,
                 "message": "The chat will be removed from your device"},
                {"tag": "member", "permissions": F.inviteMember | F.leaveGroup, "role": "member",
                 "others": 1, "transfer": false, "remove": false, "leaveFirst": true,
                 "leaveLast": true, "edit": false, "add": true, "dialog": "Leave group?",
                 "sends": true, "message": "The chat will be removed from your device"},
                {"tag": "member without rights", "permissions": 0, "role": "member", "others": 3,
                 "transfer": false, "remove": false, "leaveFirst": true, "leaveLast": true,
                 "edit": false, "add": false, "dialog": "Leave group?", "sends": true,
                 "message": "The chat will be removed from your device"},
                {"tag": "membership not loaded", "permissions": -1, "role": "", "others": 1,
                 "transfer": false, "remove": false, "leaveFirst": true, "leaveLast": true,
                 "edit": false, "add": false, "dialog": "Leave group?", "sends": true,
                 "message": "The chat will be removed from your device"}
            ]
        }

        function test_permissions(data) {
            if (data.permissions < 0) {
                verify(Records.store("groups", F.groupRecord()), Records.error)
                verify(Records.store("groupMember", [F.member(2, F.keyHash(2))]), Records.error)
                verify(Records.store("users", [F.user(2, "Member 2")]), Records.error)
            } else {
                storeGroup(data.permissions, data.role, data.others)
            }
            openPage()
            tryCompare(item("lvMembers"), "count", data.others)
            compare(item("transferOwnershipButton").visible, data.transfer)
            compare(item("deleteBlock").visible, data.remove)
            compare(item("leaveButton").isFirst, data.leaveFirst)
            compare(item("leaveButton").isLast, data.leaveLast)
            if (data.remove) {
                compare(item("deleteButton").isFirst, data.removeFirst)
                verify(item("deleteButton").isLast)
                const membership = item("membershipBlock")
                compare(item("deleteBlock").y - (membership.y + membership.height), data.transfer ? 24 : 0)
            }
            if (data.transfer) {
                verify(item("transferOwnershipButton").isFirst)
                verify(!item("transferOwnershipButton").isLast)
            }
            compare(page.showEditButton, data.edit)
            compare(item("addMemberButton").visible, data.add)

            mouseClick(item("leaveButton"))
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], data.dialog)
            if (data.sends) {
                compare(dialog[1], data.message)
                compare(dialog[2], "Leave")
                compare(dialog[3], "Cancel")
                verify(dialog[4])
                dialog[5]()
                compare(Journal.last("groups", "removeGroupMember").arguments,
                        [F.group, Messenger.myPkHash(true)])
            } else {
                compare(dialog[2], "OK")
                compare(dialog[3], "")
                verify(!dialog[4])
                verify(dialog[5] === undefined)
            }
            compare(Journal.count("groups", "removeGroup"), 0)

            mouseClick(item("clearRow"))
            compare(Journal.last("host", "showCleanChatDialog").arguments, ["", F.group, false])
        }

        function test_clearForEveryone() {
            storeGroup(F.clearForAll, "member", 0)
            openPage()
            mouseClick(item("clearRow"))
            compare(Journal.last("host", "showCleanChatDialog").arguments, ["", F.group, true])
        }

        // The own row is keyed by the account the group knows: on a linked device that is the
        // main device's, which myPkHash gives, not the device's own key.
        function test_ownRowOnALinkedDevice() {
            Messenger.syncPkHash_ = F.keyHash(90)
            verify(Records.store("users", [F.user(90, "Main device")]), Records.error)
            storeGroup(F.removeMember | F.leaveGroup, "member", 1)
            openPage()
            const own = item("ownMemberRow")
            verify(Messenger.compareBase64(own.pkHash, F.keyHash(90)))
            tryCompare(item("lvMembers"), "count", 1)
            verify(own.showSeparator)
            mouseMove(own, own.width / 2, own.height / 2)
            const button = findChild(own, "removeButton")
            tryCompare(button, "opacity", 1)
            compare(button.text, "Leave")
            mouseClick(button)
            compare(Journal.last("host", "showConfirmationDialogMessage").arguments[0], "Leave group?")
            compare(Journal.count("host", "showConfirmationDialog"), 0)
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            compare(Journal.last("groups", "removeGroupMember").arguments, [F.group, F.keyHash(90)])
        }

        function test_memberRows_data() {
            return [
                {"tag": "may remove", "permissions": F.removeMember, "button": true},
                {"tag": "may not remove", "permissions": 0, "button": false},
                {"tag": "old owner", "permissions": F.removeMember | F.deleteGroup | F.leaveGroup,
                 "button": true, "noTag": true}
            ]
        }

        function test_memberRows(data) {
            verify(Records.store("groups", F.groupRecord()), Records.error)
            verify(Records.store("users", [F.user(2, "Olga Owner"), F.user(3, "Stranger")]), Records.error)
            verify(Records.store("groupMember", [
                                     F.member(1, Messenger.myPkHash(true), {"permissions": data.permissions}),
                                     F.member(2, F.keyHash(2), {"role": "owner"}),
                                     F.member(3, F.keyHash(3), {"isFriend": false})
                                 ]), Records.error)
            openPage()
            tryVerify(() => rows("memberRow").length === 2)
            const owner = rows("memberRow")[0]
            tryCompare(owner.userRecord, "displayName", "Olga Owner")
            const tag = findChild(owner, "ownerTag")
            compare(tag.visible, !data.noTag)
            verify(owner.showSeparator)
            verify(!rows("memberRow")[1].showSeparator)
            compare(findChild(host, "friendSection") !== null, true)

            mouseMove(owner, owner.width / 4, owner.height / 2)
            const button = findChild(owner, "removeButton")
            compare(button.visible, data.button)
            tryCompare(button, "opacity", 1)
            verify(!tag.visible)
            const name = findChild(owner, "memberName")
            verify(name.x + name.width <= findChild(owner, "memberTrailing").x + 0.5)
            if (data.button) {
                compare(button.text, "Delete")
                mouseClick(button)
                const dialog = Journal.last("host", "showConfirmationDialog").arguments
                compare(dialog[0], "Delete user?")
                compare(dialog[1], "Delete")
                compare(dialog[2], "Cancel")
                verify(dialog[3])
                compare(Journal.count("groups", "removeGroupMember"), 0)
                dialog[4]()
                compare(Journal.last("groups", "removeGroupMember").arguments, [F.group, F.keyHash(2)])
            }
            mouseMove(host, 1, 1)
            tryCompare(button, "opacity", 0)
            compare(tag.visible, !data.noTag)
        }

        function test_search() {
            storeGroup(0, "member", 3)
            verify(Records.store("users", [F.user(3, "Zoë Tanaka")]), Records.error)
            openPage()
            tryVerify(() => rows("memberRow").length === 3)
            const search = item("memberSearch")
            search.forceActiveFocus()
            keyClick(Qt.Key_N)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_K)
            const shown = () => rows("memberRow").filter(row => row.visible).map(row => row.userRecord.displayName)
            compare(shown(), ["Zoë Tanaka"])
            compare(rows("memberRow").filter(row => !row.visible).every(row => row.height === 0), true)
            verify(!item("ownMemberRow").visible)
            compare(item("ownMemberRow").height, 0)
            keyClick(Qt.Key_Escape)
            compare(search.text, "")
            verify(!search.activeFocus)
            compare(Journal.count("host", "focusToRightPane"), 1)
            compare(shown().length, 3)
        }

        function test_callButtons_data() {
            return [
                {"tag": "idle", "groupCalls": [], "active": "", "join": false, "busy": false},
                {"tag": "call in the group", "groupCalls": [F.group], "active": "", "join": true, "busy": false},
                {"tag": "in the group's call", "groupCalls": [F.group], "active": F.group, "join": false, "busy": true},
                {"tag": "another call", "groupCalls": [], "active": "", "waiting": "other", "join": false, "busy": true}
            ]
        }

        function test_callButtons(data) {
            Messenger.net.ready = true
            Messenger.calls.activeGroupCalls = data.groupCalls
            Messenger.calls.activeCall = data.active
            Messenger.calls.waitingCall = data.waiting ?? ""
            storeGroup(0, "member", 1)
            openPage()
            const call = item("callButton")
            compare(findChild(call, "actionLabel").text, data.join ? "Join" : "call")
            compare(item("videoCallButton").visible, !data.join)
            if (data.join)
                fuzzyCompare(call.width, item("muteButton").width, 1.5)
            host.shouldEnableVideo = true
            mouseClick(call)
            compare(Journal.last("host", "makeCall").arguments.slice(0, 3), [F.group, true, true])
            verify(!host.shouldEnableVideo)
            compare(page.tooltipObject !== null, data.busy)
            if (!data.join) {
                mouseClick(item("videoCallButton"))
                verify(host.shouldEnableVideo)
                compare(Journal.count("host", "makeCall"), 2)
            }
            Messenger.net.ready = false
            verify(!call.enabled)
            mouseClick(call)
            compare(Journal.count("host", "makeCall"), data.join ? 1 : 2)
        }

        function test_muteAndSearch() {
            storeGroup(0, "member", 0, {"pinPass": "1234"})
            verify(Records.store("chats", {
                                     "chatId": 1,
                                     "contactPkHash": F.group,
                                     "groupUuid": F.group,
                                     "name": "Team"
                                 }), Records.error)
            openPage()
            compare(item("nameLabel").extraBadgeSource, "")
            mouseClick(item("muteButton"))
            tryVerify(() => item("nameLabel").extraBadgeSource !== "")
            compare(String(findChild(item("muteButton"), "actionIcon").source), Theme.image("Icon/28/fill/mute"))
            compare(item("pinRow").text, "Unset a PIN for chat")
            mouseClick(item("searchButton"))
            const pin = Journal.last("host", "showPinPopup").arguments
            compare(pin[0].uuid, F.group)
            compare(Journal.count("host", "openChat"), 0)
            pin[1]()
            compare(Journal.last("host", "openChat").arguments.slice(0, 2), [F.group, PeerData.PeerTypeGroup])
        }

        function test_addMembers() {
            storeGroup(F.inviteMember, "member", 1)
            Messenger.groups.membersList = [Messenger.myPkHash(true), F.keyHash(2)]
            openPage()
            mouseClick(item("addMemberButton"))
            const popup = page.popupAddMembers
            verify(popup)
            tryCompare(popup, "opened", true)
            compare(popup.excludeContacts, [Messenger.myPkHash(true), F.keyHash(2)])
            compare(Journal.last("groups", "getGroupMembersList").arguments, [F.group])
            const button = findChild(popup, "addButton")
            verify(!button.enabled)
            compare(button.text, "Add")
            findChild(popup, "contactsPicker").contactsSelected([F.keyHash(7), F.keyHash(5)])
            compare(Journal.last("groups", "addGroupMembers").arguments, [F.group, [F.keyHash(7), F.keyHash(5)]])
            tryCompare(page, "popupAddMembers", null)
            Messenger.groups.membersList = [F.keyHash(7)]
            mouseClick(item("addMemberButton"))
            verify(page.popupAddMembers && page.popupAddMembers !== popup)
            compare(page.popupAddMembers.excludeContacts, [F.keyHash(7)])
            keyClick(Qt.Key_Escape)
            tryCompare(page, "popupAddMembers", null)
            compare(Journal.count("groups", "addGroupMembers"), 1)
        }

        function test_editPopupReused() {
            storeGroup(F.changeInfo, "member", 0)
            openPage()
            page.edit()
            const popup = findChild(host.Window.window.contentItem, "groupEditPopup")
            verify(popup)
            tryCompare(popup, "opened", true)
            popup.close()
            tryCompare(popup, "opened", false)
            page.edit()
            tryCompare(popup, "opened", true)
            compare(findChild(host.Window.window.contentItem, "groupEditPopup"), popup)
            popup.close()
        }

        function test_transferRow() {
            storeGroup(F.removeMember, "owner", 1)
            openPage()
            tryVerify(() => item("transferOwnershipButton").visible)
            mouseClick(item("transferOwnershipButton"))
            const pushed = Journal.last("host", "pushPopup").arguments
            compare(pushed[0], "groups/TransferOwnershipPopup.qml")
            compare(pushed[1].peer.peerId, F.group)
        }

        // Short list: the card ends 8 px below the last row. Long list: 24 px below the page's
        // bottom until the end is near; at the end, again 8 px below the last row.
        function test_cardEdge() {
            storeGroup(0, "member", 2)
            openPage()
            const list = item("lvMembers")
            const card = item("extraBackground")
            tryVerify(() => rows("memberRow").length === 2)
            tryVerify(() => item("groupContent").view !== null)
            const lastRow = () => rows("memberRow")[rows("memberRow").length - 1]
            const rowBottom = () => lastRow().mapToItem(page.contentItem, 0, lastRow().height).y
            tryVerify(() => Math.abs(card.y + card.height - (rowBottom() + 8)) < 1,
                      5000, "card edge " + (card.y + card.height) + " row " + rowBottom())
            compare(item("groupContent").y, 0)

            Records.clear("groupMember")
            storeMembers(0, "member", 30)
            tryCompare(list, "count", 30)
            tryVerify(() => Math.abs(card.y + card.height - (page.contentItem.height + 24)) < 1)
            list.contentY = list.contentY + 100
            tryVerify(() => Math.abs(item("groupContent").y - (-100)) < 1)
            tryVerify(() => Math.abs(card.y + card.height - (page.contentItem.height + 24)) < 1)
            list.positionViewAtEnd()
            tryVerify(() => Math.abs(card.y + card.height - (rowBottom() + 8)) < 1)
            compare(item("groupContent").y, -item("groupContent").implicitHeight)
        }

        function test_geometryRules_data() {
            return [
                {"tag": "no view", "view": false, "yp": 0.5, "hr": 0.5, "c": 1000, "y": 0, "header": 0, "card": 0},
                {"tag": "fits", "view": true, "yp": 0, "hr": 1, "c": 600, "y": 500, "header": 0, "card": 76},
                {"tag": "scrolled a little", "view": true, "yp": 0.1, "hr": 0.4, "c": 2000, "y": -200,
                 "header": -200, "card": 800 + 200 + 48 - 24},
                {"tag": "near the end", "view": true, "yp": 0.59, "hr": 0.4, "c": 2000, "y": -300,
                 "header": -400, "card": 800 + 300 + 20 - 24},
                {"tag": "header out of sight", "view": true, "yp": 0.5, "hr": 0.2, "c": 4000, "y": -400,
                 "header": -400, "card": 800 + 400 + 48 - 24}
            ]
        }

        function test_geometryRules(data) {
            compare(Rules.headerY(data.view, data.yp, data.c, 400), data.header)
            fuzzyCompare(Rules.cardHeight(data.view, data.hr, data.yp, data.c, data.y), data.card, 1e-9)
        }

        function test_scrollChain_data() {
            return [
                {"tag": "header in view", "yp": 0, "hr": 0.3, "c": 1000, "footer": 100, "mid": 0},
                {"tag": "middle", "yp": 0.4, "hr": 0.3, "c": 1000, "footer": 100, "mid": 0.5},
                {"tag": "past the rows", "yp": 0.8, "hr": 0.2, "c": 1000, "footer": 300, "mid": 1},
                {"tag": "no content", "yp": 0, "hr": 1, "c": 0, "footer": 32, "mid": NaN}
            ]
        }

        function test_scrollChain(data) {
            const chain = Rules.scrollChain(data.yp, data.hr, data.c, 200, data.footer)
            if (isNaN(data.mid))
                verify(isNaN(chain.midRatio))
            else
                fuzzyCompare(chain.midRatio, data.mid, 1e-9)
        }

        function test_goneGroupLeaves() {
            storeGroup(0, "member", 0)
            host.rightPane = createTemporaryObject(stackComponent, host)
            host.rightPane.push("qrc:/dwel/vorlane/PlaceholderPage.qml")
            page = host.rightPane.push(stackedPageComponent)
            tryCompare(page.T.StackView, "status", T.StackView.Active)
            compare(Journal.last("groups", "getGroupInfo").arguments, [F.group])
            verify(page.T.StackView.status === T.StackView.Active)
            verify(Records.remove("groups", F.groupRecord()), Records.error)
            tryVerify(() => Journal.count("host", "removeViews") === 1)
            compare(Journal.last("host", "removeViews").arguments, [F.group])
        }
    }

}
