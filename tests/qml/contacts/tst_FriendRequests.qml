import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ContactFixture.js" as Fixture

// The friend request row, the deferred rejection, the friend warning and the friend request
// popup on the fakes.
TestHost {
    id: host

    width: 480
    height: 760

    // A request list of one row over the stored requests, as the requests tab has it.
    Component {
        id: requestListComponent

        ListView {
            property bool shown: true

            width: 400
            height: 600
            model: FriendRequestListModel {
                persistor: Messenger.db.friendRequests
                status: "all"
            }
            delegate: FriendRequestDelegate {
                width: 400
                height: 136
                wasShown: ListView.view.shown
            }
        }
    }
    Component {
        id: actionComponent

        RejectFriendRequestAction {
        }
    }
    Component {
        id: warningComponent

        FriendWarningPopup {
        }
    }
    Component {
        id: requestPopupComponent

        FriendRequestPopup {
        }
    }
    Component {
        id: contactPageComponent

        Item {
            property Peer peer: Peer {
                type: PeerData.PeerTypeUser
            }
        }
    }

    TestCase {
        id: testCase

        name: "FriendRequests"
        when: windowShown

        function rowIn(list: var): var {
            tryVerify(() => list.count === 1 && list.itemAtIndex(0) !== null, 3000)
            return list.itemAtIndex(0)
        }
        function storedRequest(n: int): var {
            return Records.query("SELECT name, isNew FROM friend_requests WHERE friendRequestId = "
                                 + (1000 + n))[0]
        }

        function init() {
            Rig.reset()
            Messenger.account.friendRequestTemplate = ""
        }

        function test_rowVariants_data() {
            return [{
                    "tag": "incoming pending",
                    "incoming": true,
                    "status": "pending",
                    "buttons": ["rejectButton", "confirmButton"],
                    "note": false
                }, {
                    "tag": "incoming rejected",
                    "incoming": true,
                    "status": "rejected",
                    "buttons": ["confirmButton"],
                    "note": false
                }, {
                    "tag": "outgoing pending",
                    "incoming": false,
                    "status": "pending",
                    "buttons": ["cancelRequestButton"],
                    "note": false
                }, {
                    "tag": "outgoing rejected",
                    "incoming": false,
                    "status": "rejected",
                    "buttons": [],
                    "note": true
                }]
        }
        // The answers a request's direction and status allow; a name holding "$&" reaches the
        // note as it stands.
        function test_rowVariants(data) {
            Records.store("users", Fixture.user(1, "Ann $& <b>Bold</b>"))
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, data.incoming,
                                                             data.status, {
                                                                 "name": "Ann $& <b>Bold</b>",
                                                                 "inviteMessage": "<i>hi</i>"
                                                             }))
            const list = createTemporaryObject(requestListComponent, host)
            const row = rowIn(list)
            compare(row.incoming, data.incoming)
            compare(row.pkHash, Fixture.keyHash(1))
            const names = ["cancelRequestButton", "rejectButton", "confirmButton"]
            compare(names.filter(name => findChild(row, name).visible), data.buttons)
            compare(findChild(row, "requestButtons").visible, data.buttons.length > 0)
            const note = findChild(row, "declinedNote")
            compare(note.visible, data.note)
            compare(note.text, "Ann $& <b>Bold</b> declined your contact request")
            compare(note.textFormat, Text.PlainText)
            compare(findChild(row, "requestMessage").textFormat, Text.PlainText)
            compare(findChild(row, "requestName").textFormat, Text.PlainText)
            if (data.buttons.indexOf("confirmButton") >= 0) {
                mouseClick(findChild(row, "confirmButton"))
                compare(Journal.last("contacts", "replyToFriendRequest").arguments,
                        [Fixture.keyHash(1), "accept"])
            }
            if (data.buttons.indexOf("cancelRequestButton") >= 0) {
                mouseClick(findChild(row, "cancelRequestButton"))
                compare(Journal.last("contacts", "replyToFriendRequest").arguments,
                        [Fixture.keyHash(1), "remove"])
            }
            if (data.buttons.indexOf("rejectButton") >= 0) {
                const count = Journal.count("contacts", "replyToFriendRequest")
                mouseClick(findChild(row, "rejectButton"))
                compare(Journal.last("host", "showFriendRejectDialog").arguments,
                        [Fixture.keyHash(1), "Ann $& <b>Bold</b>"])
                compare(Journal.count("contacts", "replyToFriendRequest"), count, "Reject asks first")
            }
        }

        // A request to the main-device account's key counts as incoming.
        function test_mainDeviceRequestIsIncoming() {
            Messenger.syncPkHash_ = Fixture.keyHash(900)
            Records.store("users", Fixture.user(1, "Ann"))
            Records.store("friend_requests", Fixture.request(1, Fixture.keyHash(900), true, "pending"))
            const row = rowIn(createTemporaryObject(requestListComponent, host))
            verify(row.incoming)
            verify(findChild(row, "rejectButton").visible)
        }

        // Shown, the row marks its request seen; it stores the profile's name, but never the
        // placeholder of a user no record knows.
        function test_rowWrites() {
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, true, "pending", {
                                                                 "name": "Server name",
                                                                 "isNew": true
                                                             }))
            const list = createTemporaryObject(requestListComponent, host, {"shown": false})
            const row = rowIn(list)
            compare(findChild(row, "requestName").text, "Server name")
            wait(50)
            compare(storedRequest(1).name, "Server name", "no placeholder over the server's name")
            compare(Number(storedRequest(1).isNew), 1, "not yet shown")
            list.shown = true
            tryCompare(storedRequest(1), "isNew", 0)
            Records.store("users", Fixture.user(1, "Profile name"))
            tryVerify(() => storedRequest(1).name === "Profile name", 3000)
            tryCompare(findChild(rowIn(list), "requestName"), "text", "Profile name")
        }

        // The contact page of the row's user: rebuilt in place when it is on top, else pushed.
        function test_openContactPage() {
            Records.store("users", Fixture.user(1, "Ann"))
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, true, "pending"))
            const row = rowIn(createTemporaryObject(requestListComponent, host))
            mouseClick(findChild(row, "requestTopArea"))
            compare(Journal.last("host", "changeView").arguments[0], "ContactPage.qml")
            compare(Journal.last("host", "changeView").arguments[1].peer.peerId, Fixture.keyHash(1))
            compare(Journal.count("host", "replaceView"), 0)
        }

        // Setting a key hash marks the request and shows the toast; the count's end clears the
        // mark and sends "reject"; Cancel only clears the mark; the program's quit sends it.
        function test_rejectAction_data() {
            return [{
                    "tag": "count ends",
                    "end": "execute",
                    "sent": true
                }, {
                    "tag": "cancelled",
                    "end": "cancel",
                    "sent": false
                }, {
                    "tag": "quit",
                    "end": "quit",
                    "sent": true
                }]
        }
        function test_rejectAction(data) {
            const action = createTemporaryObject(actionComponent, host)
            compare(action.interval, 5)
            action.pkHash = Fixture.keyHash(2)
            compare(Journal.names("contacts"), ["aboutToRejectRequest"])
            compare(Journal.last("contacts", "aboutToRejectRequest").arguments, [Fixture.keyHash(2), true])
            compare(Journal.last("host", "addCancellableAction").arguments[0], action)
            if (data.end === "execute")
                action.execute()
            else if (data.end === "cancel")
                action.cancel()
            else
                App.quitting = true
            const expected = ["aboutToRejectRequest", "aboutToRejectRequest"]
            if (data.sent)
                expected.push("replyToFriendRequest")
            compare(Journal.names("contacts"), expected)
            compare(Journal.last("contacts", "aboutToRejectRequest").arguments, [Fixture.keyHash(2), false])
            if (data.sent)
                compare(Journal.last("contacts", "replyToFriendRequest").arguments, [Fixture.keyHash(2), "reject"])
            compare(action.pkHash, "")
            // Nothing pending: a later end or quit does nothing.
            action.execute()
            App.quitting = false
            App.quitting = true
            compare(Journal.names("contacts"), expected)
            App.quitting = false
        }

        function test_friendWarning_data() {
            return [{
                    "tag": "no request",
                    "request": null,
                    "title": "Send a contact request?",
                    "description": "Can't call until user accepts",
                    "cancel": true,
                    "main": "OK",
                    "calls": [],
                    "popup": true
                }, {
                    "tag": "outgoing pending",
                    "request": {"incoming": false, "status": "pending"},
                    "title": "The user hasn’t accepted the contact request",
                    "description": "Can't call until user accepts",
                    "cancel": false,
                    "main": "OK",
                    "calls": [],
                    "popup": false
                }, {
                    "tag": "outgoing rejected",
                    "request": {"incoming": false, "status": "rejected"},
                    "title": "The user hasn’t accepted the contact request",
                    "description": "Can't call until user accepts",
                    "cancel": true,
                    "main": "OK",
                    "calls": [],
                    "popup": false
                }, {
                    "tag": "incoming pending",
                    "request": {"incoming": true, "status": "pending"},
                    "title": "Confirm contact request",
                    "description": "You can’t make a call until you accept the contact request",
                    "cancel": false,
                    "main": "Confirm",
                    "calls": ["accept", "call"],
                    "popup": false
                }, {
                    "tag": "incoming rejected",
                    "request": {"incoming": true, "status": "rejected"},
                    "title": "Confirm contact request",
                    "description": "You can’t make a call until you accept the contact request",
                    "cancel": true,
                    "main": "Confirm",
                    "calls": ["accept", "call"],
                    "popup": false
                }]
        }
        // Return does what the main button does.
        function test_friendWarning(data) {
            if (data.request)
                Records.store("friend_requests", Fixture.request(3, Messenger.ownPkHash, data.request.incoming,
                                                                 data.request.status))
            const popup = createTemporaryObject(warningComponent, host, {"pkHash": Fixture.keyHash(3)})
            popup.open()
            tryVerify(() => popup.opened)
            compare(findChild(popup, "friendWarningTitle").text, data.title)
            compare(findChild(popup, "friendWarningDescription").text, data.description)
            compare(findChild(popup, "friendWarningCancel").visible, data.cancel)
            compare(findChild(popup, "friendWarningMain").text, data.main)
            keyClick(Qt.Key_Return)
            tryVerify(() => !popup.visible)
            const calls = []
            if (Journal.count("contacts", "replyToFriendRequest") > 0) {
                compare(Journal.last("contacts", "replyToFriendRequest").arguments, [Fixture.keyHash(3), "accept"])
                calls.push("accept")
            }
            if (Journal.count("calls", "makeDirectCall") > 0) {
                compare(Journal.last("calls", "makeDirectCall").arguments, [Fixture.keyHash(3)])
                calls.push("call")
            }
            compare(calls, data.calls)
            compare(Journal.count("host", "showFriendRequestPopup"), data.popup ? 1 : 0)
        }

        // The popup follows the stored request while it is open.
        function test_friendWarningFollowsTheRequest() {
            Records.store("friend_requests", Fixture.request(3, Messenger.ownPkHash, false, "pending"))
            const popup = createTemporaryObject(warningComponent, host, {"pkHash": Fixture.keyHash(3)})
            popup.open()
            tryVerify(() => popup.opened)
            compare(findChild(popup, "friendWarningCancel").visible, false)
            Records.store("friend_requests", Fixture.request(3, Messenger.ownPkHash, false, "rejected"))
            tryCompare(findChild(popup, "friendWarningCancel"), "visible", true)
            mouseClick(findChild(popup, "friendWarningCancel"))
            tryVerify(() => !popup.visible)
            compare(Journal.count("host", "showFriendRequestPopup"), 0)
        }

        function openRequestPopup(name: string): var {
            Records.store("users", Fixture.user(4, name ?? "Dan"))
            const popup = createTemporaryObject(requestPopupComponent, host, {"pkHash": Fixture.keyHash(4)})
            popup.open()
            tryVerify(() => popup.opened)
            const field = findChild(popup, "messageField")
            tryVerify(() => field.activeFocus)
            return popup
        }
        function repeated(unit: string, count: int): string {
            return unit.repeat(count)
        }

        function test_lengthCut_data() {
            const ninety = repeated("a", 90)
            const hundred = repeated("b", 100)
            const thirty = repeated("c", 30)
            return [{
                    "tag": "one more at the start of 100",
                    "text": hundred, "cursor": 0, "insert": "x",
                    "result": hundred, "cursorAfter": 0
                }, {
                    "tag": "one more in the middle of 100",
                    "text": hundred, "cursor": 50, "insert": "x",
                    "result": hundred, "cursorAfter": 50
                }, {
                    "tag": "one more at the end of 100",
                    "text": hundred, "cursor": 100, "insert": "x",
                    "result": hundred, "cursorAfter": 100
                }, {
                    "tag": "150 pasted into an empty field",
                    "text": "", "cursor": 0, "insert": repeated("d", 150),
                    "result": repeated("d", 100), "cursorAfter": 100
                }, {
                    "tag": "30 pasted at 40 of 90",
                    "text": ninety, "cursor": 40, "insert": thirty,
                    "result": ninety.slice(0, 40) + thirty.slice(0, 10) + ninety.slice(40), "cursorAfter": 50
                }, {
                    "tag": "an emoji counts two",
                    "text": repeated("e", 98), "cursor": 98, "insert": "👋",
                    "result": repeated("e", 98) + "👋", "cursorAfter": 100
                }, {
                    "tag": "an emoji is never halved",
                    "text": repeated("e", 99), "cursor": 99, "insert": "👋",
                    "result": repeated("e", 99), "cursorAfter": 99
                }, {
                    "tag": "a pasted run of emoji keeps whole ones",
                    "text": repeated("f", 95), "cursor": 95, "insert": repeated("😀", 4),
                    "result": repeated("f", 95) + repeated("😀", 2), "cursorAfter": 99
                }]
        }
        function test_lengthCut(data) {
            const popup = openRequestPopup()
            const field = findChild(popup, "messageField")
            field.text = data.text
            field.cursorPosition = data.cursor
            if (data.insert.length === 1)
                keyClick(data.insert)
            else
                field.insert(field.cursorPosition, data.insert)
            compare(field.text.length, data.result.length)
            compare(field.text, data.result)
            compare(field.cursorPosition, data.cursorAfter)
        }

        // A stored template over the limit is cut at a whole character when pasted; Paste
        // replaces the whole text and leaves the cursor at the end.
        function test_pasteTemplate() {
            Messenger.account.friendRequestTemplate = repeated("g", 99) + "👋" + "tail"
            const popup = openRequestPopup()
            const field = findChild(popup, "messageField")
            field.text = "already here"
            verify(findChild(popup, "templatePanel").visible)
            mouseClick(findChild(popup, "templatePaste"))
            compare(field.text, repeated("g", 99))
            compare(field.cursorPosition, 99)
            Messenger.account.friendRequestTemplate = "Short one"
            mouseClick(findChild(popup, "templatePaste"))
            compare(field.text, "Short one")
            compare(field.cursorPosition, 9)
        }

        // Without a template the text is stored at once; with one the overwrite is asked first.
        function test_template() {
            const popup = openRequestPopup()
            const field = findChild(popup, "messageField")
            const save = findChild(popup, "saveTemplateButton")
            const saveIcon = findChild(popup, "saveTemplateIconButton")
            verify(save.visible)
            verify(!saveIcon.visible)
            verify(!findChild(popup, "templatePanel").visible)
            verify(!save.enabled, "nothing to store")
            field.text = "  First line\nsecond  "
            mouseClick(save)
            compare(Messenger.account.friendRequestTemplate, "First line\nsecond")
            compare(Journal.last("messages", "sendFriendRequestTemplateUpdate").arguments,
                    ["First line\nsecond"])
            verify(!save.visible)
            verify(saveIcon.visible)
            verify(findChild(popup, "templatePanel").visible)

            field.text = "Replacement"
            mouseClick(saveIcon)
            const ask = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(ask.slice(0, 5), ["Overwrite message template?", "Previous template will be deleted",
                                      "Yes", "Cancel", false])
            compare(Messenger.account.friendRequestTemplate, "First line\nsecond", "asked, not stored")
            verify(String(saveIcon.icon.source).indexOf("bookmark") >= 0)
            ask[5]()
            compare(Messenger.account.friendRequestTemplate, "Replacement")
            compare(Journal.count("messages", "sendFriendRequestTemplateUpdate"), 2)
            verify(String(saveIcon.icon.source).indexOf("check") >= 0)
            // A template cleared elsewhere brings the wide button back.
            Messenger.account.friendRequestTemplate = ""
            verify(save.visible)
        }

        // Send trims the text; an empty one shows the error until the text changes; Return
        // sends, Shift+Return breaks the line.
        function test_send() {
            const popup = openRequestPopup("Dan $' $&")
            compare(findChild(popup, "friendRequestTitle").text, "Message for Dan $' $&")
            const field = findChild(popup, "messageField")
            const error = findChild(popup, "friendRequestError")
            field.text = "   "
            mouseClick(findChild(popup, "sendRequestButton"))
            verify(error.visible)
            compare(Journal.count("contacts", "sendFriendRequest"), 0)
            verify(field.activeFocus)
            keyClick(Qt.Key_Space)
            verify(!error.visible, "any change clears it")
            keyClick(Qt.Key_Return)
            verify(error.visible)
            compare(field.text, "    ", "Return adds no line break")
            field.text = ""
            keyClick("H")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick("i")
            compare(field.text, "H\ni")
            field.text = "  Hello\nthere  "
            field.cursorPosition = field.length
            keyClick(Qt.Key_Return)
            compare(Journal.last("contacts", "sendFriendRequest").arguments, [Fixture.keyHash(4), "Hello\nthere"])
            tryVerify(() => !popup.visible)
            compare(Messenger.account.friendRequestTemplate, "", "sending stores no template")
        }
    }
}
