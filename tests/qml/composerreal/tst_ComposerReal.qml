import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../composer"

// The composer and the send over the real message manager: what a send, a reply, an edit, a
// draft and a forward to two chats store in the account database.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string bob: "Ym9iLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 600
    height: 500

    Component {
        id: peerComponent

        Peer {
            type: PeerData.PeerTypeUser
        }
    }

    Component {
        id: messageComponent

        MessageInfo {}
    }

    Component {
        id: draftComponent

        MessageDraft {}
    }

    Component {
        id: harnessComponent

        ChatHarness {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "ComposerReal"
        when: windowShown

        function init() {
            Messenger.forwarding.reset()
            Records.clear("messages")
            Records.clear("chats")
            for (const [id, hash] of [[1, host.ann], [2, host.bob]])
                verify(Records.store("chats", {
                                         "chatId": id,
                                         "contactPkHash": hash,
                                         "name": "peer " + id,
                                         "lmTime": 1000
                                     }), Records.error)
        }

        // A chat page for the peer, as the main window opens it: made first, then given its
        // peer.
        function openPage(hash) {
            const page = createTemporaryObject(harnessComponent, host)
            page.peer = createTemporaryObject(peerComponent, page, {
                                                  "peerId": hash
                                              })
            page.footer.textField.forceActiveFocus()
            return page
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        function messagesTo(hash) {
            const rows = Records.query("SELECT messageId, text, incoming FROM messages "
                                       + "WHERE receiverPkHash = '" + hash + "' ORDER BY messageId")
            verify(rows !== null, Records.error)
            return rows
        }

        // The stored message as its Info object reads it.
        function message(id) {
            const info = createTemporaryObject(messageComponent, host, {
                                                   "messageId": String(id)
                                               })
            tryCompare(info, "valid", true)
            return info
        }

        // The stored draft of the chat, read by a draft object of its own.
        function storedDraft(hash) {
            const peer = createTemporaryObject(peerComponent, host, {
                                                   "peerId": hash
                                               })
            const draft = createTemporaryObject(draftComponent, host, {
                                                    "peer": peer,
                                                    "database": Messenger.db
                                                })
            draft.initialize()
            return draft
        }

        function test_sendReplyEdit() {
            const page = openPage(host.ann)
            typeText("hello")
            keyClick(Qt.Key_Return)
            let rows = messagesTo(host.ann)
            compare(rows.length, 1)
            compare(rows[0].text, "hello")
            compare(rows[0].incoming, 0)
            compare(storedDraft(host.ann).text, "")
            compare(page.footer.text, "")

            const first = String(rows[0].messageId)
            page.sender.startReply(first)
            tryCompare(page.quoteItem.quotedMessage, "valid", true)
            const remote = page.quoteItem.quotedMessage.remoteMessageId
            typeText("again")
            keyClick(Qt.Key_Return)
            rows = messagesTo(host.ann)
            compare(rows.length, 2)
            compare(rows[1].text, "again")
            compare(message(rows[1].messageId).replyMessageId, remote)
            verify(remote !== "0" && remote !== "", "the replied message has no remote id")

            page.sender.startEdit(first, "hello")
            tryCompare(page.quoteItem.quotedMessage, "valid", true)
            page.footer.text = "hello, edited"
            keyClick(Qt.Key_Return)
            rows = messagesTo(host.ann)
            compare(rows.length, 2)
            compare(rows[0].text, "hello, edited")
            compare(String(rows[0].messageId), first)
            compare(page.editMessageId, "")
        }

        function test_draftIsKeptWhenTheChatIsLeft() {
            let page = openPage(host.ann)
            typeText("unfinished")
            page.draftSaver.save()
            page.destroy()
            compare(storedDraft(host.ann).text, "unfinished")

            page = openPage(host.ann)
            compare(page.footer.text, "unfinished")
            compare(page.footer.textField.cursorPosition, "unfinished".length)
        }

        // The program's end closes the database before the pages go: the draft is stored as
        // quitting begins, not only when its page is destroyed.
        function test_draftIsStoredAsTheProgramQuits() {
            openPage(host.ann)
            typeText("left at the end")
            App.quitting = true
            App.quitting = false
            compare(storedDraft(host.ann).text, "left at the end")
        }

        function test_draftKeepsReplyAndRestoresTextAfterAnEdit() {
            let page = openPage(host.ann)
            typeText("first")
            keyClick(Qt.Key_Return)
            const first = String(messagesTo(host.ann)[0].messageId)
            typeText("my draft")
            page.sender.startReply(first)
            page.draftSaver.save()
            page.destroy()
            compare(storedDraft(host.ann).reply, first)
            compare(storedDraft(host.ann).text, "my draft")

            page = openPage(host.ann)
            compare(page.replyMessageId, first)
            compare(page.footer.text, "my draft")
            page.sender.startEdit(first, "first")
            compare(page.footer.text, "first")
            page.quoteItem.close()
            compare(page.footer.text, "my draft")
        }

        function test_forwardLeftUnsentIsChosenAgain() {
            let page = openPage(host.ann)
            for (const text of ["one", "two"]) {
                typeText(text)
                keyClick(Qt.Key_Return)
            }
            const ids = messagesTo(host.ann).map(row => String(row.messageId))
            Messenger.forwarding.selectMessages(ids, false)
            Messenger.forwarding.selectReceivers([page.peer.peerData])
            tryCompare(Messenger.forwarding, "messagesCount", 2)
            verify(page.quoteItem.forward)
            page.draftSaver.save()
            page.destroy()
            compare(storedDraft(host.ann).forward, ids)

            Messenger.forwarding.reset()
            page = openPage(host.ann)
            compare(Messenger.forwarding.messageIds, ids)
            compare(Messenger.forwarding.chatHash, host.ann)
            tryCompare(Messenger.forwarding, "messagesCount", 2)
            verify(page.quoteItem.forward)
            keyClick(Qt.Key_Return)
            compare(messagesTo(host.ann).map(row => row.text), ["one", "two", "one", "two"])
            compare(Messenger.forwarding.messagesCount, 0)
        }

        function test_forwardOfTwoMessagesToTwoChats() {
            const page = openPage(host.ann)
            for (const text of ["one", "two"]) {
                typeText(text)
                keyClick(Qt.Key_Return)
            }
            const ids = messagesTo(host.ann).map(row => String(row.messageId))
            compare(ids.length, 2)
            Messenger.forwarding.selectMessages(ids, false)
            tryCompare(Messenger.forwarding, "messagesCount", 2)
            const peers = [host.ann, host.bob].map(hash => createTemporaryObject(
                                                         peerComponent, page, {
                                                             "peerId": hash
                                                         }).peerData)
            Messenger.forwarding.selectReceivers(peers)
            compare(Messenger.forwarding.receivers.length, 2)
            page.sender.receiversChosen("", false)
            compare(Messenger.forwarding.messagesCount, 0)
            const annRows = messagesTo(host.ann)
            compare(annRows.length, 4)
            compare(annRows.slice(2).map(row => row.text), ["one", "two"])
            const bobRows = messagesTo(host.bob)
            compare(bobRows.map(row => row.text), ["one", "two"])
            verify(bobRows[0].messageId < bobRows[1].messageId)
        }
    }
}
