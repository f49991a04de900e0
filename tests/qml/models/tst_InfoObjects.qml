import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Each Info object a document creates finds its record in the fake messenger's account
// database and what it needs of the messenger in the fake: the own and the support key hash,
// the relayed events, the profile requests.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string group: "6f1c2e0a-1111-4a2b-9c3d-000000000002"

    Component {
        id: userInfo
        UserInfo {}
    }
    Component {
        id: chatInfo
        ChatInfo {}
    }
    Component {
        id: groupInfo
        GroupInfo {}
    }
    Component {
        id: groupMemberInfo
        GroupMemberInfo {}
    }
    Component {
        id: messageInfo
        MessageInfo {}
    }
    Component {
        id: callInfo
        CallInfo {}
    }
    Component {
        id: friendRequestInfo
        FriendRequestInfo {}
    }
    Component {
        id: attachmentInfo
        AttachmentInfo {}
    }
    Component {
        id: participants
        CallParticipantsModel {}
    }

    TestCase {
        name: "InfoObjects"

        function init() {
            Rig.reset()
        }

        function test_infoReadsTheFakes_data() {
            return [{
                    "tag": "UserInfo",
                    "component": userInfo,
                    "table": "users",
                    "records": [{
                            "userId": 1,
                            "pkHash": ann,
                            "name": "Ann"
                        }],
                    "key": {
                        "pkHash": ann
                    },
                    "expected": {
                        "valid": true,
                        "name": "Ann"
                    }
                }, {
                    "tag": "UserInfo of the support account",
                    "component": userInfo,
                    "table": "",
                    "records": [],
                    "key": {
                        "pkHash": Messenger.supportPkHash
                    },
                    "expected": {
                        "isSupport": true
                    }
                }, {
                    "tag": "ChatInfo",
                    "component": chatInfo,
                    "table": "chats",
                    "records": [{
                            "chatId": 1,
                            "contactPkHash": ann,
                            "name": "Ann",
                            "lmTime": 1000
                        }],
                    "key": {
                        "pkHash": ann
                    },
                    "expected": {
                        "valid": true,
                        "name": "Ann"
                    }
                }, {
                    "tag": "GroupInfo",
                    "component": groupInfo,
                    "table": "groups",
                    "records": [{
                            "groupId": 1,
                            "uuid": group,
                            "name": "Team"
                        }],
                    "key": {
                        "uuid": group
                    },
                    "expected": {
                        "valid": true,
                        "name": "Team"
                    }
                }, {
                    "tag": "GroupMemberInfo",
                    "component": groupMemberInfo,
                    "table": "groupMember",
                    "records": [{
                            "groupMemberId": 1,
                            "groupUuid": group,
                            "contactPkHash": ann
                        }],
                    "key": {
                        "groupUuid": group,
                        "contactPkHash": ann
                    },
                    "expected": {
                        "valid": true
                    }
                }, {
                    "tag": "MessageInfo",
                    "component": messageInfo,
                    "table": "messages",
                    "records": [{
                            "messageId": 5,
                            "remoteMessageId": 1005,
                            "time": 5000,
                            "senderPkHash": ann,
                            "receiverPkHash": own,
                            "text": "hello",
                            "messageType": "text",
                            "status": "sent",
                            "incoming": true
                        }],
                    "key": {
                        "messageId": "5"
                    },
                    "expected": {
                        "valid": true,
                        "text": "hello",
                        "incoming": true
                    }
                }, {
                    "tag": "CallInfo",
                    "component": callInfo,
                    "table": "calls",
                    "records": [{
                            "callId": 3,
                            "sessionId": "session-3",
                            "contactPkHash": ann,
                            "startedAt": 1000,
                            "endTime": 2000
                        }],
                    "key": {
                        "callId": "3"
                    },
                    "expected": {
                        "valid": true,
                        "sessionId": "session-3"
                    }
                }, {
                    "tag": "FriendRequestInfo to the own key",
                    "component": friendRequestInfo,
                    "table": "friend_requests",
                    "records": [{
                            "friendRequestId": 4,
                            "inviterPkHash": ann,
                            "receiverPkHash": own,
                            "status": "pending",
                            "name": "Ann"
                        }],
                    "key": {
                        "pkHash": ann
                    },
                    "expected": {
                        "valid": true,
                        "incoming": true
                    }
                }, {
                    "tag": "AttachmentInfo",
                    "component": attachmentInfo,
                    "table": "attachments",
                    "records": [{
                            "attachmentId": 6,
                            "messageId": 5,
                            "uuid": "attachment-uuid-6",
                            "fileName": "notes.txt",
                            "size": 12
                        }],
                    "key": {
                        "attachmentId": "6"
                    },
                    "expected": {
                        "valid": true,
                        "uuid": "attachment-uuid-6",
                        "fileName": "notes.txt"
                    }
                }]
        }

        function test_infoReadsTheFakes(data) {
            if (data.records.length > 0)
                verify(Records.store(data.table, data.records), Records.error)
            const info = createTemporaryObject(data.component, host, data.key)
            verify(info !== null)
            for (const name in data.expected)
                tryCompare(info, name, data.expected[name])
        }

        // The participants of a call follow the events the messenger relays; who the call's
        // record names is known.
        function test_participantsFollowTheRelayedEvents() {
            verify(Records.store("calls", {
                                     "callId": 9,
                                     "sessionId": "session-9",
                                     "contactPkHash": ann,
                                     "startedAt": 1000
                                 }), Records.error)
            const model = createTemporaryObject(participants, host, {"sessionId": "session-9"})
            compare(model.count, 0)
            Messenger.infoEvents.callParticipantJoined("session-9", 1, ann)
            tryCompare(model, "count", 1)
            Messenger.infoEvents.callParticipantJoined("another-session", 2, own)
            compare(model.count, 1)
            Messenger.infoEvents.callParticipantLeft("session-9", 1)
            tryCompare(model, "count", 0)
        }
    }
}
