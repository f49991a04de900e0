import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The contacts tab's requests against the stand-in server, through the real messenger and its
// contact manager: an acceptance goes out at once; a rejection only after the undo toast's five
// seconds, never when cancelled, and at once when the program quits; the mark that hides the
// request meanwhile is stored and taken back. A request the user writes reaches the server
// sealed for its receiver, and a saved template reaches the account's other devices. The sort
// order lands in the settings file.
TestHost {
    id: host

    width: 420
    height: 760

    Component {
        id: pageComponent

        ContactsPage {
            width: host.width
            height: host.height
        }
    }
    Component {
        id: actionComponent

        RejectFriendRequestAction {
        }
    }
    Component {
        id: toastComponent

        CancellableActionToast {
            width: 360
        }
    }
    Component {
        id: popupComponent

        FriendRequestPopup {
        }
    }

    TestCase {
        id: testCase

        readonly property int serverTimeout: 30000

        function rowsWith(pkHash) {
            return Records.query("SELECT inviterPkHash, receiverPkHash, status, temporarilyHidden"
                                 + " FROM friend_requests").filter(
                        row => Messenger.compareBase64(row.inviterPkHash, pkHash)
                        || Messenger.compareBase64(row.receiverPkHash, pkHash))
        }
        // A new user of the server who asks the own account for friendship; its key hash once
        // the request is stored here.
        function incomingRequest(name, text) {
            const peer = Served.startPeer(name)
            verify(peer !== "", "the peer started")
            Served.peerSendsFriendRequest(peer, text)
            tryVerify(() => rowsWith(peer).length === 1 && rowsWith(peer)[0].status === "pending",
                      testCase.serverTimeout, "the request of " + name + " arrived")
            return peer
        }
        function replies(since) {
            return Served.requests("/api/friend", "PUT", since)
        }
        function mark(peer) {
            return Number(rowsWith(peer)[0].temporarilyHidden)
        }
        function shownRows(list) {
            const rows = []
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item)
                    rows.push(item)
            }
            return rows
        }
        function rowOf(list, peer) {
            return shownRows(list).find(row => Messenger.compareBase64(row.pkHash, peer))
        }
        function requestsPage() {
            const page = createTemporaryObject(pageComponent, host)
            page.openContactsPage(1)
            return page
        }
        function startRejection(peer) {
            const action = createTemporaryObject(actionComponent, host)
            action.pkHash = peer
            const toast = createTemporaryObject(toastComponent, host, {"action": action})
            return {"action": action, "toast": toast}
        }

        name: "ContactsServed"
        when: windowShown

        function init() {
            Rig.reset()
        }

        function test_acceptGoesOutAtOnce() {
            const peer = incomingRequest("Pia", "Hello from Pia")
            const page = requestsPage()
            const list = findChild(page, "newRequestListView")
            tryVerify(() => rowOf(list, peer) !== undefined, 5000)
            const row = rowOf(list, peer)
            compare(findChild(row, "requestMessage").text, "Hello from Pia")
            const since = Served.lastSeq()
            const confirm = findChild(row, "confirmButton")
            verify(confirm.visible)
            mouseClick(confirm)
            tryVerify(() => replies(since).length === 1, 2000, "accept was sent at once")
            const sent = replies(since)[0].decrypted
            compare(sent.action, "accept")
            verify(Messenger.compareBase64(sent.fingerprint, peer))
            tryVerify(() => rowsWith(peer)[0].status === "accepted", testCase.serverTimeout)
        }

        function test_rejectAfterTheCountdown() {
            const peer = incomingRequest("Rex", "Hi, Rex here")
            const page = requestsPage()
            const list = findChild(page, "newRequestListView")
            tryVerify(() => rowOf(list, peer) !== undefined, 5000)
            // The row asks the main window to confirm; the window then starts its rejection.
            mouseClick(findChild(rowOf(list, peer), "rejectButton"))
            compare(Journal.last("host", "showFriendRejectDialog").arguments[0], peer)
            const since = Served.lastSeq()
            const started = Date.now()
            const rejection = startRejection(peer)
            compare(mark(peer), 1)
            tryVerify(() => rowOf(list, peer) === undefined, 5000, "the marked request left the list")
            // Nothing for the five seconds of the count.
            wait(4500)
            compare(replies(since).length, 0, "nothing sent during the countdown")
            compare(mark(peer), 1)
            tryVerify(() => replies(since).length === 1, 3000, "reject was sent at the count's end")
            verify(Date.now() - started >= 4900, "after five seconds, not " + (Date.now() - started))
            const sent = replies(since)[0].decrypted
            compare(sent.action, "reject")
            verify(Messenger.compareBase64(sent.fingerprint, peer))
            compare(mark(peer), 0)
            compare(rejection.action.pkHash, "")
            tryVerify(() => rowsWith(peer)[0].status === "rejected", testCase.serverTimeout)
        }

        function test_cancelSendsNothing() {
            const peer = incomingRequest("Cid", "Cid says hi")
            const page = requestsPage()
            const list = findChild(page, "newRequestListView")
            const since = Served.lastSeq()
            const rejection = startRejection(peer)
            compare(mark(peer), 1)
            wait(1500)
            mouseClick(findChild(rejection.toast, "cancelActionButton"))
            compare(mark(peer), 0)
            tryVerify(() => rowOf(list, peer) !== undefined, 5000, "the request is back in the list")
            wait(5000)
            compare(replies(since).length, 0, "a cancelled rejection sends nothing")
            compare(rowsWith(peer)[0].status, "pending")
        }

        function test_quitSendsThePendingRejection() {
            const peer = incomingRequest("Quin", "Quin here")
            const since = Served.lastSeq()
            startRejection(peer)
            compare(mark(peer), 1)
            wait(500)
            App.quitting = true
            tryVerify(() => replies(since).length === 1, 2000, "the quit sent the rejection at once")
            compare(replies(since)[0].decrypted.action, "reject")
            compare(mark(peer), 0)
        }

        function test_requestTextSealedForTheReceiver() {
            const receiver = Served.createUser("Sam")
            verify(receiver.private_key !== undefined)
            const popup = createTemporaryObject(popupComponent, host, {"pkHash": receiver.pk_hash})
            popup.open()
            tryVerify(() => popup.opened)
            const field = findChild(popup, "messageField")
            tryVerify(() => field.activeFocus)
            const text = "Hi Sam, I'm Zoë 👋 — مرحبا"
            for (const key of "Hi Sam")
                keyClick(key)
            field.insert(field.cursorPosition, text.slice(6))
            compare(field.text, text)
            const since = Served.lastSeq()
            keyClick(Qt.Key_Return)
            tryVerify(() => Served.requests("/api/friend", "POST", since).length === 1,
                      testCase.serverTimeout, "the request was sent")
            const sent = Served.requests("/api/friend", "POST", since)[0].decrypted
            verify(Messenger.compareBase64(sent.fingerprint, receiver.pk_hash))
            // Neither the text nor its Base64 form ("SGkgU2Ft" is "Hi Sam"); a two-letter probe
            // would turn up in a sealed box's Base64 by chance.
            verify(sent.message.indexOf("Hi Sam") < 0 && sent.message.indexOf("SGkgU2Ft") < 0,
                   "the text is not readable on the way")
            compare(Served.openSealed(sent.message, receiver.private_key), text)
            tryVerify(() => rowsWith(receiver.pk_hash).length === 1, testCase.serverTimeout)
            compare(rowsWith(receiver.pk_hash)[0].status, "pending")
            // The outgoing list shows the text as written.
            const page = requestsPage()
            page.openRequetsPage(1)
            const list = findChild(page, "outgoingRequestListView")
            tryVerify(() => rowOf(list, receiver.pk_hash) !== undefined, 5000)
            compare(findChild(rowOf(list, receiver.pk_hash), "requestMessage").text, text)
        }

        function test_savedTemplateReachesTheOwnDevices() {
            Messenger.account.friendRequestTemplate = ""
            const before = Served.ownDeviceItems().length
            const receiver = Served.createUser("Tia")
            const popup = createTemporaryObject(popupComponent, host, {"pkHash": receiver.pk_hash})
            popup.open()
            tryVerify(() => popup.opened)
            const field = findChild(popup, "messageField")
            field.insert(0, "My template ✨")
            const save = findChild(popup, "saveTemplateButton")
            verify(save.visible)
            mouseClick(save)
            compare(Messenger.account.friendRequestTemplate, "My template ✨")
            tryVerify(() => Served.ownDeviceItems().length > before, testCase.serverTimeout)
            const items = Served.ownDeviceItems()
            const update = items[items.length - 1].opened
            compare(update.type, "user_request_text_update")
            compare(update.text, "My template ✨")
        }

        function test_sortOrderInTheSettingsFile() {
            const page = createTemporaryObject(pageComponent, host)
            const menu = findChild(page, "contactsSortMenu")
            menu.choose(ContactListModel.ByActivityTime)
            Served.syncSettings()
            const read = "import json, sys\nprint(json.load(open(sys.argv[1]))['contacts']['sortOrder'])"
            let result = Served.python(read, [Served.settingsPath])
            verify(result.ok, result.error)
            compare(result.output.trim(), "1")
            menu.choose(ContactListModel.ByName)
            Served.syncSettings()
            result = Served.python(read, [Served.settingsPath])
            compare(result.output.trim(), "0")
        }
    }
}
