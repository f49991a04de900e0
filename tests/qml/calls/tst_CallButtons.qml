import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The round accept and decline buttons: what a click asks of the call manager, the window and
// the main window, in that order, and their looks by pointer state.
TestHost {
    id: host

    FakeCallWindow {
        id: callWindow
    }

    Row {
        x: 20
        y: 20
        spacing: 20

        AcceptCallButton {
            id: accept

            window: callWindow
        }
        DeclineCallButton {
            id: decline

            window: callWindow
        }
        Item {
            id: away

            width: 10
            height: 10
        }
    }

    TestCase {
        name: "CallButtons"
        when: windowShown

        function init() {
            Journal.clear()
            decline.enabled = true
            accept.enabled = true
            mouseMove(away, 5, 5)
            tryCompare(accept, "containsMouse", false)
            tryCompare(decline, "containsMouse", false)
        }

        // As a pointer does: onto the button, then a click.
        function click(button) {
            mouseMove(button, 20, 20)
            mouseClick(button, 20, 20)
        }

        // The calls made on the managers, the window and the host, in order.
        function calls() {
            return Journal.entries.filter(e => ["calls", "callWindow", "host"].indexOf(e.target) >= 0)
                                  .map(e => e.target + "." + e.name + "(" + e.arguments.map(String).join(",") + ")")
        }

        function test_acceptAsksForMicrophoneFirst() {
            click(accept)
            compare(Journal.count("host", "checkMicrophonePermission"), 1)
            compare(Journal.count("calls"), 0)
            const callbacks = Journal.last("host", "checkMicrophonePermission").arguments
            Journal.clear()
            callbacks[0]()
            compare(calls(), ["calls.pickActiveCall()", "callWindow.stopAllSounds({session-1})"])
        }

        function test_acceptDeniedDeclinesAndTells() {
            click(accept)
            const callbacks = Journal.last("host", "checkMicrophonePermission").arguments
            Journal.clear()
            callbacks[1]()
            compare(calls(), ["calls.hangActiveCall({session-1})",
                              "callWindow.destroyWindow({session-1},false)",
                              "host.showMicrophonePermissionWarning()"])
        }

        function test_declineEndsAndCloses() {
            click(decline)
            compare(calls(), ["calls.hangActiveCall({session-1})",
                              "callWindow.destroyWindow({session-1},false)"])
        }

        function test_disabledDeclineIsDimmedAndDeaf() {
            decline.enabled = false
            compare(decline.opacity, 0.3)
            click(decline)
            compare(calls(), [])
            accept.enabled = false
            compare(accept.opacity, 1.0)
        }

        function test_acceptOpacityByPointer() {
            compare(accept.opacity, 1.0)
            mouseMove(accept, 10, 10)
            tryCompare(accept, "opacity", 0.8)
            mousePress(accept, 10, 10)
            compare(accept.opacity, 1.0)
            mouseRelease(accept, 10, 10)
            Journal.clear()
        }

        function test_declineColourByPointer() {
            const fill = findChild(decline, "callButtonBackground")
            compare(Qt.colorEqual(fill.color, Theme.surfaceInputStatusErrorColor), true)
            mouseMove(decline, 10, 10)
            tryVerify(() => Qt.colorEqual(fill.color, Theme.surfaceButtonStatusWarningHoverColor))
            mousePress(decline, 10, 10)
            verify(Qt.colorEqual(fill.color, Theme.surfaceButtonStatusWarningPressedColor))
            mouseRelease(decline, 70, 70)
        }

        function test_shapeAndIcons_data() {
            return [{
                    "tag": "accept",
                    "button": accept,
                    "icon": "icon/28/fill/tabbar_phone.svg",
                    "fill": Theme.textSuccessColor
                }, {
                    "tag": "decline",
                    "button": decline,
                    "icon": "icon/40/fill/decline.svg",
                    "fill": Theme.surfaceInputStatusErrorColor
                }]
        }
        function test_shapeAndIcons(data) {
            compare(data.button.width, 72)
            compare(data.button.height, 56)
            compare(findChild(data.button, "callButtonBackground").radius, 28)
            const icon = findChild(data.button, "callButtonIcon")
            compare([icon.width, icon.height], [32, 32])
            verify(String(icon.source).endsWith(data.icon), String(icon.source))
            tryCompare(icon, "status", VectorImage.Ready)
            verify(Qt.colorEqual(icon.color, Theme.textAlwaysWhiteColor))
            verify(Qt.colorEqual(findChild(data.button, "callButtonBackground").color, data.fill))
        }
    }
}
