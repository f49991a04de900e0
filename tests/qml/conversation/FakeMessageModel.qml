import QtQuick
import vorlane.test

// Stands in for the message list model: rows with the model's roles (row 0 the newest), the
// first unread position a test sets, and the model's calls, journalled under "model".
ListModel {
    id: model

    property string firstUnreadMessageId: ""
    property int firstUnreadMessageIndex: -2
    property bool autoScroll: true
    property real scrollPosition: 0
    // The autoScroll value at each requestGetMessage call.
    property var autoScrollAtRequests: []

    // A row with every role; fields override the defaults. Ids grow with the age going down:
    // message n is the n-th oldest.
    function row(fields: var): var {
        const record = {
            "messageId": "1",
            "remoteMessageId": "",
            "replyMessageId": "",
            "senderPkHash": "",
            "receiverPkHash": "",
            "groupUuid": "",
            "time": new Date(0),
            "edited": false,
            "status": "read",
            "text": "",
            "incoming": true,
            "messageType": "text",
            "attachmentId": "",
            "showAvatar": true,
            "expiration": new Date(NaN),
            "systemType": "",
            "dateSection": "",
            "forwardMessageId": "0",
            "forwardOriginalMessageId": "",
            "forwardMessageFingerprint": "",
            "forwardMessageOriginalFingerprint": "",
            "forwardMessageOriginalChatUuid": "",
            "messageDate": ""
        }
        for (const key in fields)
            record[key] = fields[key]
        return record
    }

    // count messages with ids count (newest, row 0) down to 1; make(n) gives the fields of one.
    function fill(count: int, make: var): void {
        model.clear()
        for (let n = count; n >= 1; --n)
            model.append(model.row(make ? make(n) : {
                                                      "messageId": String(n),
                                                      "text": "message " + n
                                                  }))
    }

    function rowOf(messageId: string): int {
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i).messageId === messageId)
                return i
        }
        return -1
    }

    function requestGetMessage(messageId: string): int {
        Journal.record("model", "requestGetMessage", [messageId])
        model.autoScrollAtRequests = model.autoScrollAtRequests.concat([model.autoScroll])
        return model.rowOf(messageId)
    }
    function resetToBeginning(): void {
        Journal.record("model", "resetToBeginning", [])
    }
    function resetToEnd(): void {
        Journal.record("model", "resetToEnd", [])
    }
}
