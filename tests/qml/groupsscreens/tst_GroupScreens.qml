import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test
import "../groups/Fixture.js" as F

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
            verify(Records.store("groupMember", members), Records.error)
            verify(Records.store("users", users), Records.error)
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
            if (screen.hover) {
                const rows = []
                const list = findChild(host.page, "lvMembers")
                for (let i = 0; i < list.contentItem.children.length; ++i)
                    if (list.contentItem.children[i].objectName === "memberRow")
                        rows.push(list.contentItem.children[i])
                rows.sort((a, b) => a.y - b.y)
                mouseMove(rows[0], rows[0].width / 2, rows[0].height / 2)
                tryCompare(findChild(rows[0], "removeButton"), "opacity", 1)
            }
            waitForRendering(host.page)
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
                                                      "apart": ["memberName", "ownerTag", "removeButton", "groupAvatar",
                                                                "nameLabel", "actionRow", "chatBlock", "membershipBlock",
                                                                "memberSearch"]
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
            const expectations = Object.assign({}, screen.groupExpectations)
            expectations.apart = ["memberName", "ownerTag", "groupAvatar", "nameLabel", "actionRow", "chatBlock",
                                  "membershipBlock", "memberSearch"]
            shoot("memberWithoutRights", expectations)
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
                      "allowTruncated": ["memberName"],
                      "apart": ["transferTitle", "closeButton", "transferDescription", "transferSearch",
                                "transferMembers", "continueButton"]
                  })
        }
    }
}
