import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test
import "../groups/GroupFixture.js" as F

// The group screens as a user meets them: the group page of its owner (a member row hovered),
// of a member and of a member without rights, the new group page and the ownership transfer
// popup; both themes and Arabic. Owner tags and hover buttons never overlap the names.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property var names: host.arabic
                                 ? ["آنا الحسن", "بوريس بكر", "فيرا جابر", "غريغوري داود سالم الطويل جدًا جدًا جدًا جدًا", "داريا"]
                                 : ["Anna Andersen", "Boris Brightwater-Okonkwo", "Vera Castellanos",
                                    "Gregory Duval-Ekström with a very long double-barrelled name", "Daria"]
    property var page: null

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: groupPageComponent

        GroupPage {
            peer: Peer {
                peerId: F.group
                type: PeerData.PeerTypeGroup
            }
        }
    }

    Component {
        id: structureComponent

        NewGroupStructure {}
    }

    Row {
        anchors.fill: parent

        Item {
            id: leftColumn

            width: 375
            height: parent.height
        }
        RightPaneStackView {
            id: rightPane

            objectName: "rightPane"
            width: parent.width - leftColumn.width
            height: parent.height
        }
    }

    ScreenTest {
        id: screen

        name: "GroupScreens"

        property int permissions: 0
        property string role: "member"
        property bool hover: false
        property string shown: "group"

        function fill(): void {
            Records.clear("groups")
            Records.clear("groupMember")
            Records.clear("users")
            Records.clear("chats")
            verify(Records.store("groups", F.groupRecord({"name": host.arabic ? "فريق التصميم" : "Design team"})), Records.error)
            verify(Records.store("chats", {"chatId": 1, "contactPkHash": F.group, "groupUuid": F.group,
                                     "name": "Design team", "muted": true}), Records.error)
            const members = [F.member(1, Messenger.myPkHash(true), {"permissions": screen.permissions, "role": screen.role})]
            const users = [{"userId": 1, "pkHash": Messenger.myPkHash(true), "name": host.arabic ? "أنا" : "Me Myself"}]
            for (let n = 0; n < host.names.length; ++n) {
                members.push(F.member(n + 2, F.keyHash(n + 2), {
                                          "role": screen.role !== "owner" && n === 0 ? "owner" : "member",
                                          "isFriend": n < 3,
                                          "lastSeen": Date.now() - n * 3600000
                                      }))
                users.push(F.user(n + 2, host.names[n]))
            }
            verify(Records.store("users", users), Records.error)
            verify(Records.store("groupMember", members), Records.error)
        }

        function prepare(language: string, theme: string): void {
            while (host.popups.length > 0)
                host.popPopup()
            rightPane.clear()
            wait(0)
            screen.fill()
            rightPane.push("qrc:/dwel/vorlane/PlaceholderPage.qml", {}, QQC.StackView.Immediate)
            if (screen.shown === "new") {
                const structure = structureComponent.createObject(rightPane)
                host.page = rightPane.push("qrc:/dwel/vorlane/NewGroupInfoPage.qml",
                                           {"newGroupStructure": structure}, QQC.StackView.Immediate)
                const field = findChild(host.page, "groupNameTextField")
                field.textField.text = "  "
                field.validate()
            } else {
                host.page = rightPane.push(groupPageComponent, {}, QQC.StackView.Immediate)
                tryVerify(() => findChild(host.page, "lvMembers").count === host.names.length, 3000)
            }
            waitForRendering(host.page)
            wait(350)
            if (screen.shown === "transfer") {
                host.pushPopup("groups/TransferOwnershipPopup.qml", {"peer": host.page.peer})
                wait(300)
            }
            if (screen.shown === "group") {
                // Scrolled so that the member rows show; the header column goes along.
                const list = findChild(host.page, "lvMembers")
                list.contentY = list.contentY + 420
                waitForRendering(host.page)
                if (screen.hover) {
                    const row = screen.rows()[0]
                    mouseMove(row, row.width / 2, row.height / 2)
                    tryVerify(() => row.hovered, 3000)
                    wait(300)
                }
                screen.checkTrailing()
            }
            waitForRendering(host.page)
        }

        function rows(): var {
            const found = []
            const list = findChild(host.page, "lvMembers")
            for (let i = 0; i < list.contentItem.children.length; ++i)
                if (list.contentItem.children[i].objectName === "memberRow")
                    found.push(list.contentItem.children[i])
            return found.sort((a, b) => a.y - b.y)
        }

        // In every row the owner tag and the remove button lie clear of the name, at its
        // trailing side.
        function checkTrailing(): void {
            const mirrored = host.arabic
            for (const row of screen.rows().concat([findChild(host.page, "ownMemberRow")])) {
                const name = findChild(row, "memberName")
                const nameBox = name.mapToItem(null, 0, 0, name.width, name.height)
                for (const other of [findChild(row, "ownerTag"), findChild(row, "removeButton")]) {
                    if (!other.visible || other.opacity === 0)
                        continue
                    const box = other.mapToItem(null, 0, 0, other.width, other.height)
                    const clear = mirrored ? box.x + box.width <= nameBox.x + 0.5
                                           : nameBox.x + nameBox.width <= box.x + 0.5
                    verify(clear, other.objectName + " overlaps the name in " + row.userRecord.displayName)
                }
            }
        }

        function init() {
            Rig.reset()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            rightPane.clear()
            screen.hover = false
            screen.shown = "group"
        }

        readonly property var groupExpectations: ({
                                                      "allowTruncated": ["memberName"],
                                                      "apart": ["actionRow", "chatBlock", "membershipBlock", "memberSearch",
                                                                "addMemberButton"]
                                                  })

        function test_owner() {
            screen.permissions = F.removeMember | F.inviteMember | F.changeInfo | F.clearForAll
            screen.role = "owner"
            screen.hover = true
            shoot("owner", screen.groupExpectations)
        }

        function test_member() {
            screen.permissions = F.inviteMember | F.leaveGroup | F.changeInfo
            screen.role = "member"
            shoot("member", screen.groupExpectations)
        }

        function test_memberWithoutRights() {
            screen.permissions = 0
            screen.role = "member"
            screen.hover = true
            shoot("memberWithoutRights", {
                      "allowTruncated": ["memberName"],
                      "apart": ["actionRow", "chatBlock", "membershipBlock", "memberSearch"]
                  })
        }

        function test_newGroup() {
            screen.shown = "new"
            shoot("newGroup", {
                      "apart": ["groupAvatar", "groupNameTextField", "createButton"]
                  })
        }

        function test_transfer() {
            screen.permissions = F.removeMember | F.inviteMember
            screen.role = "owner"
            screen.shown = "transfer"
            shoot("transfer", {
                      "allowTruncated": ["memberName", "nameLabel"],
                      "apart": ["transferTitle", "closeButton", "transferDescription", "transferSearch",
                                "transferMembers", "continueButton"]
                  })
        }
    }
}
