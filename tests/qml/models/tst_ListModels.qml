import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Each list model a document creates reads the fake messenger's account database and asks the
// fake for what it needs of the messenger (the own key hash decides the group members and the
// incoming requests shown, the hidden chats the calls and search hits left out).
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    // The own key hash in the standard Base64 alphabet, as the own contact row gives it.
    readonly property string ownStandard: own.replace(/-/g, "+").replace(/_/g, "/")
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string lee: "bGVlLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string group: "6f1c2e0a-1111-4a2b-9c3d-000000000001"
    // Lee's chat, hidden.
    readonly property var hiddenLee: ({
            "table": "chats",
            "records": [{
                    "chatId": 2,
                    "contactPkHash": lee,
                    "name": "Lee",
                    "lmTime": 4000,
                    "hidden": true
                }]
        })

    function message(id, type, text) {
        return {
            "messageId": id,
            "remoteMessageId": 1000 + id,
            "time": 1000 * id,
            "senderPkHash": ann,
            "receiverPkHash": own,
            "text": text,
            "messageType": type,
            "status": "sent",
            "editTime": -1,
            "expiration": -1
        }
    }

    function leeMessage(id, text) {
        const record = message(id, "text", text)
        record.senderPkHash = lee
        return record
    }

    Peer {
        id: annPeer
        peerId: host.ann
        type: PeerData.PeerTypeUser
    }
    Peer {
        id: groupPeer
        peerId: host.group
        type: PeerData.PeerTypeGroup
    }

    Component {
        id: chats
        ChatListModel {
            persistor: Messenger.db.chats
        }
    }
    Component {
        id: contacts
        ContactListModel {
            persistor: Messenger.db.contacts
        }
    }
    Component {
        id: contactsWithOwn
        ContactListModel {
            persistor: Messenger.db.contacts
            showMyContact: true
        }
    }
    Component {
        id: members
        GroupMemberListModel {
            persistor: Messenger.db.groupMembers
            peer: groupPeer
        }
    }
    Component {
        id: calls
        CallListModel {
            persistor: Messenger.db.calls
        }
    }
    Component {
        id: incomingRequests
        FriendRequestListModel {
            persistor: Messenger.db.friendRequests
            status: "incoming"
        }
    }
    Component {
        id: messages
        MessageListModel {
            persistor: Messenger.db.messages
            peer: annPeer
        }
    }
    Component {
        id: search
        MessageSearchListModel {
            persistor: Messenger.db.messages
            peer: annPeer
            textFilter: "lantern"
        }
    }
    Component {
        id: media
        MediaMessageListModel {
            persistor: Messenger.db.messages
            peer: annPeer
            messageTypes: ["image"]
        }
    }
    Component {
        id: globalSearch
        GlobalMessageSearchListModel {
            persistor: Messenger.db.messages
            textFilter: "lantern"
        }
    }

    TestCase {
        name: "ListModels"

        function init() {
            Rig.reset()
        }

        function test_modelReadsTheFakes_data() {
            return [{
                    "tag": "ChatListModel",
                    "component": chats,
                    "table": "chats",
                    "records": [{
                            "chatId": 1,
                            "contactPkHash": ann,
                            "name": "Ann",
                            "lmTime": 1000
                        }],
                    "role": "name",
                    "values": ["Ann"]
                }, {
                    "tag": "ContactListModel",
                    "component": contacts,
                    "table": "contacts",
                    "records": [{
                            "contactId": 1,
                            "pkHash": ann,
                            "name": "Ann"
                        }],
                    "role": "name",
                    "values": ["Ann"]
                }, {
                    "tag": "ContactListModel with the own row",
                    "component": contactsWithOwn,
                    "table": "contacts",
                    "records": [{
                            "contactId": 1,
                            "pkHash": ann,
                            "name": "Ann"
                        }],
                    "role": "pkHash",
                    "values": [ownStandard, ann]
                }, {
                    "tag": "GroupMemberListModel without the own key",
                    "component": members,
                    "table": "groupMember",
                    "records": [{
                            "groupMemberId": 1,
                            "groupUuid": group,
                            "contactPkHash": own
                        }, {
                            "groupMemberId": 2,
                            "groupUuid": group,
                            "contactPkHash": lee
                        }],
                    "role": "pkHash",
                    "values": [lee]
                }, {
                    "tag": "CallListModel",
                    "component": calls,
                    "table": "calls",
                    "records": [{
                            "callId": 1,
                            "sessionId": "session-1",
                            "contactPkHash": ann,
                            "startedAt": 1000,
                            "endTime": 2000
                        }],
                    "role": "pkHash",
                    "values": [ann]
                }, {
                    "tag": "CallListModel without a hidden chat's calls",
                    "component": calls,
                    "table": "calls",
                    "records": [{
                            "callId": 1,
                            "sessionId": "session-1",
                            "contactPkHash": ann,
                            "startedAt": 1000,
                            "endTime": 2000
                        }, {
                            "callId": 2,
                            "sessionId": "session-2",
                            "contactPkHash": lee,
                            "startedAt": 3000,
                            "endTime": 4000
                        }],
                    "more": [hiddenLee],
                    "role": "pkHash",
                    "values": [ann]
                }, {
                    "tag": "FriendRequestListModel to the own key",
                    "component": incomingRequests,
                    "table": "friend_requests",
                    "records": [{
                            "friendRequestId": 1,
                            "inviterPkHash": ann,
                            "receiverPkHash": own,
                            "status": "pending",
                            "name": "Ann"
                        }, {
                            "friendRequestId": 2,
                            "inviterPkHash": own,
                            "receiverPkHash": lee,
                            "status": "pending",
                            "name": "Lee"
                        }],
                    "role": "name",
                    "values": ["Ann"]
                }, {
                    "tag": "MessageListModel",
                    "component": messages,
                    "table": "messages",
                    "records": [message(1, "text", "hello")],
                    "role": "text",
                    "values": ["hello"]
                }, {
                    "tag": "MessageSearchListModel",
                    "component": search,
                    "table": "messages",
                    "records": [message(1, "text", "a lantern"), message(2, "text", "no match")],
                    "role": "text",
                    "values": ["a lantern"]
                }, {
                    "tag": "MediaMessageListModel",
                    "component": media,
                    "table": "messages",
                    "records": [message(1, "text", "words"), message(2, "image", "")],
                    "role": "messageType",
                    "values": ["image"]
                }, {
                    "tag": "GlobalMessageSearchListModel",
                    "component": globalSearch,
                    "table": "messages",
                    "records": [message(1, "text", "lantern light"), message(2, "text", "dark")],
                    "role": "text",
                    "values": ["lantern light"]
                }, {
                    "tag": "GlobalMessageSearchListModel without a hidden chat's messages",
                    "component": globalSearch,
                    "table": "messages",
                    "records": [message(1, "text", "lantern light"), leeMessage(2, "lantern dark")],
                    "more": [hiddenLee],
                    "role": "text",
                    "values": ["lantern light"]
                }]
        }

        // A model declared with its persistor runs its first query while the document is still
        // being built: it has found the messenger by then (the own key hash, the hidden chats),
        // and shows what the same model set up in C++ shows.
        function test_modelReadsTheFakes(data) {
            verify(Records.store(data.table, data.records), Records.error)
            for (const more of data.more ?? [])
                verify(Records.store(more.table, more.records), Records.error)
            const model = createTemporaryObject(data.component, host)
            verify(model !== null)
            compare(model.rowCount, data.values.length)
            for (let row = 0; row < data.values.length; ++row)
                compare(Rig.modelData(model, row, data.role), data.values[row])
            const twin = Rig.cppTwin(model)
            verify(twin !== null)
            compare(Rig.rowDifference(model, twin), "")
        }

        // The own contact row's key hash is text, as every other row's.
        function test_ownContactRowKeyIsText() {
            const model = createTemporaryObject(contactsWithOwn, host)
            compare(model.rowCount, 1)
            const key = Rig.modelData(model, 0, "pkHash")
            compare(typeof key, "string")
            verify(Messenger.compareBase64(key, host.own))
        }

        // A row stored while the model is shown arrives in it.
        function test_modelFollowsWrites() {
            const model = createTemporaryObject(chats, host)
            compare(model.rowCount, 0)
            verify(Records.store("chats", {
                                     "chatId": 7,
                                     "contactPkHash": lee,
                                     "name": "Lee",
                                     "lmTime": 5000
                                 }), Records.error)
            tryCompare(model, "rowCount", 1)
            compare(Rig.modelData(model, 0, "name"), "Lee")
        }
    }
}
