import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../composer"
import "../attachments/Fixtures.js" as Fixtures

// Files sent through the attachment preview popup over the real message manager: one file
// message per file, in the order the popup shows them, the caption on the first, each with its
// attachment record.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 1280
    height: 800

    Component {
        id: peerComponent

        Peer {
            type: PeerData.PeerTypeUser
        }
    }

    Component {
        id: harnessComponent

        ChatHarness {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AttachmentsReal"
        when: windowShown

        function init() {
            Records.clear("messages")
            Records.clear("chats")
            verify(Records.store("chats", {
                                     "chatId": 1,
                                     "contactPkHash": host.ann,
                                     "name": "Ann",
                                     "lmTime": 1000
                                 }), Records.error)
        }

        function test_sendInPickedOrder() {
            const page = createTemporaryObject(harnessComponent, host)
            page.peer = createTemporaryObject(peerComponent, page, {
                                                  "peerId": host.ann
                                              })
            const paths = Fixtures.make(Rig, [["notes.txt", 300], ["photo.png", "png", "#43a047"]])
            page.footer.text = "typed before"
            page.sender.attachFiles(paths, true)
            const popup = host.popups[host.popups.length - 1]
            tryCompare(popup, "opened", true)
            tryVerify(() => popup.previewLoader.item !== null)
            compare(popup.messageText.text, "typed before")
            // The picture first: the order the popup shows is the order sent.
            popup.previewModel.move(1, 0)
            popup.messageText.text = "  the caption "
            popup.messageText.sendText(false)
            tryCompare(popup, "visible", false)
            compare(page.footer.text, "")
            let rows = null
            tryVerify(() => {
                          rows = Records.query("SELECT messageId, text, attachmentFileName, attachmentId "
                                               + "FROM messages WHERE receiverPkHash = '" + host.ann
                                               + "' ORDER BY messageId")
                          return rows !== null && rows.length === 2
                      }, 10000, Records.error)
            compare(rows.map(r => r.attachmentFileName), ["photo.png", "notes.txt"])
            compare(rows[0].text, "the caption")
            compare(rows[1].text, "")
            for (const row of rows) {
                const records = Records.query("SELECT attachmentId FROM attachments WHERE attachmentId = "
                                              + Number(row.attachmentId))
                verify(records !== null && records.length === 1,
                       "no attachment record for " + row.attachmentFileName)
            }
        }
    }
}
