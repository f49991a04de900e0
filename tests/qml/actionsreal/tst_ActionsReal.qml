import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The removal dialog and the forward over the real message manager and account database: a
// removal for oneself takes the rows and queues nothing for the other side, a removal for
// everybody queues one removal notice per message; messages 12 and 9 chosen in that order are
// forwarded as 9, then 12; a forward chosen on a chat page asks for receivers on that page only.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string bob: "Ym9iLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 600
    height: 500

    DeleteMessageDialog {
        id: dialog
    }
    Peer {
        id: bobPeer

        peerId: host.bob
        type: PeerData.PeerTypeUser
    }
    MessageContent {
        id: content
    }
    Component {
        id: chatPageComponent

        ChatPage {
            width: host.width
            height: host.height
            peer: Peer {
                peerId: host.ann
                type: PeerData.PeerTypeUser
            }
        }
    }
    SendMessageData {
        id: sendData
    }

    TestCase {
        name: "ActionsReal"
        when: windowShown

        function storeMessages() {
            const rows = []
            for (const id of [9, 12, 20, 21])
                rows.push({
                              "messageId": id,
                              "remoteMessageId": 7000 + id,
                              "senderPkHash": host.ann,
                              "receiverPkHash": Messenger.myPkHash(true),
                              "incoming": true,
                              "time": 1700000000000 + id * 1000,
                              "text": "t" + id,
                              "messageType": "text",
                              "status": "read",
                              "editTime": -1,
                              "expiration": -1
                          })
            verify(Records.store("messages", rows), Records.error)
        }

        function count(sql) {
            const rows = Records.query(sql)
            verify(rows !== null, Records.error)
            return rows.length
        }

        function init() {
            Messenger.forwarding.reset()
            Records.clear("messages")
            Records.clear("signalMessages")
            storeMessages()
        }

        function remove(ids, forAll) {
            dialog.messageIds = ids
            dialog.canDeleteForAll = forAll
            dialog.open()
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog, "deleteMessageConfirmButton"))
            tryCompare(dialog, "visible", false)
        }

        function test_removeForOneself() {
            remove(["9", "12"], false)
            compare(count("SELECT messageId FROM messages WHERE messageId IN (9, 12)"), 0)
            compare(count("SELECT messageId FROM messages"), 2)
            compare(count("SELECT messageId FROM signalMessages WHERE receiverPkHash = '" + host.ann + "'"), 0)
        }

        function test_removeForEverybody() {
            remove(["20", "21"], true)
            compare(count("SELECT messageId FROM messages WHERE messageId IN (20, 21)"), 0)
            compare(count("SELECT messageId FROM messages"), 2)
            const queued = Records.query("SELECT remoteMessageId FROM signalMessages WHERE receiverPkHash = '"
                                         + host.ann + "' ORDER BY remoteMessageId")
            verify(queued !== null, Records.error)
            compare(queued.map(row => Number(row.remoteMessageId)), [7020, 7021])
        }

        // A chat page opened over another (a search hit, the favourites) leaves the one below
        // alive: a forward chosen on the top page asks for its receivers once, there.
        function test_forwardAsksOnTheActingPageOnly() {
            Records.clear("users")
            verify(Records.store("users", {"userId": 1, "pkHash": host.ann, "name": "Ann"}),
                   Records.error)
            const below = createTemporaryObject(chatPageComponent, host)
            const top = createTemporaryObject(chatPageComponent, host)
            verify(below && top)
            waitForRendering(top)
            top.selectionEnabled = true
            top.selectionFooter.selectedMessages = ["9"]
            top.selectionFooter.canForward = true
            const pushes = Journal.count("host", "pushPopup")
            mouseClick(top.selectionFooter.forwardButton)
            compare(Journal.count("host", "pushPopup"), pushes + 1)
            compare(Journal.last("host", "pushPopup").arguments[0], "ForwardMessagePopup.qml")
            compare(Messenger.forwarding.messageIds, ["9"])
            host.popPopup()
            Messenger.forwarding.reset()
        }

        function test_forwardInChatOrder() {
            Messenger.forwarding.selectMessages(["12", "9"], false)
            compare(Messenger.forwarding.messageIds, ["9", "12"])
            tryCompare(Messenger.forwarding, "messagesCount", 2)
            content.text = ""
            content.forwardMessageObjects = Messenger.forwarding.messageObjects
            sendData.content = content
            sendData.receivers = [bobPeer.peerData]
            Messenger.messages.sendMessage(sendData)
            let rows = []
            tryVerify(() => {
                          rows = Records.query("SELECT text FROM messages WHERE receiverPkHash = '" + host.bob
                                               + "' ORDER BY messageId") ?? []
                          return rows.length === 2
                      })
            compare(rows.map(row => row.text), ["t9", "t12"])
            Messenger.forwarding.reset()
        }
    }
}
