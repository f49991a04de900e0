import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The edit popups over a real account: the own name, organisation and position reach the
// account and the contact link's card (read back by python3), a contact's own photo is stored
// and restored, and a picked file that is no picture changes nothing.
TestHost {
    id: host

    width: 1000
    height: 900

    // The card inside a contact link: the "contact" value of the address in "to", from Base64
    // (URL alphabet) and JSON.
    readonly property string cardOfLink: "import sys, json, base64, urllib.parse as p\n"
        + "link = p.urlsplit(sys.stdin.read().strip())\n"
        + "inner = p.urlsplit(p.parse_qs(link.query)['to'][0])\n"
        + "data = p.parse_qs(inner.query)['contact'][0]\n"
        + "print(json.dumps(json.loads(base64.urlsafe_b64decode(data + '=' * (-len(data) % 4)))))\n"
    readonly property string picture: Format.urlToPathLocal(Qt.resolvedUrl("../home/fixtures/picture-4000x3000.png"))
    readonly property string notAPicture: Format.urlToPathLocal(Qt.resolvedUrl("tst_ProfileEditing.qml"))

    Component {
        id: userComponent

        UserInfo {}
    }

    TestCase {
        name: "ProfileEditing"
        when: windowShown

        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function field(popup: var, name: string): var {
            return findChild(popup, name).textField
        }

        function test_ownProfile() {
            const user = createTemporaryObject(userComponent, host, {"pkHash": String(Messenger.selfPkHash())})
            const popup = host.pushPopup("MyProfileEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            field(popup, "nameTextField").text = "  Анна Петрова\u00a0"
            field(popup, "companyTextField").text = "Northwind & Co "
            field(popup, "positionTextField").text = "\tDesigner"
            mouseClick(findChild(popup, "saveButton"))
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            tryCompare(popup, "visible", false)

            compare(Messenger.account.config("user.name"), "Анна Петрова")
            compare(Messenger.account.config("user.organization"), "Northwind & Co")
            compare(Messenger.account.config("user.position"), "Designer")
            compare(user.name, "Анна Петрова")
            const card = JSON.parse(Rig.runPython(host.cardOfLink, Messenger.selfContactLink))
            compare(card.name, "Анна Петрова")
            compare(card.org, "Northwind & Co")
            compare(card.post, "Designer")
            compare(card.fing, String(Messenger.selfPkHash(true)))
        }

        function test_contactPhoto() {
            const ann = "YW5uLXB1YmxpYy1rZXktaGFzaC0wMDAwMDAwMDAwMDA="
            verify(Records.store("users", {"userId": 1, "pkHash": ann, "name": "Ann"}), Records.error)
            verify(Records.store("contacts", {"contactId": 1, "pkHash": ann, "name": "Ann"}), Records.error)
            const user = createTemporaryObject(userComponent, host, {"pkHash": ann})
            tryCompare(user, "valid", true)
            verify(!user.avatarEdited)
            const storage = Messenger.avatarStorage

            // A file that is no picture: nothing stored, the popup says so.
            let popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            popup.avatarCropped(host.notAPicture, Qt.point(0, 0), Qt.size(100, 100))
            verify(findChild(popup, "pictureError").visible)
            compare(storage.getImagePath("temporary"), "")
            mouseClick(findChild(popup, "saveButton"))
            tryCompare(popup, "visible", false)
            compare(storage.getImagePath(ann), "")
            verify(!user.avatarEdited)

            // A picture: stored as the contact's private photo on Save, temporary gone.
            popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            popup.avatarCropped(host.picture, Qt.point(500, 0), Qt.size(3000, 3000))
            verify(!findChild(popup, "pictureError").visible)
            verify(storage.getImagePath("temporary") !== "")
            mouseClick(findChild(popup, "saveButton"))
            tryCompare(popup, "visible", false)
            compare(storage.getImagePath("temporary"), "")
            const stored = storage.getImagePath(ann)
            verify(stored !== "")
            tryCompare(user, "avatarEdited", true)
            // Stored: a new look at the contact reads it.
            const again = createTemporaryObject(userComponent, host, {"pkHash": ann})
            tryCompare(again, "valid", true)
            verify(again.avatarEdited)

            // The restore button puts back the contact's own data, photo included.
            popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            verify(findChild(popup, "revertPublicButton").visible)
            ignoreWarning(/revertPublicImage Public avatar not found/)
            findChild(popup, "revertPublicButton").clicked()
            tryCompare(popup, "visible", false)
            tryCompare(user, "avatarEdited", false)
            compare(storage.getImagePath(ann), "")

            // Stored again, then restored from the photo menu: the private copy goes.
            popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            popup.avatarCropped(host.picture, Qt.point(500, 0), Qt.size(3000, 3000))
            mouseClick(findChild(popup, "saveButton"))
            tryCompare(popup, "visible", false)
            tryCompare(user, "avatarEdited", true)
            verify(storage.getImagePath(ann) !== "")
            popup = host.pushPopup("contacts/ContactEditPopup.qml", {"user": user})
            tryCompare(popup, "opened", true)
            verify(user.avatarEdited)
            // Ann published no photo of her own.
            ignoreWarning(/revertPublicImage Public avatar not found/)
            findChild(popup, "reloadItem").clicked()
            tryCompare(user, "avatarEdited", false)
            compare(storage.getImagePath(ann), "")
        }
    }
}
