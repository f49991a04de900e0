import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The chat page's reactions to the message menu and the selection footer on the fakes: Select
// enters selection mode with that message checked, the footer follows the checks, Escape ends
// the mode and gives the composer the focus; a removal offers "Delete for all" by the chat and
// the user's group permissions, and only an accepted removal from the footer ends the mode; Copy
// selected joins the selected texts oldest first.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5u-2tleS1o_XNoLWZvci10aGUtcGFnZS10ZXN0cw=="
    readonly property string group: "6f1c2e0a-4444-4a2b-9c3d-000000000004"

    Component {
        id: pageComponent

        ChatPage {
            width: 900
            height: 600
        }
    }

    Component {
        id: peerComponent

        Peer {}
    }

    TestCase {
        name: "PageActions"
        when: windowShown

        function storeChat(groupPermissions) {
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            verify(Records.store("contacts", {
                                     "contactId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 1,
                                     "inviterPkHash": host.own,
                                     "receiverPkHash": host.ann,
                                     "status": "accepted",
                                     "name": "Ann"
                                 }), Records.error)
            const inGroup = groupPermissions !== undefined
            if (inGroup) {
                verify(Records.store("groups", {
                                         "groupId": 1,
                                         "uuid": host.group,
                                         "name": "Team"
                                     }), Records.error)
                verify(Records.store("groupMember", {
                                         "groupMemberId": 1,
                                         "groupUuid": host.group,
                                         "contactPkHash": Messenger.myPkHash(true),
                                         "permissions": groupPermissions
                                     }), Records.error)
            }
            const records = []
            for (let n = 1; n <= 4; ++n) {
                const mine = n % 2 === 0
                records.push({
                                 "messageId": n,
                                 "remoteMessageId": 1000 + n,
                                 "time": 60000 * n,
                                 "senderPkHash": mine ? host.own : host.ann,
                                 "receiverPkHash": inGroup ? "" : (mine ? host.ann : host.own),
                                 "groupUuid": inGroup ? host.group : "",
                                 "text": "message " + n,
                                 "messageType": "text",
                                 "status": "read",
                                 "incoming": !mine,
                                 "editTime": -1,
                                 "expiration": -1
                             })
            }
            verify(Records.store("messages", records), Records.error)
        }

        function open(groupPermissions) {
            storeChat(groupPermissions)
            const page = createTemporaryObject(pageComponent, host)
            const inGroup = groupPermissions !== undefined
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": inGroup ? host.group : host.ann,
                                                       "type": inGroup ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser
                                                   })
            tryVerify(() => page.chatMessagesArea.rangeLoaded && page.chatMessagesArea.count === 4)
            return page
        }

        // The footer shown and laid out, the rows laid out with their check boxes.
        function settle(page) {
            tryVerify(() => page.selectionFooter.width > 0 && page.selectionFooter.deleteButton.width > 0)
            waitForRendering(page)
        }

        function rowOf(page, messageId) {
            const list = page.chatMessagesArea
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.delegate && row.delegate.messageId === messageId)
                    return row
            }
            return null
        }

        function init() {
            Rig.reset()
            verify(Records.clearAll())
        }

        function test_selectFromTheMenu() {
            const page = open()
            page.messageMenu.select(rowOf(page, "3").delegate.message)
            compare(page.selectionEnabled, true)
            compare(page.chatMessagesArea.selectedCount, 1)
            verify(page.selectionFooter.visible)
            compare(page.composer.visible, false)
            settle(page)
            compare(page.selectionFooter.selectedMessages, ["3"])
            mouseClick(rowOf(page, "4"))
            compare(page.selectionFooter.selectedMessages, ["3", "4"])
            // Wide once the page has laid the shown footer out.
            tryCompare(page.selectionFooter.counter, "text", "Messages selected: 2")
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(page.selectionEnabled, false)
            compare(page.chatMessagesArea.selectedCount, 0)
            tryCompare(page.messageField, "activeFocus", true)
        }

        function test_deleteForAll_data() {
            const self = GroupMemberInfo.PermissionDeleteSelfMessageForAll
            const others = GroupMemberInfo.PermissionDeleteOthersMessageForAll
            return [{
                    "tag": "one-to-one",
                    "permissions": undefined,
                    "ids": ["1", "2"],
                    "forAll": true
                }, {
                    "tag": "group, own only allowed, mixed",
                    "permissions": self,
                    "ids": ["1", "2"],
                    "forAll": false
                }, {
                    "tag": "group, own only allowed, own",
                    "permissions": self,
                    "ids": ["2", "4"],
                    "forAll": true
                }, {
                    "tag": "group, both allowed",
                    "permissions": self | others,
                    "ids": ["1", "2"],
                    "forAll": true
                }, {
                    "tag": "group, none",
                    "permissions": 0,
                    "ids": ["2"],
                    "forAll": false
                }]
        }

        // From the footer: the offer follows the selection; cancelling keeps the mode, an
        // accepted removal ends it.
        function test_deleteForAll(data) {
            const page = open(data.permissions)
            page.selectionEnabled = true
            settle(page)
            for (const id of data.ids)
                mouseClick(rowOf(page, id))
            mouseClick(page.selectionFooter.deleteButton)
            const dialog = page.deleteMessageAlert
            tryCompare(dialog, "opened", true)
            compare(dialog.canDeleteForAll, data.forAll)
            compare(dialog.messageIds, data.ids)
            mouseClick(findChild(dialog, "deleteMessageCancelButton"))
            tryCompare(dialog, "visible", false)
            compare(page.selectionEnabled, true)
            compare(page.chatMessagesArea.selectedCount, data.ids.length)
            mouseClick(page.selectionFooter.deleteButton)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(Journal.last("messages", "removeMessages").arguments, [data.ids, data.forAll])
            compare(page.selectionEnabled, false)
        }

        // A removal from the menu leaves the mode alone and is never for all in the favourites
        // chat's rule is the dialog's; here the one-to-one chat offers it.
        function test_removeFromTheMenu() {
            const page = open()
            page.messageMenu.remove(rowOf(page, "1").delegate.message)
            const dialog = page.deleteMessageAlert
            tryCompare(dialog, "opened", true)
            compare(dialog.messageIds, ["1"])
            compare(dialog.canDeleteForAll, true)
            compare(findChild(dialog, "checkBoxRemoveForAll").checked, true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        // The sender panel shows while a forward waits for this chat; its choice is the quote
        // bar's and stays after a click on the chosen entry.
        function test_senderVisibility() {
            const page = open()
            const panel = findChild(page, "forwardSenderVisibilityMenu")
            const quote = findChild(page, "quoteItem")
            compare(panel.visible, false)
            Messenger.forwarding.chatHash = host.ann
            Messenger.forwarding.messagesCount = 1
            tryCompare(panel, "visible", true)
            compare(quote.showSender, true)
            mouseClick(findChild(panel, "hideSenderItem"))
            compare(quote.showSender, false)
            mouseClick(findChild(panel, "hideSenderItem"))
            compare(quote.showSender, false)
            mouseClick(findChild(panel, "showSenderItem"))
            compare(quote.showSender, true)
            Messenger.forwarding.messagesCount = 0
            tryCompare(panel, "visible", false)
            Messenger.forwarding.chatHash = ""
        }

        function test_copySelected() {
            const page = open()
            const list = page.chatMessagesArea
            list.messageTextSelected("12", "Ann [01]\nt12")
            list.messageTextSelected("9", "Ann [02]\nt9")
            page.messageMenu.copySelected()
            compare(clipboard.text, "Ann [02]\nt9\n\nAnn [01]\nt12")
            compare(Journal.last("host", "showSnackbar").arguments[0], "Copied")
        }
    }
}
