import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture

// The hiding password and the chat PIN over a real account: hiding a chat behind a new password,
// revealing it by typing the password into the chat list's search and showing it again, with the
// stored flags read back; the stored forms of the password and the PIN recomputed by python3's
// hashlib from their salt and count; the forgotten PIN, which deletes that conversation alone.
// The secrets typed here must reach no log line (qml_chats_secrets_unlogged).
TestHost {
    id: host

    readonly property string own: Messenger.myPkHash(true)
    readonly property string password: "Wombat-4471"
    readonly property string pin: "7319"
    property var popup: null
    property int goneOn: 0

    width: 800
    height: 700

    function goOn() {
        ++host.goneOn
    }

    // Pointed at their records once these are stored.
    UserInfo {
        id: ann
    }
    UserInfo {
        id: ben
    }
    ChatInfo {
        id: favorites
    }

    Component {
        id: pageComponent

        ChatsPage {
            width: 360
            height: 700
            searchDelay: 30
        }
    }

    TestCase {
        name: "Secrets"
        when: windowShown

        // Ann's and Ben's chats and the favourites chat, two messages each way in every one.
        function fill() {
            const set = Fixture.records()
            const annHash = Fixture.addContactChat(set, 1, "Ann", host.own, 3000)
            const benHash = Fixture.addContactChat(set, 2, "Ben", host.own, 2000)
            Fixture.addFavorites(set, 3, host.own)
            let id = 0
            for (const peer of [annHash, benHash, host.own]) {
                set.messages.push(Fixture.message(++id, peer, host.own, "text", "hello " + id, 1000 + id, {
                                                      "incoming": peer !== host.own
                                                  }))
                set.messages.push(Fixture.message(++id, host.own, peer, "text", "hi " + id, 1000 + id))
            }
            compare(Fixture.store(Records, set), "")
            ann.pkHash = annHash
            ben.pkHash = benHash
            favorites.pkHash = host.own
            tryVerify(() => ann.valid && ben.valid && favorites.valid)
        }

        function popupOf(url, properties) {
            host.popup = host.pushPopup(url, properties)
            verify(host.popup)
            tryCompare(host.popup, "opened", true)
            waitForRendering(host)
            return host.popup
        }

        function type(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function click(name) {
            const item = findChild(host.popup, name)
            tryVerify(() => item.visible && item.width > 0 && item.height > 0)
            waitForItemPolished(item.parent)
            waitForRendering(host)
            mouseClick(item)
        }

        function flags(pkHash) {
            const chat = Records.query("SELECT hidden FROM chats WHERE contactPkHash = '" + pkHash + "'")
            const contact = Records.query("SELECT hidden FROM contacts WHERE pkHash = '" + pkHash + "'")
            return [chat.length ? chat[0].hidden : -1, contact.length ? contact[0].hidden : -1]
        }

        // The digest python3 computes from a stored form's count and salt and the secret, and the
        // stored digest; the secret goes through standard input, never a command line.
        function recomputed(stored, secret) {
            const parts = stored.split("$")
            compare(parts.length, 4)
            compare(parts[0], "pbkdf2-sha256")
            const script = "import sys, hashlib, base64\n" + "stored, secret = sys.stdin.read().split('\\n', 1)\n"
                         + "_, count, salt, digest = stored.split('$')\n"
                         + "raw = base64.b64decode(salt, validate=True)\n"
                         + "print(len(raw), int(count), base64.b64encode(hashlib.pbkdf2_hmac('sha256', secret.encode('utf-8'), raw, int(count))).decode())"
            const answer = Rig.runPython(script, stored + "\n" + secret)
            verify(!answer.startsWith("<"), answer)
            const fields = answer.split(" ")
            return {
                "saltBytes": Number(fields[0]),
                "count": Number(fields[1]),
                "digest": fields[2],
                "stored": parts[3]
            }
        }

        function messages() {
            return Records.query("SELECT senderPkHash AS s, receiverPkHash AS r FROM messages ORDER BY messageId").map(
                        row => row.s + ">" + row.r)
        }

        function init() {
            Rig.reset()
            host.goneOn = 0
            host.Window.window.requestActivate()
            fill()
        }

        function cleanup() {
            if (host.popup && host.popup.opened)
                host.popup.close()
            host.popup = null
            for (const info of [ann, ben, favorites])
                info.pkHash = ""
        }

        function test_hideRevealShow() {
            popupOf("HideEntryPopup.qml", {
                        "hiddenObject": ann
                    })
            type(host.password)
            keyClick(Qt.Key_Return)
            type(host.password)
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            tryCompare(ann, "hidden", true)
            compare(flags(ann.pkHash), [1, 1])
            compare(flags(ben.pkHash), [0, 0])

            const stored = AppSettings.hidePasswordValue
            const form = recomputed(stored, host.password)
            compare(form.count, 4000)
            compare(form.saltBytes, 16)
            compare(form.digest, form.stored)
            verify(stored.indexOf(host.password) < 0, "the password is stored in the clear")

            // The chat list leaves Ann out until the password is typed into its search.
            const page = createTemporaryObject(pageComponent, host)
            tryCompare(page.chatList, "count", 2)
            page.focusToSearch()
            type(host.password.substr(0, 6))
            tryCompare(page.chatList, "count", 0)
            type(host.password.substr(6))
            verify(page.chatsModel.showHidden)
            tryCompare(page.chatList, "count", 1)
            compare(Rig.modelData(page.chatsModel, 0, "name"), "Ann")

            popupOf("ShowEntryPopup.qml", {
                        "showObject": ann
                    })
            click("okButton")
            tryCompare(host.popup, "visible", false)
            tryCompare(ann, "hidden", false)
            compare(flags(ann.pkHash), [0, 0])
            page.searchField.hideSearch()
            tryCompare(page.chatList, "count", 3)
        }

        function test_pinStoredFormAndCheck() {
            popupOf("PinEntryPopup.qml", {
                        "pinObject": ann
                    })
            type(host.pin)
            type(host.pin)
            tryCompare(host.popup, "visible", false)
            tryVerify(() => ann.pinPass !== "")
            const rows = Records.query("SELECT pinPass FROM contacts WHERE pkHash = '" + ann.pkHash + "'")
            compare(rows.length, 1)
            const form = recomputed(rows[0].pinPass, host.pin)
            compare(form.count, 40000)
            compare(form.saltBytes, 16)
            compare(form.digest, form.stored)
            verify(rows[0].pinPass.indexOf(host.pin) < 0, "the PIN is stored in the clear")

            // Opening the chat asks for it: a wrong one keeps the popup, the right one goes on.
            popupOf("PinEntryPopup.qml", {
                        "pinObject": ann,
                        "callback": host.goOn
                    })
            type("0000")
            verify(host.popup.visible)
            verify(host.popup.inputError)
            type(host.pin)
            tryCompare(host.popup, "visible", false)
            tryCompare(host, "goneOn", 1)
            compare(Records.query("SELECT pinPass FROM contacts WHERE pkHash = '" + ann.pkHash + "'")[0].pinPass,
                    rows[0].pinPass)
        }

        function test_forgotPin_data() {
            return [{
                    "tag": "one-to-one",
                    "object": () => ann,
                    "removed": () => [ann.pkHash + ">" + host.own, host.own + ">" + ann.pkHash]
                }, {
                    "tag": "favourites",
                    "object": () => favorites,
                    "removed": () => [host.own + ">" + host.own, host.own + ">" + host.own]
                }]
        }

        function test_forgotPin(data) {
            const object = data.object()
            object.updatePinPass(host.pin)
            tryVerify(() => object.pinPass !== "")
            const before = messages()
            compare(before.length, 6)
            popupOf("PinEntryPopup.qml", {
                        "pinObject": object,
                        "callback": host.goOn
                    })
            click("forgotButton")
            click("deleteButton")
            click("deleteButton")
            tryCompare(host.popup, "visible", false)
            tryCompare(object, "pinPass", "")
            tryCompare(host, "goneOn", 1)
            const removed = data.removed()
            const kept = before.filter(pair => removed.indexOf(pair) < 0)
            compare(kept.length, 4)
            tryVerify(() => JSON.stringify(messages()) === JSON.stringify(kept), 5000, JSON.stringify(messages()))
        }
    }
}
