.pragma library

// Records of the contacts tests: key hashes made from a number (URL-safe Base64 of 32 bytes, as
// stored), and contacts, profiles and friend requests in the field names of their tables.

function keyHash(n) {
    // The number first: the avatar colour comes from the hash's first characters.
    const text = (String(n).padStart(4, "0") + "-contact-").padEnd(32, "x")
    return Qt.btoa(text).replace(/\+/g, "-").replace(/\//g, "_")
}

function contact(n, name, fields) {
    return Object.assign({
                             "contactId": n,
                             "pkHash": keyHash(n),
                             "name": name,
                             "lastSeen": 0
                         }, fields ?? {})
}

function user(n, name, fields) {
    return Object.assign({
                             "userId": n,
                             "pkHash": keyHash(n),
                             "name": name
                         }, fields ?? {})
}

// A request between the user (own) and person n; incoming when n sent it.
function request(n, own, incoming, status, fields) {
    return Object.assign({
                             "friendRequestId": 1000 + n,
                             "inviterPkHash": incoming ? keyHash(n) : own,
                             "receiverPkHash": incoming ? own : keyHash(n),
                             "name": "",
                             "status": status,
                             "timeUpdated": 1000 + n,
                             "isNew": false,
                             "inviteMessage": "",
                             "temporarilyHidden": false
                         }, fields ?? {})
}
