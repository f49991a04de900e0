import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Adding a user of the server by the user's link, blocking and unblocking that user, and deleting
// the contact with its chat for both sides, through the real messenger against the stand-in
// server.
TestHost {
    id: host

    width: 600
    height: 700

    Component {
        id: confirmComponent

        ConfirmContactAdditionPopup {}
    }
    Component {
        id: blockComponent

        BlockRow {
            width: 400
        }
    }
    Component {
        id: deleteComponent

        DeleteContactAndChatPopup {}
    }

    TestCase {
        id: testCase

        name: "ContactLinksServed"
        when: windowShown

        readonly property int serverTimeout: 30000

        function contactRows(pkHash: string): var {
            return Records.query("SELECT pkHash FROM contacts").filter(
                        row => Messenger.compareBase64(row.pkHash, pkHash))
        }
        function chatRows(pkHash: string): var {
            return Records.query("SELECT contactPkHash FROM chats").filter(
                        row => Messenger.compareBase64(row.contactPkHash, pkHash))
        }
        function blocked(pkHash: string): bool {
            return Array.from(Messenger.contacts.blocklist).some(h => Messenger.compareBase64(h, pkHash))
        }

        function test_linkBlockAndDelete() {
            const peer = Served.startPeer("Bea")
            verify(peer !== "", "the peer started")
            const link = Messenger.contacts.generateContactLink(peer, "Bea", "Acme", "")

            // Added once; the same link again only warns.
            let popup = createTemporaryObject(confirmComponent, host, {"contactLink": link})
            popup.open()
            tryCompare(popup, "opened", true)
            popup.addContact()
            compare(Journal.last("host", "openChat").arguments[0], popup.pkHash)
            tryVerify(() => contactRows(peer).length === 1)
            compare(chatRows(peer).length, 1)
            popup = createTemporaryObject(confirmComponent, host, {"contactLink": link})
            popup.open()
            tryCompare(popup, "opened", true)
            popup.addContact()
            compare(Journal.last("host", "pushPopup").arguments[0],
                    "./contacts/SameContactAdditionWarningPopup.qml")
            compare(contactRows(peer).length, 1)
            while (host.popups.length > 0)
                host.popPopup()

            // Blocking reaches the server's list; the row follows the list the manager reads back.
            const row = createTemporaryObject(blockComponent, host, {"pkHash": peer, "displayName": "Bea"})
            compare(row.text, "Block")
            let since = Served.lastSeq()
            row.clicked()
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            tryVerify(() => Served.requests("/api/block", "POST", since).length === 1, serverTimeout)
            tryCompare(row, "text", "Unblock", serverTimeout)
            verify(blocked(peer))
            since = Served.lastSeq()
            row.clicked()
            tryVerify(() => Served.requests("/api/block", "POST", since).length === 1, serverTimeout)
            tryCompare(row, "text", "Block", serverTimeout)

            // Delete for all: the clear of the chat still goes out to the contact, whose rows go.
            since = Served.lastSeq()
            const dialog = createTemporaryObject(deleteComponent, host, {
                                                     "pkHash": String(popup.pkHash),
                                                     "removeContact": true
                                                 })
            dialog.open()
            tryCompare(dialog, "opened", true)
            dialog.doDelete()
            tryVerify(() => contactRows(peer).length === 0 && chatRows(peer).length === 0, serverTimeout)
            tryVerify(() => Served.requests("/api/signalmessage", "POST", since).length > 0, serverTimeout,
                      "the clear of the chat reached the server")
        }
    }
}
