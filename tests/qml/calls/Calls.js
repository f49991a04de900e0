.pragma library

// Call records of the calls tests, in the field names of the calls table: a call of person n
// (key hash as in the contacts tests) or, with a group uuid, in a group.
function call(id, fields) {
    return Object.assign({
                             "callId": id,
                             "sessionId": "{session-" + id + "}",
                             "groupUuid": "",
                             "contactPkHash": "",
                             "startedAt": 0,
                             "voiceStartedAt": 0,
                             "incoming": false,
                             "duration": 0,
                             "connectedTime": 0,
                             "endTime": 1,
                             "chatName": ""
                         }, fields ?? {})
}

// A row's roles as a CallListModel gives them.
function roles(fields) {
    const record = call(0, fields)
    return {
        "callId": String(record.callId),
        "groupUuid": record.groupUuid,
        "pkHash": record.contactPkHash,
        "startedAt": new Date(record.startedAt),
        "voiceStartedAt": String(record.voiceStartedAt),
        "incoming": record.incoming,
        "duration": String(record.duration)
    }
}

// Stores people as contacts with their profiles: each entry [n, name] or [n, name, contact
// fields]; key hashes as in the contacts tests.
function storePeople(records, fixture, people) {
    records.store("users", people.map(p => fixture.user(p[0], p[1])))
    records.store("contacts", people.map(p => fixture.contact(p[0], p[1], p[2] ?? {})))
}
