import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The welcome popup: hello on odd openings and thanks on even ones, the animation played again
// after a pause while open and stopped with its timer when closed, the link to the support chat.
TestHost {
    id: host

    width: 800
    height: 700

    SignalSpy {
        id: finishedSpy

        signalName: "finished"
    }

    TestCase {
        id: test

        when: windowShown

        property var popup: null

        function init(): void {
            Rig.reset()
            Messenger.support.supportGroup.peerId = ""
            host.oddBetaAnimation = false
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
            popup = null
            finishedSpy.clear()
            finishedSpy.target = null
        }

        function open(odd: bool): var {
            host.oddBetaAnimation = odd
            popup = host.pushPopup("BetaPopup.qml")
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            return popup
        }

        function test_animationPerOpening_data() {
            return [
                {"tag": "odd opening", "odd": true, "file": "hello.json"},
                {"tag": "even opening", "odd": false, "file": "thanks.json"}
            ]
        }

        function test_animationPerOpening(data) {
            open(data.odd)
            const lottie = findChild(popup, "lottie")
            verify(String(lottie.source).endsWith("/animations/" + data.file), String(lottie.source))
            tryCompare(lottie, "status", LottieAnimation.Ready)
            compare(lottie.loops, 1)
        }

        // Each pass is followed by the pause, then the next pass; closing in the pause leaves
        // no timer running and the animation still.
        function test_passesWhileOpen() {
            open(true)
            popup.restartInterval = 1000
            const lottie = findChild(popup, "lottie")
            const timer = findChild(popup, "restartTimer")
            lottie.frameRate = 240
            finishedSpy.target = lottie
            tryCompare(finishedSpy, "count", 1, 10000)
            verify(timer.running)
            tryCompare(finishedSpy, "count", 2, 10000)
            verify(timer.running)
            timer.interval = 60000
            timer.restart()
            popup.close()
            tryCompare(popup, "visible", false)
            verify(!timer.running)
            wait(100)
            compare(finishedSpy.count, 2)
        }

        function test_link() {
            open(true)
            findChild(popup, "betaMessage").linkActivated("vorlane://support")
            tryCompare(popup, "visible", false)
            compare(Journal.count("host", "openChat"), 0)
            compare(Journal.count("desktop", "openUrl"), 0)

            Messenger.support.supportGroup.peerId = "support-group"
            open(false)
            mouseClick(findChild(popup, "okButton"))
            tryCompare(popup, "visible", false)
            compare(Journal.count("host", "openChat"), 0)
            open(true)
            findChild(popup, "betaMessage").linkActivated("https://elsewhere.example")
            tryCompare(popup, "visible", false)
            compare(Journal.last("host", "openChat").arguments.slice(0, 3),
                    ["support-group", PeerData.PeerTypeGroup, true])
            compare(Journal.count("desktop", "openUrl"), 0)
        }

        // The stored text's "\n" pairs become line breaks and the link sits where "%@" was.
        function test_messageText() {
            open(true)
            const text = findChild(popup, "betaMessage").text
            verify(text.indexOf("\\n") < 0, text)
            verify(text.indexOf("%@") < 0, text)
            compare(text.split("<br>").length, 5)
            verify(text.indexOf(">support chat</a>") > 0, text)
        }
    }
}
