import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The invitation page on the fakes: which language's template it asks for, how the template is
// filled, the copy, and the language chooser.
TestHost {
    id: host

    width: 900
    height: 900

    Component {
        id: pageComponent

        InvitationPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test

        property var page: null

        when: windowShown

        function init(): void {
            Rig.reset()
            Messenger.selfContactLink = "https://vorlane.invalid/redirect?to=long"
            page = createTemporaryObject(pageComponent, host)
            waitForRendering(page)
        }

        function test_languageCode_data() {
            // The locale of the test run is C.UTF-8, whose name is "C".
            return [
                        {"tag": "chosen", "invitation": "ru", "settings": "en", "code": "ru"},
                        {"tag": "none chosen", "invitation": "", "settings": "ar", "code": "ar"},
                        {"tag": "system chosen", "invitation": "system", "settings": "ru", "code": "ru"},
                        {"tag": "system interface", "invitation": "", "settings": "system",
                            "code": Qt.locale().name.substring(0, 2)}
                    ]
        }
        function test_languageCode(data) {
            AppSettings.language = data.settings
            App.invitationLanguage = data.invitation
            compare(page.languageCode, data.code)
            compare(Journal.last("app", "translate").arguments, [data.code, "Invitation.Message"])
        }

        function test_fill() {
            App.invitationLanguage = "en"
            // A link that looks like a pattern or a placeholder stays as it is; without a name
            // of its own the account is "My contact".
            Messenger.selfContactLink = "https://vorlane.invalid/r?a=$&b=%@"
            App.texts = {"en:Invitation.Message": "Hi\\n%@ and %@:\\n%@\\n"}
            page = createTemporaryObject(pageComponent, host)
            const label = findChild(page, "invitationLabel")
            tryCompare(label, "text", "Hi\nMy contact and My contact:\nhttps://vorlane.invalid/r?a=$&b=%@\n")
            Messenger.account.shortContactLink = "https://vorlane.invalid/c/abc"
            tryCompare(label, "text", "Hi\nMy contact and My contact:\nhttps://vorlane.invalid/c/abc\n")
            findChild(page, "copyButton").clicked()
            tryCompare(clipboard, "text", label.text)
            compare(Journal.last("host", "showSnackbar").arguments[0], "Copied")
        }

        function test_unknownLanguageShowsTheId() {
            App.invitationLanguage = "xx"
            compare(findChild(page, "invitationLabel").text, "Invitation.Message")
        }

        function test_chooser() {
            App.invitationLanguage = "en"
            compare(findChild(page, "languageRowValue").text, "English")
            mouseClick(findChild(page, "languageRowArea"))
            let chooser = null
            tryVerify(() => (chooser = findChild(host.mainWindow, "languageChooser")) !== null && chooser.opened)
            verify(findChild(chooser.contentItem, "language_en").checked)
            mouseClick(findChild(chooser.contentItem, "language_ru"))
            compare(App.invitationLanguage, "en", "a click only marks the row")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(host.mainWindow, "languageChooser") === null)
            compare(App.invitationLanguage, "en")

            mouseClick(findChild(page, "languageRowArea"))
            tryVerify(() => (chooser = findChild(host.mainWindow, "languageChooser")) !== null && chooser.opened)
            verify(findChild(chooser.contentItem, "language_en").checked)
            mouseClick(findChild(chooser.contentItem, "language_ar"))
            verify(findChild(chooser.contentItem, "language_ar").checked)
            mouseClick(findChild(chooser.contentItem, "chooserSave"))
            compare(App.invitationLanguage, "ar")
            compare(page.languageCode, "ar")
            compare(findChild(page, "languageRowValue").text, "Arabic")
            tryVerify(() => findChild(host.mainWindow, "languageChooser") === null)
        }
    }
}
