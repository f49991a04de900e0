import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture

// The forward popup over stored chats and contacts on the fakes: receivers built from the
// current tab in ticking order (a group chat as a group), the favourites shortcut, a PIN asked
// before a tick and never for an untick, the 100-tick limit per list, and dropping the forward
// when it closes without receivers.
TestHost {
    id: host

    width: 900
    height: 700

    readonly property string own: Messenger.ownPkHash

    TestCase {
        name: "ForwardPopup"
        when: windowShown

        property var popup: null
        // A row held across a change that moves it; null once the row is destroyed.
        property var held: null

        function open() {
            popup = pushPopup("ForwardMessagePopup.qml")
            verify(popup)
            tryCompare(popup, "opened", true)
        }

        // The row of that name; "" names the favourites chat.
        function rowFor(list, name) {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                const content = row ? row.content : null
                if (!content)
                    continue
                if (name === "" ? content.favorites === true
                                : content.favorites !== true && (content.chatName ?? content.name) === name)
                    return row
            }
            return null
        }

        function click(list, name) {
            let row = null
            tryVerify(() => (row = rowFor(list, name)) !== null, 5000, name)
            mouseClick(row)
        }

        function init() {
            Rig.reset()
            verify(Records.clearAll())
            const set = Fixture.records()
            Fixture.addFavorites(set, 1, host.own)
            Fixture.addContactChat(set, 2, "Ann", host.own, 3000)
            Fixture.addGroupChat(set, 3, "Team", host.own, 2000)
            Fixture.addContactChat(set, 4, "Pin", host.own, 1000, {}, {
                                       "pinPass": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="
                                   })
            compare(Fixture.store(Records, set), "")
        }

        function cleanup() {
            if (popup && popup.opened) {
                popup.close()
                tryCompare(popup, "visible", false)
            }
        }

        function test_receiversInTickingOrder() {
            open()
            const chats = popup.chatsListView
            click(chats, "Team")
            click(chats, "Ann")
            compare(chats.selectedCount, 2)
            compare(popup.composer.canSend, true)
            const sent = []
            popup.send.connect((text, silent) => sent.push([text, silent]))
            popup.composer.text = "see this"
            popup.composer.textField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(sent, [["see this", false]])
            compare(Journal.last("forwarding", "selectReceivers").arguments,
                    [Fixture.groupUuid(3), Fixture.keyHash("Ann")])
            tryCompare(popup, "visible", false)
        }

        // Contacts ticked on the other tab are not receivers while the chats tab is current.
        function test_currentTabOnly() {
            open()
            popup.tabBar.currentIndex = 1
            click(popup.contactsListView, "Ann")
            compare(popup.composer.canSend, true)
            popup.tabBar.currentIndex = 0
            compare(popup.composer.canSend, false)
            click(popup.chatsListView, "Team")
            popup.composer.textField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(Journal.last("forwarding", "selectReceivers").arguments, [Fixture.groupUuid(3)])
        }

        function test_favouritesShortcut() {
            open()
            click(popup.chatsListView, "")
            compare(Journal.count("messages", "sendMessage"), 1)
            verify(Journal.count("forwarding", "reset") >= 1)
            compare(Journal.last("host", "showSnackbar").arguments[0], "Saved to Favorites")
            tryCompare(popup, "visible", false)
        }

        function test_favouritesTickedWithOthers() {
            open()
            click(popup.chatsListView, "Ann")
            click(popup.chatsListView, "")
            compare(Journal.count("messages", "sendMessage"), 0)
            compare(popup.chatsListView.selectedCount, 2)
        }

        // The PIN first: a tick only through its callback; an untick asks nothing.
        function test_pinBeforeTick() {
            open()
            click(popup.chatsListView, "Pin")
            compare(popup.chatsListView.selectedCount, 0)
            compare(Journal.count("host", "showPinPopup"), 1)
            Journal.last("host", "showPinPopup").arguments[1]()
            compare(popup.chatsListView.selectedCount, 1)
            click(popup.chatsListView, "Pin")
            compare(popup.chatsListView.selectedCount, 0)
            compare(Journal.count("host", "showPinPopup"), 1)
        }

        // While the PIN is asked, a message arriving in the chat moves it to the top, the
        // contact's new activity moves the contact: either rebuilds the row, and the right PIN
        // still ticks it.
        function test_pinTickOutlivesTheRow_data() {
            const pin = Fixture.keyHash("Pin")
            return [{
                    "tag": "chat",
                    "tab": 0,
                    "name": "Pin",
                    "table": "chats",
                    "before": null,
                    "moved": {"chatId": 4, "contactPkHash": pin, "name": "Pin", "lmTime": 9000, "lmMessageId": 0},
                    "field": "contactPkHash"
                }, {
                    "tag": "contact",
                    "tab": 1,
                    "name": "Pin",
                    "table": "contacts",
                    // Ann seen last: Pin's row comes after hers.
                    "before": {"contactId": 2, "pkHash": Fixture.keyHash("Ann"), "name": "Ann", "color": 2, "lastSeen": 5000},
                    "moved": {"contactId": 4, "pkHash": pin, "name": "Pin", "color": 4, "lastSeen": 9000,
                              "pinPass": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
                    "field": "pkHash"
                }]
        }
        function test_pinTickOutlivesTheRow(data) {
            if (data.before)
                verify(Records.store(data.table, data.before), Records.error)
            open()
            popup.tabBar.currentIndex = data.tab
            const list = data.tab === 0 ? popup.chatsListView : popup.contactsListView
            let row = null
            tryVerify(() => (row = rowFor(list, data.name)) !== null, 5000)
            held = row.content
            mouseClick(row)
            compare(Journal.count("host", "showPinPopup"), 1)
            // Taken now: the journal's record names the row's own objects, which go with it.
            const callback = Journal.last("host", "showPinPopup").arguments[1]
            verify(Records.store(data.table, data.moved), Records.error)
            tryCompare(this, "held", null)
            callback()
            compare(list.selectedCount, 1)
            compare(list.getCheckedData().map(checked => String(checked[data.field])), [Fixture.keyHash("Pin")])
        }

        function test_limit() {
            open()
            const list = popup.chatsListView
            for (let id = 1000; id < 1100; ++id)
                list.controller.checkedChanged(id, true, {})
            compare(list.selectedCount, 100)
            click(list, "Ann")
            compare(list.selectedCount, 100)
            compare(popup.contactsListView.selectedCount, 0)
        }

        function test_closeDropsForward() {
            open()
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(Journal.count("forwarding", "reset"), 1)
        }
    }
}
