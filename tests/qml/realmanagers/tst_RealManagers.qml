import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// A document on the real managers: what it asks the messenger to store is in the account
// database afterwards, and the models it shows follow.
TestHost {
    id: host

    Component {
        id: chats
        ChatListModel {
            persistor: Messenger.db.chats
        }
    }

    TestCase {
        name: "RealManagers"

        function test_theMessengerIsReal() {
            compare(String(Messenger.selfPkHash(true)).length, 44)
            compare(Messenger.connectionState, Messenger.Disconnected)
        }

        function test_storedChangesAreReadBack() {
            const model = createTemporaryObject(chats, host)
            compare(model.rowCount, 0)
            Messenger.chats.createFavorites()
            tryCompare(model, "rowCount", 1)
            verify(Rig.modelData(model, 0, "isFavorites"))
            const rows = Records.query("SELECT contactPkHash, favorites FROM chats")
            compare(rows.length, 1, Records.error)
            compare(rows[0].favorites, 1)
            compare(rows[0].contactPkHash, Messenger.myPkHash(true))
        }
    }
}
