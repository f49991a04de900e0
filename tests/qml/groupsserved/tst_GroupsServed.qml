import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// One group of three accounts against the stand-in server: the own account (A) creates it with
// B and C through the contact picker and the new group page, renames it and changes its picture
// in the edit popup, removes C from its member row, is told as the owner to hand the group over
// before leaving, hands the ownership to B through the page's transfer row and popup and leaves;
// each step is checked in A's stored records and in those of the others.
TestHost {
    id: host

    width: 900
    // The whole group page, the owner's transfer row included, without scrolling.
    height: 1300

    Component {
        id: pickerComponent

        ContactsPage {
            width: 420
            height: host.height
            mode: ContactsPage.Mode.ModeCreateGroup
        }
    }

    Component {
        id: newGroupComponent

        NewGroupInfoPage {
            width: 420
            height: host.height
        }
    }

    Component {
        id: groupPageComponent

        GroupPage {
            x: 420
            width: 480
            height: host.height
        }
    }

    Component {
        id: memberInfoComponent

        GroupMemberInfo {}
    }

    Component {
        id: peerComponent

        Peer {
            type: PeerData.PeerTypeGroup
        }
    }

    TestCase {
        id: testCase

        readonly property int serverTimeout: 30000
        readonly property string picture: Format.urlToPathLocal(Qt.resolvedUrl("../home/fixtures/picture-4000x3000.png"))

        name: "GroupsServed"
        when: windowShown

        function contactStored(pkHash) {
            return Records.query("SELECT pkHash FROM contacts").some(row => Messenger.compareBase64(row.pkHash, pkHash))
        }
        function befriend(name) {
            const peer = Served.startPeer(name)
            verify(peer !== "", "the peer started")
            Served.peerSendsFriendRequest(peer, "Hello from " + name)
            tryVerify(() => Records.query("SELECT inviterPkHash, status FROM friend_requests").some(
                          row => Messenger.compareBase64(row.inviterPkHash, peer) && row.status === "pending"),
                      serverTimeout, "the request of " + name + " arrived")
            Messenger.contacts.replyToFriendRequest(peer, "accept")
            tryVerify(() => contactStored(peer), serverTimeout, name + " became a contact")
            return peer
        }
        // A's memberships of the group: key hash to role (the role read through a
        // GroupMemberInfo, as the pages read it).
        function roles(uuid) {
            const found = {}
            for (const row of Records.query("SELECT groupUuid, contactPkHash FROM groupMember")) {
                if (row.groupUuid !== uuid)
                    continue
                const info = createTemporaryObject(memberInfoComponent, host, {
                                                       "groupUuid": uuid,
                                                       "contactPkHash": row.contactPkHash
                                                   })
                found[row.contactPkHash] = info.valid ? info.role : "?"
            }
            return found
        }
        function roleOf(map, pkHash) {
            for (const key in map)
                if (Messenger.compareBase64(key, pkHash))
                    return map[key]
            return ""
        }
        function peerRoles(peer, uuid) {
            const group = Served.peerGroup(peer, uuid)
            return group.members ?? {}
        }
        function storedGroup(uuid) {
            return Records.query("SELECT uuid, name FROM groups").find(row => row.uuid === uuid)
        }
        function memberRow(page, pkHash) {
            const list = findChild(page, "lvMembers")
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.objectName === "memberRow" && Messenger.compareBase64(child.pkHash, pkHash))
                    return child
            }
            return null
        }

        function test_groupOfThree() {
            const own = Served.ownPkHash
            const b = befriend("Boris")
            const c = befriend("Clara")

            // Created through the picker and the new group page.
            const picker = createTemporaryObject(pickerComponent, host)
            tryCompare(findChild(picker, "contactsList"), "count", 2, serverTimeout)
            const list = findChild(picker, "contactsList")
            tryVerify(() => list.count === 2)
            list.setChecked(b, true)
            list.setChecked(c, true)
            compare(picker.selectedCount, 2)
            mouseClick(findChild(picker, "nextButton"))
            const pushed = Journal.last("host", "changeView").arguments
            compare(pushed[0], "NewGroupInfoPage.qml")
            const structure = pushed[1].newGroupStructure
            compare(structure.participants.length, 2)
            const creation = createTemporaryObject(newGroupComponent, host, {"newGroupStructure": structure})
            findChild(creation, "groupNameTextField").textField.text = "G"
            mouseClick(findChild(creation, "createButton"))
            tryVerify(() => Journal.count("host", "openChat") === 1, serverTimeout, "the group was created")
            compare(Journal.count("host", "hideBusyOverlay"), 1)
            const uuid = Journal.last("host", "openChat").arguments[0]
            verify(/^\{?[0-9a-f-]{36}\}?$/i.test(uuid), uuid)
            compare(storedGroup(uuid).name, "G")
            tryVerify(() => Object.keys(roles(uuid)).length === 3, serverTimeout, "A's members")
            for (const member of [own, b, c])
                verify(roleOf(roles(uuid), member) !== "", "A stores " + member)
            for (const peer of [b, c])
                tryVerify(() => Object.keys(peerRoles(peer, uuid)).length === 3, serverTimeout,
                          "the group reached " + peer)

            // Renamed, with a new picture.
            const page = createTemporaryObject(groupPageComponent, host, {
                                                   "peer": peerComponent.createObject(host, {"peerId": uuid})
                                               })
            tryVerify(() => page.showEditButton, serverTimeout)
            page.edit()
            const edit = findChild(host.Window.window.contentItem, "groupEditPopup")
            tryCompare(edit, "opened", true)
            edit.avatarCropped(picture, Qt.point(0, 0), Qt.size(3000, 3000))
            findChild(edit, "nameTextField").textField.text = " G2 "
            mouseClick(findChild(edit, "saveButton"))
            tryVerify(() => storedGroup(uuid).name === "G2", serverTimeout, "renamed at A")
            verify(Messenger.avatarStorage.getImagePath(uuid) !== "")
            for (const peer of [b, c])
                tryVerify(() => Served.peerGroup(peer, uuid).name === "G2", serverTimeout, "renamed at " + peer)

            // C removed from its row.
            tryVerify(() => memberRow(page, c) !== null, serverTimeout)
            const row = memberRow(page, c)
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(findChild(row, "removeButton"), "opacity", 1)
            mouseClick(findChild(row, "removeButton"))
            Journal.last("host", "showConfirmationDialog").arguments[4]()
            tryVerify(() => roleOf(roles(uuid), c) === "", serverTimeout, "C's row gone at A")
            tryVerify(() => roleOf(peerRoles(b, uuid), c) === "", serverTimeout, "C's row gone at B")
            tryVerify(() => memberRow(page, c) === null)

            // The owner, as the server made A: marked in its own row, offered the transfer, and
            // told to hand the group over before leaving, with nothing sent.
            verify(findChild(findChild(page, "ownMemberRow"), "ownerTag").visible)
            tryVerify(() => findChild(page, "transferOwnershipButton").visible, serverTimeout)
            const beforeLeave = Served.lastSeq()
            mouseClick(findChild(page, "leaveButton"))
            const ownerDialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(ownerDialog[0], "You are the owner of the group")
            compare(ownerDialog[3], "", "only OK")
            compare(Served.requests("/api/invite", "DELETE", beforeLeave).length, 0)

            // Ownership handed to B from the page's row.
            mouseClick(findChild(page, "transferOwnershipButton"))
            compare(Journal.last("host", "pushPopup").arguments[0], "groups/TransferOwnershipPopup.qml")
            const transfer = host.popups[host.popups.length - 1]
            tryCompare(transfer, "opened", true)
            let choice = null
            tryVerify(() => {
                          const members = findChild(transfer, "transferMembers")
                          for (let i = 0; i < members.contentItem.children.length; ++i) {
                              const child = members.contentItem.children[i]
                              if (child.objectName === "transferMemberRow" && Messenger.compareBase64(child.pkHash, b))
                                  choice = child
                          }
                          return choice !== null
                      }, serverTimeout)
            mouseClick(choice)
            mouseClick(findChild(transfer, "continueButton"))
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            tryVerify(() => roleOf(roles(uuid), b) === "owner", serverTimeout, "B owns it at A")
            tryVerify(() => roleOf(peerRoles(b, uuid), b) === "owner", serverTimeout, "B owns it at B")
            host.popPopup()
            tryVerify(() => !findChild(page, "transferOwnershipButton").visible, serverTimeout,
                      "A is an owner no more")

            // A leaves.
            mouseClick(findChild(page, "leaveButton"))
            const leave = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(leave[0], "Leave group?")
            leave[5]()
            tryVerify(() => storedGroup(uuid) === undefined, serverTimeout, "A's group is gone")
            tryVerify(() => roleOf(peerRoles(b, uuid), own) === "", serverTimeout, "B's list lacks A")
            verify(Object.keys(peerRoles(b, uuid)).length === 1)
        }
    }
}
