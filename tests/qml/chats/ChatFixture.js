.pragma library

// Records of the chat list tests, by table: a contact's chat comes with the contact's public
// profile, its contact record and an accepted friend request, a group's chat with the group and
// the user's own membership, so every Info object a row creates finds its record.

// A key hash of 32 bytes in the standard Base64 alphabet, one per name.
function keyHash(name) {
    return Qt.btoa((name + "-key-hash-of-the-chat-list-tests").substr(0, 32))
}

function groupUuid(n) {
    return "6f1c2e0a-2222-4a2b-9c3d-" + String(100000000000 + n)
}

// An empty set of records: {table: [records]}.
function records() {
    return {
        "users": [],
        "contacts": [],
        "friend_requests": [],
        "groups": [],
        "groupMember": [],
        "chats": [],
        "messages": [],
        "calls": []
    }
}

// A one-to-one chat with name, its last message at time lmTime (ms) with id lmMessageId.
// extra goes into the chat record, contactExtra into the contact record.
function addContactChat(set, id, name, own, lmTime, extra, contactExtra) {
    const pkHash = keyHash(name)
    set.users.push({
                       "userId": id,
                       "pkHash": pkHash,
                       "name": name
                   })
    const contact = {
        "contactId": id,
        "pkHash": pkHash,
        "name": name,
        "color": id % 8
    }
    Object.assign(contact, contactExtra ?? {})
    set.contacts.push(contact)
    set.friend_requests.push({
                                "friendRequestId": id,
                                "inviterPkHash": pkHash,
                                "receiverPkHash": own,
                                "name": name,
                                "status": "accepted"
                            })
    const chat = {
        "chatId": id,
        "contactPkHash": pkHash,
        "name": name,
        "lmTime": lmTime,
        "lmMessageId": 0
    }
    Object.assign(chat, extra ?? {})
    set.chats.push(chat)
    return pkHash
}

// A group chat the user is a member of, with role and permissions (GroupMemberInfo values).
function addGroupChat(set, id, name, own, lmTime, extra, memberExtra) {
    const uuid = groupUuid(id)
    set.groups.push({
                        "groupId": id,
                        "uuid": uuid,
                        "name": name
                    })
    const member = {
        "groupMemberId": id,
        "groupUuid": uuid,
        "contactPkHash": own,
        "role": "member",
        "permissions": 0
    }
    Object.assign(member, memberExtra ?? {})
    set.groupMember.push(member)
    const chat = {
        "chatId": id,
        "contactPkHash": uuid,
        "groupUuid": uuid,
        "name": name,
        "lmTime": lmTime,
        "lmMessageId": 0
    }
    Object.assign(chat, extra ?? {})
    set.chats.push(chat)
    return uuid
}

// The favourites chat (the chat with the user's own key hash).
function addFavorites(set, id, own, extra) {
    const chat = {
        "chatId": id,
        "contactPkHash": own,
        "name": "",
        "favorites": true,
        "lmTime": 0,
        "lmMessageId": 0
    }
    Object.assign(chat, extra ?? {})
    set.chats.push(chat)
}

function message(id, from, to, type, text, time, extra) {
    const record = {
        "messageId": id,
        "remoteMessageId": 1000 + id,
        "senderPkHash": from,
        "receiverPkHash": to,
        "time": time,
        "text": text,
        "messageType": type,
        "status": "sent",
        "editTime": -1,
        "expiration": -1
    }
    Object.assign(record, extra ?? {})
    return record
}

// Writes every table of set through Records; the first failure's reason, or "".
function store(records, set) {
    for (const table of ["users", "contacts", "friend_requests", "groups", "groupMember",
                         "messages", "calls", "chats"]) {
        if (set[table].length > 0 && !records.store(table, set[table]))
            return table + ": " + records.error
    }
    return ""
}
