import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The call participants panel offers "Add member" as the group page offers its add row: in a
// group call only to a member with the invite right; a one-to-one call always may grow into a
// group.
TestHost {
    id: host

    readonly property string groupUuid: "{0b9d9a4e-1c7f-4a51-9f0e-0a5c2d1e8f73}"

    width: 400
    height: 700

    // The members of the call window the panel reads.
    QtObject {
        id: fakeWindow

        property var peer: ({
                                "peerId": host.groupUuid,
                                "type": PeerData.PeerTypeGroup
                            })
        readonly property bool oneToOne: fakeWindow.peer.type === PeerData.PeerTypeUser
        property var participantsModel: ListModel {
            function hasParticipant(pkHash: string): bool {
                return false
            }
        }
        property var membersModel: ListModel {}
        property var peerUser: ({
                                    "pkHash": "peer-Q=="
                                })
        property var pageLocal: ({
                                     "muteMicrophone": false
                                 })
        property int participantsCount: 0
        property int totalMembersCount: 2
        property bool isCalling: false
    }

    Component {
        id: panelComponent

        CallParticipantsPanel {
            width: host.width
            height: host.height
            callWindow: fakeWindow
        }
    }

    TestCase {
        name: "CallParticipantsPanel"
        when: windowShown

        function init() {
            Rig.reset()
            Records.clear("groupMember")
            Records.clear("users")
            verify(Records.store("users", {"userId": 1, "pkHash": "peer-Q==", "name": "Pat Peer"}),
                   Records.error)
        }

        function test_addMember_data() {
            return [{
                    "tag": "group call, invite right",
                    "type": PeerData.PeerTypeGroup,
                    "permissions": GroupMemberInfo.PermissionInviteMember | GroupMemberInfo.PermissionSendMessage,
                    "shown": true
                }, {
                    "tag": "group call, no invite right",
                    "type": PeerData.PeerTypeGroup,
                    "permissions": GroupMemberInfo.PermissionSendMessage | GroupMemberInfo.PermissionLeaveGroup,
                    "shown": false
                }, {
                    "tag": "group call, membership not loaded",
                    "type": PeerData.PeerTypeGroup,
                    "permissions": -1,
                    "shown": false
                }, {
                    "tag": "one-to-one call",
                    "type": PeerData.PeerTypeUser,
                    "permissions": -1,
                    "shown": true
                }]
        }

        function test_addMember(data) {
            if (data.permissions >= 0)
                verify(Records.store("groupMember", {
                                         "groupMemberId": 1,
                                         "groupUuid": host.groupUuid,
                                         "contactPkHash": Messenger.myPkHash(true),
                                         "permissions": data.permissions,
                                         "role": "member"
                                     }), Records.error)
            fakeWindow.peer = {
                "peerId": data.type === PeerData.PeerTypeGroup ? host.groupUuid : "peer-Q==",
                "type": data.type
            }
            const panel = createTemporaryObject(panelComponent, host)
            verify(panel)
            waitForRendering(panel)
            const add = findChild(panel, "addMemberButton")
            verify(add)
            compare(add.visible, data.shown)
            if (!data.shown)
                return
            mouseClick(add)
            tryVerify(() => findChild(panel, "contactsList") !== null)
        }
    }
}
