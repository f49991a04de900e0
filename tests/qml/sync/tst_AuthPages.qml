import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The three earlier onboarding pages, unwired: the access-check page's two states and the
// link page's right column.
TestHost {
    id: host

    width: 1280
    height: 800

    Component {
        id: progressComponent

        AuthProgressPage {
            anchors.fill: parent
        }
    }
    Component {
        id: linkComponent

        LinkPage {
            anchors.fill: parent
        }
    }
    Component {
        id: authComponent

        AuthPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AuthPages"
        when: windowShown

        function test_progressStates() {
            const page = createTemporaryObject(progressComponent, host)
            const status = findChild(page, "statusLabel")
            const check = () => {
                const failed = page.state === "AuthentificationFailed"
                compare(findChild(page, "busyIndicator").visible, !failed)
                compare(findChild(page, "failedImage").visible, failed)
                compare(status.text, failed ? "Error" : "Access check")
                tryCompare(findChild(page, "statusSpacer"), "height", failed ? 149 : 194)
            }
            compare(page.state, "AuthentificationInProgress")
            check()
            page.state = "AuthentificationFailed"
            check()
            compare(findChild(page, "failedImage").width, 114)
            mouseClick(status)
            check()
            mouseClick(status)
            compare(page.state, "AuthentificationFailed")
        }

        function test_linkPage() {
            const page = createTemporaryObject(linkComponent, host)
            verify(findChild(page, "linkRightColumn").width <= 336)
            compare(findChild(page, "remainingLabel").text, "4:53")
            compare(findChild(page, "qrStub").width, 232)
        }

        function test_authPage() {
            const page = createTemporaryObject(authComponent, host)
            const field = findChild(page, "authPasswordField")
            tryCompare(findChild(page, "authLogInButton"), "width", field.width)
            mouseClick(findChild(page, "authLogInButton"))
        }
    }
}
