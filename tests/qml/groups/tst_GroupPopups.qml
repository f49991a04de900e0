import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "GroupFixture.js" as F
import "qrc:/dwel/vorlane/groups/GroupRules.js" as Rules

// The group's edit popup (names trimmed of every kind of white space, the picture stored or
// removed only on Save), the ownership transfer popup (its search, selection and confirmation
// with the name as plain text) and the heights of both member popups.
TestHost {
    id: host

    width: 1000
    height: 900

    GroupInfo {
        id: storedGroup

        uuid: F.group
    }

    Peer {
        id: groupPeer

        peerId: F.group
        type: PeerData.PeerTypeGroup
    }

    Component {
        id: editComponent

        GroupEditPopup {
            group: storedGroup
        }
    }

    TestCase {
        id: test

        name: "GroupPopups"

        when: windowShown

        function init(): void {
            Rig.reset()
            verify(Records.store("groups", F.groupRecord({"name": "Team"})), Records.error)
            tryCompare(storedGroup, "valid", true)
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function openEdit() {
            const popup = createTemporaryObject(editComponent, host)
            popup.open()
            tryCompare(popup, "opened", true)
            return popup
        }

        function test_editName_data() {
            return [
                {"tag": "spaces", "typed": "   ", "sent": null},
                {"tag": "tab and line feed", "typed": "\t\n", "sent": null},
                {"tag": "no-break space", "typed": "\u00a0\u2003", "sent": null},
                {"tag": "padded", "typed": "\u00a0 Crew\t", "sent": "Crew"},
                {"tag": "unchanged", "typed": "Team", "sent": "Team"}
            ]
        }

        function test_editName(data) {
            const popup = openEdit()
            const field = findChild(popup, "nameTextField")
            compare(field.text, "Team")
            verify(field.textField.activeFocus)
            field.textField.text = data.typed
            keyClick(Qt.Key_Return)
            if (data.sent === null) {
                compare(field.errorType, "EmptyString")
                compare(field.text, "")
                verify(popup.opened)
                compare(Journal.count("groups", "updateGroupName"), 0)
                compare(Journal.count("avatarStorage", "saveImage"), 0)
                return
            }
            compare(Journal.last("groups", "updateGroupName").arguments, [F.group, data.sent])
            // The group has no picture: Save removes the (absent) stored one.
            compare(Journal.last("avatarStorage", "saveImage").arguments.slice(0, 2), [F.group, ""])
            tryCompare(popup, "opened", false)
        }

        function test_editPicture() {
            const popup = openEdit()
            popup.avatarCropped("/pictures/new one.png", Qt.point(4, 5), Qt.size(60, 60))
            verify(popup.showDeleteAvatarButton)
            popup.close()
            tryCompare(popup, "opened", false)
            Journal.clear()
            popup.open()
            tryCompare(popup, "opened", true)
            compare(popup.newSource, "")
            verify(!popup.showDeleteAvatarButton)
            popup.avatarCropped("/pictures/new one.png", Qt.point(4, 5), Qt.size(60, 60))
            mouseClick(findChild(popup, "saveButton"))
            const saved = Journal.entries.filter(entry => entry.target === "avatarStorage" && entry.name === "saveImage"
                                                 && entry.arguments[0] === F.group).map(entry => entry.arguments)[0]
            verify(saved)
            compare(saved[1], "/pictures/new one.png")
            compare(saved[2], Qt.point(4, 5))
        }

        function openTransfer() {
            return host.pushPopup("groups/TransferOwnershipPopup.qml", {"peer": groupPeer})
        }

        function storeMembers() {
            verify(Records.store("users", [F.user(2, "Ann $& Co"), F.user(3, "Boris")]), Records.error)
            verify(Records.store("groupMember", [
                                     F.member(1, Messenger.myPkHash(true), {"role": "owner"}),
                                     F.member(2, F.keyHash(2)),
                                     F.member(3, F.keyHash(3))
                                 ]), Records.error)
            // On a linked device the device's own key is a membership of its own too.
            if (!Messenger.compareBase64(Messenger.selfPkHash(true), Messenger.myPkHash(true)))
                verify(Records.store("groupMember", [F.member(4, Messenger.selfPkHash(true))]), Records.error)
        }

        function rows(popup) {
            const list = findChild(popup, "transferMembers")
            const found = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.objectName === "transferMemberRow")
                    found.push(child)
            }
            return found.sort((a, b) => a.y - b.y)
        }

        function test_transfer() {
            Messenger.syncPkHash_ = F.keyHash(91)
            storeMembers()
            const popup = openTransfer()
            tryCompare(popup, "opened", true)
            tryVerify(() => rows(popup).length === 2)
            const continueButton = findChild(popup, "continueButton")
            verify(!continueButton.enabled)
            const ann = rows(popup).find(row => row.userInfo.displayName === "Ann $& Co")
            verify(ann)
            mouseClick(ann)
            verify(ann.isSelected)
            verify(continueButton.enabled)

            const search = findChild(popup, "transferSearch")
            search.forceActiveFocus()
            keyClick(Qt.Key_O)
            keyClick(Qt.Key_R)
            compare(rows(popup).filter(row => row.visible).map(row => row.userInfo.displayName), ["Boris"])
            verify(!ann.visible)
            compare(ann.height, 0)
            search.text = "nobody"
            compare(rows(popup).filter(row => row.visible).length, 0)
            verify(continueButton.enabled)

            mouseClick(continueButton)
            tryCompare(popup, "opened", false)
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], "Transfer owner rights to Ann $& Co ?")
            compare(dialog[2], "Transfer")
            compare(dialog[3], "Cancel")
            verify(!dialog[4])
            compare(Journal.count("groups", "transferOwnership"), 0)
            dialog[5]()
            compare(Journal.last("groups", "transferOwnership").arguments, [F.group, F.keyHash(2)])
        }

        function test_transferHeight() {
            storeMembers()
            const popup = openTransfer()
            tryCompare(popup, "opened", true)
            tryVerify(() => rows(popup).length === 2)
            tryCompare(popup, "height", popup.staticHeight + 2 * 56)
            const many = []
            const users = []
            for (let n = 10; n < 30; ++n) {
                many.push(F.member(n, F.keyHash(n)))
                users.push(F.user(n, "Member " + n))
            }
            verify(Records.store("users", users), Records.error)
            verify(Records.store("groupMember", many), Records.error)
            tryCompare(popup, "height", 498)
        }

        function test_popupHeightRules_data() {
            return [
                {"tag": "short list", "list": 100, "header": 60, "window": 900, "page": 300, "popup": 364},
                {"tag": "long list", "list": 2000, "header": 60, "window": 900, "page": 696, "popup": 760},
                {"tag": "low window", "list": 2000, "header": 60, "window": 500, "page": 296, "popup": 360}
            ]
        }

        function test_popupHeightRules(data) {
            const page = Rules.addMembersListHeight(data.list, data.header, data.window)
            compare(page, data.page)
            compare(Rules.addMembersPopupHeight(page + 48, data.window), data.popup)
            compare(Rules.transferPopupHeight(data.window, 300, data.list), Math.min(data.window, 498, 300 + data.list))
        }

        function test_addPopup() {
            verify(Records.store("contacts", [
                                     {"contactId": 1, "pkHash": F.keyHash(2), "name": "Ann"},
                                     {"contactId": 2, "pkHash": F.keyHash(3), "name": "Boris"}
                                 ]), Records.error)
            verify(Records.store("users", [F.user(2, "Ann"), F.user(3, "Boris")]), Records.error)
            const popup = host.pushPopup("groups/AddGroupMembersPopup.qml", {})
            popup.excludeContacts = [F.keyHash(3)]
            tryCompare(popup, "opened", true)
            const page = findChild(popup, "contactsPicker")
            tryCompare(findChild(page, "contactsList"), "count", 1)
            compare(popup.height, Math.min(page.height + 48 + 16, host.Window.window.height - 140))
            verify(page.height >= 300)
            const selected = []
            popup.contactsSelected.connect(contacts => selected.push([popup.opened, contacts]))
            page.contactsSelected([F.keyHash(2)])
            compare(selected.length, 1)
            compare(selected[0][0], false)
            compare(selected[0][1], [F.keyHash(2)])
        }
    }
}
