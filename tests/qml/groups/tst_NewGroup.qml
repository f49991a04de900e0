import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "GroupFixture.js" as F

// The new group page: the name check, the busy overlay lifted only by the report of its own
// structure (or when the page goes), the avatar path from a file URL, the chat opened on
// success; and the chips of the ticked contacts in ticking order.
TestHost {
    id: host

    width: 900
    height: 800

    Component {
        id: pageComponent

        NewGroupInfoPage {
            anchors.fill: parent
        }
    }

    Component {
        id: structureComponent

        NewGroupStructure {}
    }

    Component {
        id: contactsComponent

        ContactsPage {
            anchors.fill: parent
            mode: ContactsPage.Mode.ModeCreateGroup
        }
    }

    TestCase {
        id: test

        name: "NewGroup"

        property var page: null
        property var structure: null

        when: windowShown

        function init(): void {
            Rig.reset()
            structure = createTemporaryObject(structureComponent, host, {"operationId": 41})
            page = createTemporaryObject(pageComponent, host, {"newGroupStructure": structure})
            waitForRendering(page)
        }

        function field() {
            return findChild(page, "groupNameTextField")
        }

        function test_name_data() {
            return [
                {"tag": "spaces", "typed": "  ", "name": null},
                {"tag": "tab", "typed": "\t", "name": null},
                {"tag": "line feed and no-break space", "typed": "\n\u00a0", "name": null},
                {"tag": "padded", "typed": "\u2003 G \t", "name": "G"}
            ]
        }

        function test_name(data) {
            field().textField.text = data.typed
            field().textField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            if (data.name === null) {
                compare(field().errorType, "EmptyString")
                compare(Journal.count("groups", "createGroup"), 0)
                compare(Journal.count("host", "showBusyOverlay"), 0)
                return
            }
            compare(structure.name, data.name)
            compare(Journal.count("host", "showBusyOverlay"), 1)
            compare(Journal.last("groups", "createGroup").arguments[0], structure)
        }

        function report(operationId, success, uuid) {
            const copy = createTemporaryObject(structureComponent, host, {
                                                   "operationId": operationId,
                                                   "uuid": uuid ?? ""
                                               })
            Messenger.groups.groupCreated(copy, success)
        }

        function test_overlay() {
            field().textField.text = "G"
            mouseClick(findChild(page, "createButton"))
            verify(page.busy)
            report(7, true, "other-group")
            verify(page.busy)
            compare(Journal.count("host", "hideBusyOverlay"), 0)
            compare(Journal.count("host", "openChat"), 0)
            report(41, false)
            verify(!page.busy)
            compare(Journal.count("host", "hideBusyOverlay"), 1)
            compare(Journal.count("host", "openChat"), 0)
            // Created again with the same structure: the success opens the group's chat.
            mouseClick(findChild(page, "createButton"))
            compare(Journal.count("host", "showBusyOverlay"), 2)
            report(41, true, F.group)
            compare(Journal.count("host", "hideBusyOverlay"), 2)
            compare(Journal.last("host", "openChat").arguments.slice(0, 3), [F.group, PeerData.PeerTypeGroup, true])
        }

        // Return pressed again, or Create, while the creation runs makes no second group; once
        // it failed, the next press tries again.
        function test_oneCreationAtATime() {
            field().textField.text = "G"
            field().textField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            mouseClick(findChild(page, "createButton"))
            compare(Journal.count("groups", "createGroup"), 1)
            compare(Journal.count("host", "showBusyOverlay"), 1)
            report(41, false)
            keyClick(Qt.Key_Return)
            compare(Journal.count("groups", "createGroup"), 2)
        }

        function test_overlayGoesWithThePage() {
            field().textField.text = "G"
            mouseClick(findChild(page, "createButton"))
            mouseClick(findChild(page, "createButton"))
            compare(Journal.count("host", "showBusyOverlay"), 1)
            page.destroy()
            tryVerify(() => Journal.count("host", "hideBusyOverlay") === 1)
            report(41, true, F.group)
            compare(Journal.count("host", "openChat"), 0)
        }

        function test_avatarPath() {
            page.avatarCropped("file:///home/user/My pictures/Ünïcode %.png", Qt.point(3, 4), Qt.size(50, 50))
            compare(structure.avatarPath, "/home/user/My pictures/Ünïcode %.png")
            compare(structure.avatarTopLeft, Qt.point(3, 4))
            compare(structure.avatarSize, Qt.size(50, 50))
            verify(String(findChild(page, "groupAvatar").source).startsWith("image://avatar/temporary?"))
            page.avatarCropped("/home/user/second.png", Qt.point(0, 0), Qt.size(9, 9))
            compare(structure.avatarPath, "/home/user/second.png")
            compare(structure.avatarSize, Qt.size(9, 9))
        }

        function test_chips() {
            const contacts = []
            for (let n = 1; n <= 3; ++n)
                contacts.push({"contactId": n, "pkHash": F.keyHash(n), "name": "Person " + n, "lastSeen": 0})
            verify(Records.store("contacts", contacts), Records.error)
            verify(Records.store("users", [1, 2, 3].map(n => ({"userId": n, "pkHash": F.keyHash(n), "name": "Person " + n}))),
                   Records.error)
            const picker = createTemporaryObject(contactsComponent, host)
            waitForRendering(picker)
            tryCompare(findChild(picker, "contactsList"), "count", 3)
            const flow = findChild(picker, "selectedParticipants")
            verify(!flow.visible)
            const chips = () => {
                const found = []
                for (let i = 0; i < flow.children.length; ++i)
                    if (flow.children[i].objectName === "participantChip")
                        found.push(flow.children[i])
                return found.sort((a, b) => a.y - b.y || a.x - b.x)
            }
            // Once the flow has placed them: no two chips at one place.
            const names = () => {
                const placed = chips()
                const places = new Set(placed.map(chip => chip.x + "," + chip.y))
                return places.size === placed.length ? placed.map(chip => chip.name) : null
            }
            const list = flow.listView
            list.setChecked(F.keyHash(3), true)
            list.setChecked(F.keyHash(1), true)
            list.setChecked(F.keyHash(2), true)
            tryCompare(flow, "participantsCount", 3)
            verify(flow.visible)
            const laidOut = expected => tryVerify(() => JSON.stringify(names()) === JSON.stringify(expected),
                                                  3000, JSON.stringify(names()))
            laidOut(["Person 3", "Person 1", "Person 2"])
            // Unticked from its chip, the person's row is unticked too; ticked again, last.
            mouseClick(findChild(chips().find(chip => chip.name === "Person 1"), "chipRemoveButton"))
            laidOut(["Person 3", "Person 2"])
            verify(!list.isIdChecked(F.keyHash(1)))
            list.setChecked(F.keyHash(1), true)
            laidOut(["Person 3", "Person 2", "Person 1"])
            compare(list.getCheckedIndexes(), [F.keyHash(3), F.keyHash(2), F.keyHash(1)])
        }
    }
}
