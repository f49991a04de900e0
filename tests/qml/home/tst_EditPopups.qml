import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The own profile and contact edit popups: names checked after trimming every kind of white
// space, the own name's confirmation, the own name field empty without an account name, and a
// picked picture the store refuses leaving the popup as it was.
TestHost {
    id: host

    width: 1000
    height: 900

    UserInfo {
        id: contact
    }

    Component {
        id: userComponent

        UserInfo {}
    }

    TestCase {
        id: test

        when: windowShown

        property var popup: null

        function init(): void {
            Rig.reset()
            contact.name = "Boris"
            contact.organization = "Works"
            contact.position = "Lead"
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
            popup = null
        }

        function open(url: string): var {
            popup = host.pushPopup(url, {"user": contact})
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            return popup
        }

        function field(name: string): var {
            return findChild(popup, name)
        }

        function names_data() {
            return [
                {"tag": "empty", "typed": "", "stored": null},
                {"tag": "spaces", "typed": "   ", "stored": null},
                {"tag": "tab", "typed": "\t", "stored": null},
                {"tag": "no-break space", "typed": "\u00a0", "stored": null},
                {"tag": "em space and line feed", "typed": "\u2003\n", "stored": null},
                {"tag": "padded", "typed": " Anna ", "stored": "Anna"},
                {"tag": "tab and no-break space around", "typed": "\tAnna\u00a0", "stored": "Anna"},
                {"tag": "inner space kept", "typed": "Anna  Lee", "stored": "Anna  Lee"}
            ]
        }

        function test_ownName_data() {
            return names_data()
        }

        function test_ownName(data) {
            Messenger.account.configValues = {"user.name": "Boris"}
            open("MyProfileEditPopup.qml")
            field("nameTextField").textField.text = data.typed
            field("companyTextField").textField.text = "  New works "
            mouseClick(field("saveButton"))
            if (data.stored === null) {
                compare(field("nameTextField").errorType, "EmptyString")
                compare(Journal.count("host", "showConfirmationDialogMessage"), 0)
                verify(popup.visible)
                compare(contact.name, "Boris")
                return
            }
            // A changed name is confirmed first.
            compare(contact.name, "Boris")
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], "Are you sure you want to change your name?")
            dialog[5]()
            compare(contact.name, data.stored)
            compare(contact.organization, "New works")
            tryCompare(popup, "visible", false)
        }

        function test_contactName_data() {
            return names_data()
        }

        function test_contactName(data) {
            const ann = "a2V5LW9uZQ=="
            verify(Records.store("users", {"userId": 1, "pkHash": ann, "name": "Boris"}),
                   Records.error)
            verify(Records.store("contacts", {"contactId": 1, "pkHash": ann, "name": "Boris"}),
                   Records.error)
            const user = createTemporaryObject(userComponent, host, {"pkHash": ann})
            tryCompare(user, "valid", true)
            popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            compare(field("nameTextField").textField.text, "Boris")
            field("nameTextField").textField.text = data.typed
            mouseClick(field("saveButton"))
            if (data.stored === null) {
                compare(field("nameTextField").errorType, "EmptyString")
                verify(popup.visible)
            } else {
                tryCompare(popup, "visible", false)
            }
            const rows = Records.query("SELECT name FROM contacts WHERE pkHash = '" + ann + "'")
            compare(rows[0].name, data.stored ?? "Boris")
            tryCompare(user, "name", data.stored ?? "Boris")
        }

        // Without a name of the account's own the field starts empty, showing its hint; the
        // unchanged own name saves without asking.
        function test_ownNameField() {
            contact.name = "My contact"
            Messenger.account.configValues = {}
            open("MyProfileEditPopup.qml")
            compare(field("nameTextField").textField.text, "")
            popup.close()
            Messenger.account.configValues = {"user.name": "My contact"}
            open("MyProfileEditPopup.qml")
            compare(field("nameTextField").textField.text, "My contact")
            mouseClick(field("saveButton"))
            compare(Journal.count("host", "showConfirmationDialogMessage"), 0)
            tryCompare(popup, "visible", false)
        }

        // Each picked picture gets a crop editor of its own, gone once it closes; its Ok hands
        // the square to the popup, which stores it as "temporary".
        function test_cropEditorPerPicture() {
            open("MyProfileEditPopup.qml")
            const window = host.Window.window
            popup.cropPicture(Qt.resolvedUrl("fixtures/picture-4000x3000.png"))
            let image = null
            tryVerify(() => {
                          image = findChild(window, "cropImage")
                          return image !== null && image.status === Image.Ready
                      }, 5000)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(window, "cropImage") === null, 5000)
            const saved = Journal.last("avatarStorage", "saveImage").arguments
            compare(saved[0], "temporary")
            verify(saved[1].endsWith("/fixtures/picture-4000x3000.png"), saved[1])
            compare(popup.newSource, saved[1])

            popup.cropPicture(Qt.resolvedUrl("fixtures/picture-4000x3000.png"))
            tryVerify(() => findChild(window, "cropImage") !== null, 5000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(window, "cropImage") === null, 5000)
            compare(Journal.count("avatarStorage", "saveImage"), 1)
        }

        // A picture the store could not read: the avatar stays, the popup says so; a good one
        // is kept as "temporary" until the popup closes.
        function test_pickedPicture() {
            open("MyProfileEditPopup.qml")
            const before = popup.avatarSource
            Messenger.avatarStorage.saveResult = false
            popup.avatarCropped("/tmp/unreadable.png", Qt.point(1, 2), Qt.size(30, 30))
            compare(popup.avatarSource, before)
            compare(popup.newSource, "")
            verify(findChild(popup, "pictureError").visible)

            Messenger.avatarStorage.saveResult = true
            popup.avatarCropped("/tmp/good.png", Qt.point(1, 2), Qt.size(30, 30))
            verify(!findChild(popup, "pictureError").visible)
            verify(popup.avatarSource.startsWith("image://avatar/temporary"))
            compare(popup.newSource, "/tmp/good.png")
            Journal.clear()
            popup.close()
            tryCompare(popup, "visible", false)
            compare(Journal.last("avatarStorage", "saveImage").arguments.slice(0, 2), ["temporary", ""])
        }
    }
}
