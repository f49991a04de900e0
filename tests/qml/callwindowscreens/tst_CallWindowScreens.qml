import QtQuick
import QtTest
import QtWebEngine
import dwel.vorlane
import vorlane.test

// The incoming, in-call and end screens of the call window, in both themes, in Russian and in
// Arabic.
TestHost {
    id: host

    width: 400
    height: 300

    Component {
        id: peerComponent
        Peer {}
    }
    Component {
        id: windowComponent
        CallWindow {
            pageUrl: "qrc:/callwindow/stub.html"
            endScreenInterval: 600000
            playsSound: false
        }
    }

    TestCase {
        id: test

        name: "CallWindowScreens"
        when: windowShown

        property var window: null

        function cleanup() {
            if (test.window)
                test.window.destroy()
            test.window = null
        }

        function open(isIncoming) {
            const peer = peerComponent.createObject(host, {
                                                        "peerId": "peerHashB",
                                                        "type": PeerData.PeerTypeUser
                                                    })
            test.window = windowComponent.createObject(host, {
                                                           "peer": peer,
                                                           "sessionId": "s1",
                                                           "isIncoming": isIncoming
                                                       })
            tryVerify(() => test.window.visible, 30000)
            test.window.x = 0
            test.window.y = 0
            return test.window
        }

        function shoot(name, expectations) {
            for (const language of ["en", "ru", "ar"]) {
                for (const theme of ["dark", "light"]) {
                    Rig.setLanguage(language)
                    AppSettings.appearanceDarkMode = theme === "dark"
                    Theme.changeTheme(theme)
                    waitForRendering(test.window.contentItem)
                    let path = ""
                    // A window just shown may not have drawn its first frame yet.
                    tryVerify(() => (path = Rig.saveScreenshot(test.window, test.name,
                                                               name + "-" + language + "-" + theme))
                              !== "")
                    const faults = LayoutCheck.check(test.window, expectations)
                    verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                }
            }
            Rig.setLanguage("en")
            Theme.changeTheme("dark")
        }

        function test_incoming() {
            open(true)
            shoot("incoming", {})
        }

        function test_inCall() {
            const window = open(false)
            Messenger.calls.activeCallStarted(window.peer, "s1")
            findChild(window.contentItem, "webView").runJavaScript("stub.stream(2)")
            tryVerify(() => window.isConnected)
            shoot("incall", {})
        }

        function test_busyEnd() {
            const window = open(false)
            Messenger.calls.outgoingCallSessionUserBusy(window.peer, "s1")
            tryVerify(() => window.ending)
            shoot("busy", {})
        }

        // An answered call that the caller hung up, at the callee: "Call ended" under the name,
        // and how long the call lasted.
        function test_endedByTheCaller() {
            const window = open(true)
            Messenger.calls.activeCallStarted(window.peer, "s1")
            findChild(window.contentItem, "webView").runJavaScript("stub.stream(2)")
            tryVerify(() => window.isConnected)
            Messenger.calls.recordedDuration = 80400
            Messenger.calls.callSessionEnded(window.peer, "s1")
            tryVerify(() => window.ending)
            shoot("ended", {})
        }

        // The call page's web engine process ended: "Call failed" on the end screen.
        function test_failedEnd() {
            const window = open(true)
            ignoreWarning(/the call page cannot run/)
            findChild(window.contentItem, "webView").renderProcessTerminated(
                        WebEngineView.CrashedTerminationStatus, 139)
            tryVerify(() => window.ending)
            shoot("failed", {})
        }

        function test_participantsPanel() {
            for (const [id, pkHash, name] of [[1, "peerHashB", "Bea Novak"],
                                              [2, Messenger.myPkHash(true), "Ann Lee"],
                                              [3, "peerHash", "Ann Lee"]])
                verify(Records.store("users", {
                                         "userId": id,
                                         "pkHash": pkHash,
                                         "name": name
                                     }), Records.error)
            const window = open(false)
            Messenger.calls.activeCallStarted(window.peer, "s1")
            window.toggleSplit()
            tryVerify(() => window.participantsPanelVisible)
            compare(window.width, 800 + 320)
            shoot("panel", {})
            window.toggleSplit()
            tryVerify(() => !window.participantsPanelVisible)
            compare(window.width, 800)
        }
    }
}
