import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// A message's link as a person meets it: the pointer resting on a link whose text shows another
// address, with the tip of where it leads; the question a click on it asks; and the dialog of a
// group change the server refused. In both themes and Arabic.
TestHost {
    id: host

    property var dialog: null

    width: 700
    height: 420

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Rectangle {
        id: bubble

        x: 24
        y: 24
        width: label.width + 24
        height: label.height + 16
        radius: 12
        color: Theme.surfaceLower1Color

        MarkdownLabel {
            id: label

            objectName: "linkLabel"
            x: 12
            y: 8
            maxWidth: 420
            text: "Pay the invoice at [https://mybank.com](https://evil.example.com/login/verify-account-now) today"
        }
    }

    Component {
        id: confirmationComponent

        ConfirmationDialog {}
    }
    Component {
        id: errorComponent

        ErrorDialog {}
    }

    ScreenTest {
        id: screen

        name: "LinkScreens"

        property string kind: ""

        function block(): var {
            return findChild(label, "markdownTextBlock")
        }

        function prepare(language: string, theme: string): void {
            if (host.dialog) {
                host.dialog.destroy()
                host.dialog = null
            }
            mouseMove(host, host.width - 5, host.height - 5)
            tryVerify(() => findChild(block(), "linkTargetTip") === null)
            if (screen.kind === "tip") {
                mouseMove(block(), block().positionToRectangle(20).x, block().height / 2)
                tryVerify(() => {
                              const tip = findChild(block(), "linkTargetTip")
                              return tip !== null && tip.opened
                          })
                return
            }
            if (screen.kind === "question") {
                host.dialog = confirmationComponent.createObject(host)
                host.dialog.initializeAndOpenMessage(
                            qsTrId("LinkOpener.Confirm.Title"),
                            qsTrId("LinkOpener.Confirm.Message")
                            + "\nhttps://evil.example.com/login/verify-account-now",
                            qsTrId("LinkOpener.Confirm.Open"), qsTrId("button.cancel"), false, null)
            } else {
                host.dialog = errorComponent.createObject(host, {
                                                              "title": qsTrId("GroupChangeFailed.Leave"),
                                                              "message": "the owner transfers the ownership before leaving"
                                                          })
                host.dialog.open()
            }
            tryCompare(host.dialog, "opened", true)
        }

        function cleanup() {
            if (host.dialog)
                host.dialog.destroy()
            host.dialog = null
        }

        function test_hoveredLink() {
            screen.kind = "tip"
            shoot("hovered", {})
        }

        function test_question() {
            screen.kind = "question"
            shoot("question", {})
        }

        function test_groupRefusal() {
            screen.kind = "refusal"
            shoot("refusal", {})
        }
    }
}
