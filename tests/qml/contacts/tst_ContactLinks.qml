import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ContactFixture.js" as Fixture

// Adding a contact by link on the fakes: the add-contact popup's checks without blocking, the
// duplicate warning and the confirmation.
TestHost {
    id: host

    width: 800
    height: 700

    Component {
        id: addComponent

        AddContactPopup {}
    }
    Component {
        id: warningComponent

        SameContactAdditionWarningPopup {}
    }
    Component {
        id: errorComponent

        ErrorDialog {
            message: "Incorrect link"
        }
    }
    Component {
        id: confirmComponent

        ConfirmContactAdditionPopup {}
    }

    TestCase {
        name: "ContactLinks"
        when: windowShown

        readonly property string shortLink: "https://vorlane.invalid/s/abc"
        readonly property string contactUrl: "tavrel://importcontact?contact=e30="

        function open(component: var, properties: var): var {
            const popup = createTemporaryObject(component, host, properties ?? {})
            popup.open()
            tryCompare(popup, "opened", true)
            return popup
        }
        function type(popup: var, text: string): void {
            findChild(popup.contentItem, "linkTextField").text = text
        }

        function init() {
            Rig.reset()
            Messenger.contacts.contactLinks = [contactUrl]
            Messenger.contacts.linkCard = {"pkHash": Fixture.keyHash(1), "name": "Ann"}
            Messenger.contacts.linkIsMine = false
            Messenger.contacts.linkIsNew = true
            Messenger.contacts.holdLinkChecks = false
            Messenger.contacts.importResult = true
        }

        // The one button of the error dialog and of the duplicate warning: "OK" in Latin letters
        // in English, "Ок" in Cyrillic ones in Russian (the id's own letters).
        function test_okButtonText_data() {
            const rows = []
            const texts = {
                "en": "OK",
                "ru": "\u041E\u043A",
                "ar": "\u062D\u0633\u0646\u064B\u0627"
            }
            for (const language of ["en", "ru", "ar"])
                for (const dialog of ["error", "warning"])
                    rows.push({
                                  "tag": dialog + " " + language,
                                  "language": language,
                                  "dialog": dialog,
                                  "text": texts[language]
                              })
            return rows
        }
        function test_okButtonText(data) {
            Rig.setLanguage(data.language)
            const popup = data.dialog === "error"
                    ? open(errorComponent)
                    : open(warningComponent, {
                               "contactImportCard": {
                                   "pkHash": Fixture.keyHash(1),
                                   "name": "Ann"
                               }
                           })
            // The dialog's button lies in its footer, the warning's in its content.
            const button = data.dialog === "error" ? findChild(popup, "errorDialogButton")
                                                   : findChild(popup.contentItem, "okButton")
            compare(button.text, data.text)
        }

        function test_check_data() {
            return [
                        {"tag": "empty", "text": "  ", "mine": false, "error": "Incorrect link"},
                        {"tag": "no contact link", "text": "https://example.org", "mine": false, "error": "Incorrect link"},
                        {"tag": "own link", "text": "tavrel://importcontact?contact=e30=", "mine": true,
                            "error": "You are not able to add yourself to contacts"},
                        {"tag": "valid, padded", "text": " \n tavrel://importcontact?contact=e30=\t", "mine": false, "error": ""}
                    ]
        }
        function test_check(data) {
            Messenger.contacts.linkIsMine = data.mine
            const popup = open(addComponent)
            type(popup, data.text)
            keyClick(Qt.Key_Return)
            compare(Journal.last("contacts", "checkLink").arguments, [data.text.trim()])
            const field = findChild(popup.contentItem, "linkTextField")
            compare(field.errorText, data.error)
            compare(popup.visible, data.error !== "")
            if (data.error === "")
                compare(Journal.last("host", "addContact").arguments, [contactUrl])
            else
                compare(Journal.count("host", "addContact"), 0)
            // Editing keeps the error until the next check.
            type(popup, "x")
            compare(field.errorText, data.error)
        }

        // A short link is looked up once: Continue and Return wait for the answer, which hands on
        // the contact URL the lookup gave, so nothing after it looks the link up again.
        function test_shortLinkChecksOnce() {
            Messenger.contacts.holdLinkChecks = true
            Messenger.contacts.contactLinks = [shortLink]
            const popup = open(addComponent)
            type(popup, shortLink)
            mouseClick(findChild(popup.contentItem, "continueButton"))
            verify(popup.busy)
            compare(findChild(popup.contentItem, "continueButton").enabled, false)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(Journal.count("contacts", "checkLink"), 1)
            Messenger.contacts.answerLinkChecks()
            tryCompare(popup, "visible", false)
            compare(Journal.last("host", "addContact").arguments, [shortLink])
            compare(Journal.count("contacts", "checkLink"), 1)
        }

        function test_escapeDuringCheck() {
            Messenger.contacts.holdLinkChecks = true
            const popup = open(addComponent)
            type(popup, contactUrl)
            keyClick(Qt.Key_Return)
            verify(popup.busy)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            Messenger.contacts.answerLinkChecks()
            compare(Journal.count("host", "addContact"), 0)
        }

        function test_warning_data() {
            return [
                        {"tag": "stored contact", "stored": true, "name": "Edited", "organization": "Stored org"},
                        {"tag": "card only", "stored": false, "name": "Card <b>name</b>", "organization": ""}
                    ]
        }
        function test_warning(data) {
            if (data.stored) {
                Records.store("users", Fixture.user(1, "Profile"))
                Records.store("contacts", Fixture.contact(1, "Edited", {
                                                              "nameEdited": true,
                                                              "organization": "Stored org",
                                                              "organizationEdited": true
                                                          }))
            }
            const popup = open(warningComponent, {
                                   "contactImportCard": {
                                       "pkHash": Fixture.keyHash(1),
                                       "name": "Card <b>name</b>",
                                       "organization": "",
                                       "position": ""
                                   }
                               })
            tryCompare(findChild(popup.contentItem, "sameContactName"), "text", data.name)
            compare(findChild(popup.contentItem, "sameContactOrganization").visible, data.organization !== "")
            compare(findChild(popup.contentItem, "sameContactPosition").visible, false)
            compare(findChild(popup.contentItem, "okButton").text, "OK")
            keyClick(Qt.Key_Return)
            compare(Journal.last("host", "openChat").arguments.slice(0, 2),
                    [Fixture.keyHash(1), PeerData.PeerTypeUser])
            tryCompare(popup, "visible", false)
        }

        function test_confirm_data() {
            return [
                        {"tag": "new user", "mine": false, "isNew": true, "imported": true,
                            "chat": 1, "warning": 0, "open": false},
                        {"tag": "stored contact", "mine": false, "isNew": false, "imported": true,
                            "chat": 0, "warning": 1, "open": false},
                        {"tag": "refused", "mine": false, "isNew": true, "imported": false,
                            "chat": 0, "warning": 0, "open": true},
                        {"tag": "own link", "mine": true, "isNew": false, "imported": true,
                            "chat": 0, "warning": 0, "open": true}
                    ]
        }
        function test_confirm(data) {
            Messenger.contacts.linkIsMine = data.mine
            Messenger.contacts.linkIsNew = data.isNew
            Messenger.contacts.importResult = data.imported
            const popup = open(confirmComponent, {"contactLink": contactUrl})
            compare(findChild(popup.contentItem, "confirmContactName").text, "Ann")
            compare(findChild(popup.contentItem, "confirmContactOrganization").visible, false)
            mouseClick(findChild(popup.contentItem, "yesButton"))
            compare(Journal.count("host", "openChat"), data.chat)
            compare(Journal.count("host", "pushPopup"), data.warning)
            compare(findChild(popup.contentItem, "confirmContactError").visible, data.mine)
            compare(Journal.count("contacts", "importContact"), data.isNew && !data.mine ? 1 : 0)
            if (!data.open)
                tryCompare(popup, "visible", false)
            else
                compare(popup.visible, true)
        }
    }
}
