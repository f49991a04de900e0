import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture

// Search texts that are operators or quotes in a full-text query, over a real account: each one
// finds its chat, its contact and its message, and no query fails (a failure is a log line,
// which fails the run).
TestHost {
    id: host

    readonly property string own: Messenger.myPkHash(true)

    width: 400
    height: 300

    Component {
        id: chatsComponent

        ChatListModel {
            persistor: Messenger.db.chats
        }
    }
    Component {
        id: contactsComponent

        ContactListModel {
            persistor: Messenger.db.contacts
        }
    }
    Component {
        id: messagesComponent

        GlobalMessageSearchListModel {
            persistor: Messenger.db.messages
        }
    }

    TestCase {
        name: "Search"
        when: windowShown

        function fill() {
            const set = Fixture.records()
            const names = ["Pat O'Brien", "e-mail desk", "NOT now", "Say a\"b", "Plain Ann"]
            const texts = ["ask o'brien today", "send the e-mail", "NOT yet", "quote a\"b here", "plain words"]
            for (let i = 0; i < names.length; ++i) {
                const peer = Fixture.addContactChat(set, i + 1, names[i], host.own, 1000 + i)
                set.messages.push(Fixture.message(i + 1, peer, host.own, "text", texts[i], 1000 + i, {
                                                      "incoming": true
                                                  }))
            }
            compare(Fixture.store(Records, set), "")
        }

        function rows(model, role) {
            const values = []
            for (let row = 0; row < model.rowCount; ++row)
                values.push(Rig.modelData(model, row, role))
            return values.sort()
        }

        function init() {
            Rig.reset()
            fill()
        }

        function test_operatorsAndQuotes_data() {
            return [{
                    "tag": "apostrophe",
                    "typed": "o'brien",
                    "name": "Pat O'Brien",
                    "text": "ask o'brien today"
                }, {
                    "tag": "hyphen",
                    "typed": "e-mail",
                    "name": "e-mail desk",
                    "text": "send the e-mail"
                }, {
                    "tag": "operator word",
                    "typed": "NOT",
                    "name": "NOT now",
                    "text": "NOT yet"
                }, {
                    "tag": "double quote",
                    "typed": "a\"b",
                    "name": "Say a\"b",
                    "text": "quote a\"b here"
                }, {
                    "tag": "prefix of the last word",
                    "typed": "O'Bri",
                    "name": "Pat O'Brien",
                    "text": "ask o'brien today"
                }]
        }

        function test_operatorsAndQuotes(data) {
            const chats = createTemporaryObject(chatsComponent, host)
            const contacts = createTemporaryObject(contactsComponent, host)
            const messages = createTemporaryObject(messagesComponent, host)
            tryCompare(chats, "rowCount", 5)
            chats.nameFilter = data.typed
            contacts.nameFilter = data.typed
            messages.textFilter = data.typed
            tryVerify(() => JSON.stringify(rows(chats, "name")) === JSON.stringify([data.name]), 5000,
                      JSON.stringify(rows(chats, "name")))
            tryVerify(() => JSON.stringify(rows(contacts, "name")) === JSON.stringify([data.name]), 5000,
                      JSON.stringify(rows(contacts, "name")))
            tryVerify(() => JSON.stringify(rows(messages, "text")) === JSON.stringify([data.text]), 5000,
                      JSON.stringify(rows(messages, "text")))
        }
    }
}
