import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The own profile on a linked device: the short link once the server gave one, else the full
// one; copying it, the invitation page, the edit popup on the same profile, and the log-out row
// with its confirmation. (The main device's QR code is in the screen test.)
TestHost {
    id: host

    width: 900
    height: 1400

    Component {
        id: pageComponent

        MyProfilePage {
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

        function test_link() {
            const label = findChild(page, "linkLabel")
            compare(label.text, "https://vorlane.invalid/redirect?to=long")
            Messenger.account.shortContactLink = "https://vorlane.invalid/c/abc"
            compare(label.text, "https://vorlane.invalid/c/abc")
            mouseClick(findChild(page, "copyLinkButton"))
            tryCompare(clipboard, "text", "https://vorlane.invalid/c/abc")
            compare(Journal.last("host", "showSnackbar").arguments[0], "Link copied")
            clipboard.text = ""
            tryCompare(clipboard, "text", "")
            mouseClick(findChild(page, "linkBoxArea"))
            tryCompare(clipboard, "text", "https://vorlane.invalid/c/abc")
            compare(Journal.count("host", "showSnackbar"), 2)
        }

        function test_actions() {
            verify(!findChild(page, "qrFrame").visible)
            verify(findChild(page, "contactIllustration").visible)
            mouseClick(findChild(page, "inviteButton"))
            compare(Journal.last("host", "changeView").arguments[0], "InvitationPage.qml")
            page.edit()
            const popup = Journal.last("host", "pushPopup").arguments
            compare(popup[0], "MyProfileEditPopup.qml")
            verify(Messenger.compareBase64(popup[1].user.pkHash, String(Messenger.selfPkHash())))
            host.popPopup()
        }

        function test_logOut() {
            const row = findChild(page, "logOutRow")
            verify(row.visible)
            row.forceActiveFocus()
            keyClick(Qt.Key_Return)
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], "Do you really want to log out of your profile?")
            compare(dialog[2], "Log out")
            compare(dialog[4], true)
            compare(Journal.count("sync", "deleteSync"), 0)
            dialog[5]()
            compare(Journal.count("sync", "deleteSync"), 1)
        }
    }
}
