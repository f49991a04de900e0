import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The sync splash on the fake sync manager: which area each status shows, the QR countdown and
// its renewal, the frame and spinner sizes, the progress text, cancel and retry, the password
// screen in its three modes and the hidden gesture.
TestHost {
    id: host

    width: 1280
    height: 800

    Component {
        id: splashComponent

        SyncSplash {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "SyncSplash"
        when: windowShown

        // A new splash per test, as the host makes one whenever it turns active.
        property var splash: null

        function init() {
            Rig.reset()
            Messenger.sync.status = SyncManager.Null
            Messenger.sync.passwordStrength = 0
            Messenger.net.online = true
            splash = createTemporaryObject(splashComponent, host)
            verify(splash !== null)
            Journal.clear()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            Messenger.sync.status = SyncManager.Null
        }

        function item(name) {
            const found = findChild(splash, name)
            verify(found !== null, name)
            return found
        }
        function shown(name) {
            const found = item(name)
            return found.visible && found.width > 0 && found.height > 0
        }
        function calls() {
            return Journal.names("sync")
        }
        function showCode() {
            Messenger.sync.syncLink = "vorlane://sync?sync_id=ABC&password=%21x"
            Messenger.sync.status = SyncManager.Ready
            tryVerify(() => shown("qrImage"))
        }

        function test_statusTable_data() {
            const panels = ["leftArea", "qrArea"]
            return [
                        { tag: "Null", status: SyncManager.Null, areas: panels, centred: false },
                        { tag: "NotReady", status: SyncManager.NotReady, areas: panels, centred: false },
                        { tag: "Ready", status: SyncManager.Ready, areas: panels, centred: false },
                        { tag: "Uploading", status: SyncManager.Uploading, areas: ["progressArea"], centred: true, cancel: true },
                        { tag: "Downloading", status: SyncManager.Downloading, areas: ["progressArea"], centred: true, cancel: true },
                        { tag: "Extracting", status: SyncManager.Extracting, areas: ["progressArea"], centred: true, cancel: true },
                        { tag: "Verifying", status: SyncManager.Verifying, areas: ["verifyingArea"], centred: true },
                        { tag: "Importing", status: SyncManager.Importing, areas: ["progressArea"], centred: true, cancel: false },
                        { tag: "Error", status: SyncManager.Error, areas: ["errorArea"], centred: true },
                        { tag: "Finished", status: SyncManager.Finished, areas: ["progressArea"], centred: true, cancel: false }
                    ]
        }
        function test_statusTable(data) {
            Messenger.sync.status = data.status
            for (const name of ["leftArea", "qrArea", "progressArea", "verifyingArea", "errorArea"])
                compare(item(name).visible, data.areas.indexOf(name) >= 0, name)
            const logo = item("logoRow")
            compare(logo.state, data.centred ? "inprogress" : "")
            const x = data.centred ? (splash.width - logo.width) / 2 : 52
            tryVerify(() => Math.abs(logo.x - x) <= 1, 5000, "logo at " + x)
            if (data.cancel !== undefined)
                compare(item("cancelSyncButton").visible, data.cancel)
        }

        function test_progressText() {
            const label = item("progressLabel")
            Messenger.sync.status = SyncManager.Uploading
            compare(label.text, "Waiting for data")
            Messenger.sync.status = SyncManager.Downloading
            compare(label.text, "Receiving data (0%)")
            const cases = [[1, 8, 13], [1, 3, 33], [0, 0, 0], [5, -1, 0], [150, 100, 100],
                           [-5, 100, 0], [100, 100, 100]]
            for (const c of cases) {
                Messenger.sync.downloadProgress(c[0], c[1])
                compare(label.text, "Receiving data (" + c[2] + "%)", c.join("/"))
            }
            // A new download starts from 0 again.
            Messenger.sync.status = SyncManager.Extracting
            compare(label.text, "Data validation")
            Messenger.sync.status = SyncManager.Downloading
            compare(label.text, "Receiving data (0%)")
            Messenger.sync.status = SyncManager.Finished
            compare(label.text, "Data saving")
        }

        function test_cancel_data() {
            return [
                        { tag: "confirmed while downloading", later: SyncManager.Downloading,
                            calls: ["cancelSync", "requestSyncId", "generateSyncPass"] },
                        { tag: "confirmed once importing", later: SyncManager.Importing, calls: [] },
                        { tag: "confirmed once finished", later: SyncManager.Finished, calls: [] }
                    ]
        }
        function test_cancel(data) {
            Messenger.sync.status = SyncManager.Downloading
            mouseClick(item("cancelSyncButton"))
            compare(Journal.count("host", "showConfirmationDialogMessage"), 1)
            const args = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(args[0], "Do you really want to cancel synchronization?")
            compare(args[4], true)
            compare(calls(), [])
            Messenger.sync.status = data.later
            args[5]()
            compare(calls(), data.calls)
        }

        function test_retry() {
            Messenger.sync.status = SyncManager.Error
            keyClick(Qt.Key_Space)
            compare(calls(), ["cancelSync", "generateSyncPass", "requestSyncId"])
        }

        function test_countdown() {
            compare(splash.countdownText(299), "4:59")
            compare(splash.countdownText(65), "1:05")
            compare(splash.countdownText(0), "0:00")
            compare(splash.countdownText(300), "5:00")
            const label = item("qrTimerLabel")
            compare(label.text, "5:00")
            showCode()
            tryCompare(label, "text", "4:59", 3000)
            // Offline the code and the row hide and the countdown stands still.
            Messenger.net.online = false
            verify(!shown("qrImage"))
            verify(!shown("delayLabel"))
        }

        function test_renewalAtZero() {
            showCode()
            const timer = item("qrUpdateTimer")
            timer.countdown = 1
            tryCompare(item("qrTimerLabel"), "text", "0:00", 3000)
            compare(calls(), ["generateSyncPass", "requestSyncId"])
        }

        // The code is decoded at the size it is shown, in each frame size and after a renewal:
        // one decoded larger is held whole, again at every renewal.
        function test_codeDecodedAtShownSize_data() {
            return [
                        { tag: "400 frame", w: 600, h: 504 },
                        { tag: "196 frame", w: 300, h: 700 }
                    ]
        }
        function test_codeDecodedAtShownSize(data) {
            splash.anchors.fill = undefined
            splash.height = data.h
            splash.width = item("leftArea").width + data.w
            const qr = item("qrImage")
            showCode()
            tryCompare(qr, "status", Image.Ready)
            compare(qr.implicitWidth, Math.ceil(qr.width))
            compare(qr.implicitHeight, Math.ceil(qr.height))
            const first = qr.source.toString()
            Messenger.sync.syncLink = "vorlane://sync?sync_id=DEF&password=%21y"
            tryVerify(() => qr.source.toString() !== first && qr.status === Image.Ready)
            compare(qr.implicitWidth, Math.ceil(qr.width))
            compare(qr.implicitHeight, Math.ceil(qr.height))
        }

        function test_frameSizes_data() {
            return [
                        { tag: "504 and more", w: 600, h: 504, frame: 400, spinner: 64 },
                        { tag: "400x600", w: 400, h: 600, frame: 296, spinner: 64 },
                        { tag: "250 frame", w: 354, h: 700, frame: 250, spinner: 50 },
                        { tag: "232 frame", w: 336, h: 700, frame: 232, spinner: 32 },
                        { tag: "smaller", w: 300, h: 700, frame: 196, spinner: 32 }
                    ]
        }
        function test_frameSizes(data) {
            splash.anchors.fill = undefined
            splash.height = data.h
            splash.width = item("leftArea").width + data.w
            compare(item("qrArea").width, data.w)
            compare(item("qrFrame").width, data.frame)
            compare(item("qrFrame").height, data.frame)
            compare(item("qrSpinner").width, data.spinner)
        }

        function test_plainClickRequests() {
            showCode()
            mouseClick(item("qrFrame"))
            compare(calls(), ["requestSyncId"])
        }

        function test_gesture() {
            const frame = item("qrFrame")
            for (let i = 0; i < 9; ++i)
                mouseClick(frame, 10, 10, Qt.LeftButton, Qt.ShiftModifier)
            // A pause of more than a second: the tenth counts as the first.
            item("qrGesture").lastClickTime = Date.now() - 1001
            mouseClick(frame, 10, 10, Qt.LeftButton, Qt.ShiftModifier)
            compare(Journal.count("host", "pushPopup"), 0)
            compare(item("qrGesture").clickCount, 1)
            for (let i = 0; i < 9; ++i)
                mouseClick(frame, 10, 10, Qt.LeftButton, Qt.ShiftModifier)
            compare(Journal.count("host", "pushPopup"), 1)
            compare(Journal.last("host", "pushPopup").arguments[0], "ServerSettingsPopup.qml")
            compare(calls(), [])
        }

        function test_timeout() {
            const timeout = item("qrTimeout")
            timeout.timedOut = true
            verify(shown("qrErrorImage"))
            compare(item("qrErrorLabel").text, "There was an error")
            verify(shown("qrUpdateButton"))
            mouseClick(item("qrUpdateButton"))
            compare(calls(), ["requestSyncId", "generateSyncPass"])
            verify(!timeout.timedOut)
            timeout.timedOut = true
            Messenger.net.online = false
            compare(item("qrErrorLabel").text, "No internet connection")
            verify(!shown("qrUpdateButton"))
            // A new id ends the time-out.
            Messenger.sync.syncId = "NEWID"
            Messenger.sync.syncIdChanged("NEWID")
            verify(!timeout.timedOut)
        }

        function test_pinCells_data() {
            return [
                        { tag: "four digits", strength: 1, cells: 4, width: 63 },
                        { tag: "six digits", strength: 2, cells: 6, width: 36.67 }
                    ]
        }
        function test_pinCells(data) {
            Messenger.sync.passwordStrength = data.strength
            Messenger.sync.status = SyncManager.Verifying
            const input = item("passwordInput")
            tryVerify(() => input.activeFocus)
            tryVerify(() => shown("pinRow"))
            fuzzyCompare(item("pinCell0").width, data.width, 0.01)
            verify(findChild(splash, "pinCell" + (data.cells - 1)) !== null)
            compare(findChild(splash, "pinCell" + data.cells), null)
            keyClick(Qt.Key_A)
            compare(input.text, "")
            for (let i = 1; i < data.cells; ++i)
                keyClick(Qt.Key_0 + i)
            compare(calls(), [])
            verify(item("verifyButton").enabled)
            keyClick(Qt.Key_9)
            compare(calls(), ["verifyPassword"])
            compare(Journal.last("sync", "verifyPassword").arguments[0],
                    "123456".substr(0, data.cells - 1) + "9")
            // A wrong code empties the cells and shows the error; focus stays in the field.
            Messenger.sync.passwordError()
            compare(input.text, "")
            verify(shown("passwordError"))
            verify(input.activeFocus)
        }

        function test_pinReturnAndToggle() {
            Messenger.sync.passwordStrength = 1
            Messenger.sync.status = SyncManager.Verifying
            const input = item("passwordInput")
            tryVerify(() => input.activeFocus)
            keyClick(Qt.Key_Return)
            compare(calls(), [])
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            verify(item("pinCell0").children[1].visible)
            verify(!item("pinCell2").children[1].visible)
            mouseClick(item("passwordToggle"))
            verify(input.showPassword)
            verify(input.activeFocus)
            compare(item("pinCell1").children[0].text, "2")
            keyClick(Qt.Key_Return)
            compare(calls(), ["verifyPassword"])
            compare(Journal.last("sync", "verifyPassword").arguments[0], "12")
        }

        function test_freeText() {
            Messenger.sync.passwordStrength = 5
            Messenger.sync.status = SyncManager.Verifying
            const input = item("passwordInput")
            tryVerify(() => input.activeFocus)
            verify(!shown("pinRow"))
            compare(input.maximumLength, 255)
            compare(input.echoMode, TextInput.Password)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(calls(), [])
            mouseClick(item("verifyButton"))
            compare(calls(), ["verifyPassword"])
            compare(Journal.last("sync", "verifyPassword").arguments[0], "ab")
            verify(input.activeFocus)
            // A password error at another status changes nothing.
            Messenger.sync.status = SyncManager.Importing
            Messenger.sync.passwordError()
            verify(!input.inputError)
        }

        function test_verifyCancel() {
            Messenger.sync.status = SyncManager.Verifying
            mouseClick(item("cancelVerifyButton"))
            const args = Journal.last("host", "showConfirmationDialog").arguments
            compare(args[0], "Are you sure you want to stop synchronization and sign in to another account?")
            compare(args[3], false)
            args[4]()
            compare(calls(), ["cancelSync"])
        }

        function test_errorClearedAtReady() {
            Messenger.sync.status = SyncManager.Verifying
            Messenger.sync.passwordError()
            verify(item("passwordInput").inputError)
            Messenger.sync.status = SyncManager.Ready
            verify(!item("passwordInput").inputError)
        }

        function test_welcome() {
            const left = item("leftArea")
            // The widest step plus 156, never more than two thirds of the window.
            verify(left.width <= host.width * 2 / 3 + 0.5)
            const link = item("infoLabel1")
            verify(link.text.indexOf("https://vorlane.org/install") >= 0)
            link.linkActivated("https://vorlane.org/install")
            compare(clipboard.text, "https://vorlane.org/install")
            compare(Journal.last("host", "showSnackbar").arguments[0], "Link copied")
            const version = item("versionLabel")
            verify(version.text.endsWith(" "))
            clipboard.text = ""
            mouseClick(version)
            compare(clipboard.text, "")
            mouseClick(version, 2, 2, Qt.LeftButton, Qt.ControlModifier | Qt.ShiftModifier)
            compare(clipboard.text, Messenger.net.api.uuid)
            mouseClick(version, 2, 2, Qt.LeftButton, Qt.ShiftModifier)
            compare(clipboard.text, Messenger.myPkHash(true))
            verify(clipboard.text.length === 44)
        }

        // Tab reaches the install link as well as "Report a problem"; Return on it copies the
        // link, and its ring shows while it has the focus.
        function test_keyboardReachesTheLink() {
            const link = item("infoLabel1")
            const support = item("supportButton")
            const reached = []
            splash.forceActiveFocus()
            for (let i = 0; i < 12 && reached.length < 2; ++i) {
                keyClick(Qt.Key_Tab)
                if (link.activeFocus && reached.indexOf("link") < 0)
                    reached.push("link")
                if (support.activeFocus && reached.indexOf("support") < 0)
                    reached.push("support")
            }
            verify(reached.indexOf("link") >= 0, "Tab never reaches the install link: " + reached)
            verify(reached.indexOf("support") >= 0, "Tab never reaches Report a problem: " + reached)
            link.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(link, "infoLinkFocusRing").visible)
            clipboard.text = ""
            keyClick(Qt.Key_Return)
            compare(clipboard.text, "https://vorlane.org/install")
        }

        function test_supportSending() {
            verify(!splash.supportSending)
            mouseClick(item("supportButton"))
            compare(Journal.last("host", "pushPopup").arguments[0], "./sync/SupportPopup.qml")
            const popup = splash.supportPopup
            verify(popup !== null)
            popup.isSending = true
            verify(splash.supportSending)
            popup.close()
            tryCompare(splash, "supportSending", false)
            compare(splash.supportPopup, null)
        }
    }
}
