import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chatsscreens/PasswordEntry.js" as PasswordEntry

// The sync splash as a user meets it, at each of its screens, in both themes and in Arabic;
// the QR code on screen decodes to the sync link. The support popup and the linked devices
// page beside it.
TestHost {
    id: host

    // Every printable character the sync password can hold, as the manager encodes it.
    readonly property string link: "vorlane://sync?sync_id=A1b2-C3" + "&password="
                                   + encodeURIComponent("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ab")

    width: 1280
    height: 800

    Loader {
        id: splash

        anchors.fill: parent
        active: false
        source: "qrc:/dwel/vorlane/sync/SyncSplash.qml"
    }
    Loader {
        id: page

        anchors.fill: parent
        active: false
        sourceComponent: Rectangle {
            color: Theme.surfaceBgColor

            SyncPage {
                anchors.fill: parent
            }
        }
    }

    ScreenTest {
        id: screen

        name: "SyncScreens"

        property int status: SyncManager.Null
        // What a test redoes before each picture, or null.
        property var before: null

        function prepare(language: string, theme: string): void {
            Messenger.sync.status = screen.status
            if (screen.before)
                screen.before()
            waitForRendering(host)
            // The code is decoded at the size it is shown: a language's layout decodes it again.
            const qr = findChild(splash.item, "qrImage")
            if (qr && qr.visible)
                tryVerify(() => qr.status === Image.Ready
                          && qr.sourceSize.width === Math.ceil(qr.width))
        }
        function init() {
            Rig.reset()
            Messenger.net.online = true
            Messenger.sync.syncLink = host.link
            Messenger.sync.passwordStrength = 0
            splash.active = true
            page.active = false
        }
        function cleanup() {
            screen.before = null
            while (host.popups.length > 0)
                host.popPopup()
            splash.active = false
            page.active = false
        }
        function at(status: int): void {
            screen.status = status
            Messenger.sync.status = status
            waitForRendering(host)
        }

        // The arrows between the step's chips stand at the chips' middle height, whatever the
        // script's line height.
        function checkStepArrows() {
            const flow = findChild(splash.item, "infoFlow2")
            let chips = 0
            let arrows = 0
            const middle = item => item.mapToItem(null, 0, item.height / 2).y
            let chipMiddle = -1
            for (let i = 0; i < flow.children.length; ++i) {
                const item = flow.children[i]
                if (item.objectName === "stepChip") {
                    chips += 1
                    if (chipMiddle < 0)
                        chipMiddle = middle(item)
                    fuzzyCompare(middle(item), chipMiddle, 0.5, "chip " + chips + " on the line")
                } else if (item.objectName === "stepArrow") {
                    arrows += 1
                    fuzzyCompare(middle(item.children[0]), chipMiddle, 0.5,
                                 "arrow " + arrows + " beside the chips' middle")
                }
            }
            compare(chips, 3)
            compare(arrows, 2)
        }

        function test_qr() {
            at(SyncManager.Ready)
            const shots = shoot("qr", (language, theme) => {
                                    checkStepArrows()
                                    return {"apart": ["qrFrame", "logoRow", "versionLabel"]}
                                })
            for (const key in shots)
                compare(Rig.decodeQr(shots[key]), host.link, key)
        }
        // The install link reached by Tab: its ring goes round the link's words alone, one ring
        // for each line they take, in both scripts.
        function test_linkFocusRing() {
            at(SyncManager.Ready)
            screen.status = SyncManager.Ready
            const link = findChild(splash.item, "infoLabel1")
            const url = splash.item.installUrl
            screen.before = () => link.forceActiveFocus(Qt.TabFocusReason)
            shoot("qr-link-focus", (language, theme) => {
                      const rings = []
                      for (let i = 0; i < link.children.length; ++i)
                          if (link.children[i].objectName === "infoLinkFocusRing")
                              rings.push(link.children[i])
                      verify(rings.length >= 1 && rings.length <= 2, language + ": " + rings.length + " rings")
                      const inRing = (x, y) => rings.some(r => x >= r.x && x < r.x + r.width && y >= r.y
                                                          && y < r.y + r.height)
                      for (const ring of rings) {
                          const middleX = ring.x + ring.width / 2
                          const middleY = ring.y + ring.height / 2
                          compare(link.linkAt(middleX, middleY), url, language + ": the ring holds the link")
                          // As high as the link's line, not the step's lines.
                          let top = middleY
                          let bottom = middleY
                          while (top > -8 && link.linkAt(middleX, top - 1) === url)
                              top -= 1
                          while (bottom < link.height + 8 && link.linkAt(middleX, bottom + 1) === url)
                              bottom += 1
                          verify(ring.height <= bottom - top + 1 + 6, language + ": a ring " + ring.height
                                 + " high round a link " + (bottom - top + 1) + " high")
                          // Just outside the ring the link has ended.
                          for (const [x, y] of [[ring.x - 3, middleY], [ring.x + ring.width + 3, middleY],
                                                [middleX, ring.y - 3], [middleX, ring.y + ring.height + 3]])
                              if (x >= 0 && x < link.width && y >= 0 && y < link.height && !inRing(x, y))
                                  compare(link.linkAt(x, y), "", language + ": the link goes on past its ring at "
                                          + x + "," + y)
                      }
                      return {"apart": ["qrFrame", "logoRow", "versionLabel"]}
                  })
        }
        function test_waiting() {
            at(SyncManager.Null)
            shoot("waiting", {})
        }
        function test_progress() {
            at(SyncManager.Downloading)
            Messenger.sync.downloadProgress(1, 8)
            shoot("progress", {"apart": ["logoRow", "progressLabel", "cancelSyncButton"]})
        }
        function test_importing() {
            at(SyncManager.Importing)
            shoot("importing", {})
        }
        function test_error() {
            at(SyncManager.Error)
            shoot("error", {"apart": ["logoRow", "retryButton"]})
            verify(!findChild(splash.item, "errorReasonLabel").visible)
        }
        function test_error_reason_data() {
            return [{ tag: "too-large", reason: SyncManager.SnapshotTooLarge },
                    { tag: "damaged", reason: SyncManager.SnapshotDamaged }]
        }
        // What went wrong with the snapshot, under the error and above the retry.
        function test_error_reason(data) {
            Messenger.sync.errorReason = data.reason
            at(SyncManager.Error)
            const label = findChild(splash.item, "errorReasonLabel")
            shoot("error-" + data.tag, (language, theme) => {
                      verify(label.visible && label.text !== "", language)
                      verify(label.lineCount <= 3, language + ": " + label.lineCount)
                      return {"apart": ["logoRow", "errorReasonLabel", "retryButton"]}
                  })
            Messenger.sync.errorReason = SyncManager.NoErrorReason
        }
        function test_password_data() {
            return [{ tag: "free text", strength: 0 }, { tag: "four digits", strength: 1 },
                    { tag: "six digits", strength: 2 }]
        }
        // The application password as it is typed, in each form: it reads as every password
        // entry does (PasswordEntry.js), also in Arabic.
        function test_password(data) {
            Messenger.sync.passwordStrength = data.strength
            at(SyncManager.Verifying)
            const input = findChild(splash.item, "passwordInput")
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            Messenger.sync.passwordError()
            keyClick(Qt.Key_3)
            shoot("password-" + data.strength, (language, theme) => {
                      const row = findChild(splash.item, "pinRow")
                      const cells = []
                      for (let i = 0; row.visible && i < input.maximumLength; ++i)
                          cells.push(findChild(row, "pinCell" + i))
                      const entry = PasswordEntry.faults(input, cells, findChild(splash.item, "passwordToggle"))
                      verify(entry.length === 0, language + ": " + entry.join("; "))
                      return {"apart": ["pinArea", "verifyButton", "cancelVerifyButton"]}
                  })
        }
        function test_support() {
            at(SyncManager.Ready)
            const popup = host.pushPopup("./sync/SupportPopup.qml")
            tryCompare(popup, "opened", true)
            findChild(popup, "supportMessageField").text = "The code does not scan"
            shoot("support", {})
            popup.showError("Bad gateway <b>502</b>")
            shoot("support-error", {})
            popup.randomId = "AB12CD"
            popup.requestTime = "12:34:56"
            popup.isSent = true
            shoot("support-sent", {})
        }
        function test_devicesPage() {
            splash.active = false
            page.active = true
            waitForRendering(host)
            Messenger.sync.syncSlavesReceived([
                {"sync_id": "1", "client_description": "Debian GNU/Linux 12", "app_version": "1.1.0",
                 "state": "synced", "last_active": "2026-12-17T10:00:00Z"},
                {"sync_id": "2", "client_description": "Ubuntu 24.04", "app_version": "1.0.9",
                 "state": "started", "last_active": "2026-12-16T08:30:00Z"}
            ])
            shoot("devices", {})
        }
    }
}
