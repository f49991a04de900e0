import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The main window's call functions: the microphone check before every call, the friend check
// of a one-to-one call, a group call joining its session; a desktop notification's chat
// opening through the chat's PIN, and a friend request's opening the requester's profile; the
// server's refusal of a group change shown in the error dialog.
TestCase {
    id: testCase

    property var window: null

    name: "MainCalls"

    function init() {
        Rig.reset()
        Messenger.sync.status = SyncManager.Completed
        App.permissions.granted = true
    }

    function cleanup() {
        App.permissions.granted = true
        if (testCase.window) {
            testCase.window.destroy()
            testCase.window = null
        }
    }

    function createWindow(): var {
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        testCase.window = component.createObject(null)
        tryVerify(() => testCase.window.visible)
        waitForRendering(testCase.window.contentItem)
        return testCase.window
    }

    function topPopup(): string {
        const popups = testCase.window.popups
        return popups.length > 0 ? String(popups[popups.length - 1]) : ""
    }

    function test_makeCall_data() {
        return [{
                "tag": "accepted contact",
                "friend": true,
                "group": false,
                "granted": true,
                "call": "makeDirectCall",
                "popup": ""
            }, {
                "tag": "not a contact",
                "friend": false,
                "group": false,
                "granted": true,
                "call": "",
                "popup": "FriendWarningPopup"
            }, {
                "tag": "microphone refused",
                "friend": true,
                "group": false,
                "granted": false,
                "call": "",
                "popup": "PermissionRequestPopup"
            }, {
                "tag": "group call into a session",
                "friend": true,
                "group": true,
                "granted": true,
                "call": "makeGroupCall",
                "popup": ""
            }]
    }

    function test_makeCall(data) {
        const window = createWindow()
        App.permissions.granted = data.granted
        // Two checks in a row: only the latest check's callbacks answer.
        window.makeCall("peer-hash", data.friend, data.group, data.group ? "session-1" : "")
        window.makeCall("peer-hash", data.friend, data.group, data.group ? "session-1" : "")
        const calls = ["makeDirectCall", "makeGroupCall"].map(name => Journal.count("calls", name))
        compare(calls, [data.call === "makeDirectCall" ? 2 : 0, data.call === "makeGroupCall" ? 2 : 0])
        if (data.call === "makeGroupCall")
            compare(Journal.last("calls", "makeGroupCall").arguments, ["peer-hash", "session-1"])
        if (data.popup === "")
            compare(window.popups.length, 0)
        else
            verify(topPopup().startsWith(data.popup), topPopup())
    }

    function test_notificationActionsPassThePinGate_data() {
        return [{
                "tag": "no pin",
                "pin": "",
                "opened": 1,
                "pinAsked": 0
            }, {
                "tag": "pin",
                "pin": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                "opened": 0,
                "pinAsked": 1
            }]
    }

    function test_notificationActionsPassThePinGate(data) {
        verify(Records.store("users", {
                                 "userId": 7,
                                 "pkHash": "pin-peer",
                                 "name": "Pin Peer"
                             }), Records.error)
        verify(Records.store("contacts", {
                                 "contactId": 7,
                                 "pkHash": "pin-peer",
                                 "name": "Pin Peer",
                                 "pinPass": data.pin
                             }), Records.error)
        const window = createWindow()
        const before = window.popups.length
        Messenger.notifications.openChatByHash("pin-peer")
        verify(window.forceActive)
        const page = findChild(window.contentItem, "rightPane").currentItem
        compare(page instanceof ChatPage ? 1 : 0, data.opened)
        compare(window.popups.length - before, data.pinAsked)
    }

    // Twice: the second profile goes over the first, which keeps its own user.
    function test_friendRequestNotificationOpensTheProfile() {
        for (const [id, pkHash] of [[8, "chat-Q=="], [9, "chat-w=="]])
            verify(Records.store("users", {
                                     "userId": id,
                                     "pkHash": pkHash,
                                     "name": "Peer " + id
                                 }), Records.error)
        const window = createWindow()
        const pane = findChild(window.contentItem, "rightPane")
        Messenger.notifications.openProfile("chat-Q==")
        verify(window.forceActive)
        tryCompare(pane, "busy", false)
        const first = pane.currentItem
        compare(first.objectName, "contactPage")
        compare(first.peerId, "chat-Q==")
        Messenger.notifications.openProfile("chat-w==")
        tryCompare(pane, "busy", false)
        compare(pane.currentItem.peerId, "chat-w==")
        compare(first.peerId, "chat-Q==")
    }

    function test_refusedGroupChangeIsShown_data() {
        return [{
                "tag": "refused",
                "action": "leave",
                "reason": "the owner transfers the ownership before leaving",
                "title": "Could not leave the group",
                "message": "the owner transfers the ownership before leaving"
            }, {
                "tag": "not sent",
                "action": "transfer",
                "reason": "",
                "title": "Could not transfer the owner rights",
                "message": "The server could not be reached. Try again later"
            }]
    }

    function test_refusedGroupChangeIsShown(data) {
        const window = createWindow()
        Messenger.groups.groupChangeFailed("group-b", data.action, data.reason)
        const dialog = findChild(window.contentItem, "dialogLoader").item
        verify(dialog !== null)
        compare(dialog.objectName, "errorDialog")
        tryCompare(dialog, "opened", true)
        compare(dialog.title, data.title)
        compare(findChild(dialog, "errorDialogMessage").text, data.message)
    }
}
