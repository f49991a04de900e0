import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The popup that shows a hidden chat again: its texts for a contact and for a group or the
// favourites chat, OK storing the flag, and Cancel, Escape and Return leaving the chat hidden.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    property var popup: null

    // Pointed at their records once these are stored.
    UserInfo {
        id: user
    }
    GroupInfo {
        id: group
    }
    ChatInfo {
        id: favorites
    }

    TestCase {
        name: "ShowEntryPopup"
        when: windowShown

        function objectOf(kind) {
            return kind === "contact" ? user : kind === "group" ? group : favorites
        }

        function open(object) {
            host.popup = host.pushPopup("ShowEntryPopup.qml", {
                                            "showObject": object
                                        })
            verify(host.popup)
            tryCompare(host.popup, "opened", true)
            waitForRendering(host)
            return host.popup
        }

        // The stored flag of the kind's record, and of its chat.
        function hiddenStored(kind) {
            const chat = kind === "contact" ? "contactPkHash = '" + user.pkHash + "'"
                                            : kind === "group" ? "groupUuid = '" + group.uuid + "'"
                                                               : "contactPkHash = '" + host.own + "'"
            const flags = Records.query("SELECT hidden FROM chats WHERE " + chat).map(row => row.hidden)
            if (kind === "contact")
                flags.push(Records.query("SELECT hidden FROM contacts WHERE pkHash = '" + user.pkHash + "'")[0].hidden)
            if (kind === "group")
                flags.push(Records.query("SELECT hidden FROM groups WHERE uuid = '" + group.uuid + "'")[0].hidden)
            compare(flags.length, kind === "favorites" ? 1 : 2)
            verify(flags.every(flag => flag === flags[0]), JSON.stringify(flags))
            return flags[0] === 1
        }

        function init() {
            Rig.reset()
            host.Window.window.requestActivate()
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, 0, {
                                       "hidden": true
                                   }, {
                                       "hidden": true
                                   })
            Fixture.addGroupChat(set, 2, "Team", host.own, 0, {
                                     "hidden": true
                                 })
            set.groups[0].hidden = true
            Fixture.addFavorites(set, 3, host.own, {
                                     "hidden": true
                                 })
            compare(Fixture.store(Records, set), "")
            user.pkHash = Fixture.keyHash("Ann")
            group.uuid = Fixture.groupUuid(2)
            favorites.pkHash = host.own
            tryVerify(() => user.valid && group.valid && favorites.valid)
        }

        function cleanup() {
            if (host.popup)
                host.popup.destroy()
            host.popup = null
        }

        function test_texts_data() {
            return [{
                    "tag": "contact",
                    "title": "Stop hiding chat and contact?",
                    "text": "Chat and contact will be visible in list"
                }, {
                    "tag": "group",
                    "title": "Unhide this chat?",
                    "text": "Chat will be visible in chat list"
                }, {
                    "tag": "favorites",
                    "title": "Unhide this chat?",
                    "text": "Chat will be visible in chat list"
                }]
        }

        function test_texts(data) {
            const popup = open(objectOf(data.tag))
            compare(popup.title, data.title)
            compare(findChild(popup, "messageLabel").text, data.text)
        }

        function test_ok_data() {
            return [{
                    "tag": "contact"
                }, {
                    "tag": "group"
                }, {
                    "tag": "favorites"
                }]
        }

        function test_ok(data) {
            const object = objectOf(data.tag)
            verify(hiddenStored(data.tag))
            const popup = open(object)
            mouseClick(findChild(popup, "okButton"))
            tryCompare(popup, "visible", false)
            compare(Journal.last("host", "updateChatHidden").arguments[1], false)
            tryVerify(() => !hiddenStored(data.tag))
            tryCompare(object, "hidden", false)
        }

        function test_keptHidden_data() {
            return [{
                    "tag": "Cancel",
                    "action": () => mouseClick(findChild(host.popup, "cancelButton"))
                }, {
                    "tag": "Escape",
                    "action": () => keyClick(Qt.Key_Escape)
                }, {
                    "tag": "Return",
                    "action": () => keyClick(Qt.Key_Return)
                }, {
                    "tag": "Enter",
                    "action": () => keyClick(Qt.Key_Enter)
                }]
        }

        function test_keptHidden(data) {
            const popup = open(user)
            data.action()
            tryCompare(popup, "visible", false)
            compare(Journal.count("host", "updateChatHidden"), 0)
            verify(hiddenStored("contact"))
        }
    }
}
