.pragma library

// Records of the group tests: a group, its members and their profiles in the field names of
// their tables. Key hashes are URL-safe Base64 of 32 bytes made from a number, as stored.

const group = "5f0c3a52-8d2e-4c2b-9a61-2f3b4c5d6e7f"

const removeMember = 1
const inviteMember = 2
const changeInfo = 4
const leaveGroup = 16
const deleteGroup = 32
const clearForAll = 256

function keyHash(n) {
    const text = (String(n).padStart(4, "0") + "-member-").padEnd(32, "y")
    return Qt.btoa(text).replace(/\+/g, "-").replace(/\//g, "_")
}

function groupRecord(fields) {
    return Object.assign({
                             "groupId": 1,
                             "uuid": group,
                             "name": "Team"
                         }, fields ?? {})
}

// The membership of pkHash; n numbers the record.
function member(n, pkHash, fields) {
    return Object.assign({
                             "groupMemberId": n,
                             "groupUuid": group,
                             "contactPkHash": pkHash,
                             "isFriend": true,
                             "lastSeen": 0,
                             "permissions": 0,
                             "role": "member"
                         }, fields ?? {})
}

function user(n, name) {
    return {
        "userId": n,
        "pkHash": keyHash(n),
        "name": name
    }
}
