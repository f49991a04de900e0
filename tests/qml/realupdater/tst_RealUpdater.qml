import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The update page and the required-update popups over a real updater, downloading from an HTTPS
// server on this machine: a package of known length, a chunked one without a length, a
// connection cut mid-way (the error popup, whose Try again then succeeds) and a redirect from
// HTTPS to plain HTTP, which is refused.
TestHost {
    id: host

    QQC.StackView {
        id: stack

        width: 700
        height: 760
    }

    TestCase {
        name: "RealUpdater"
        when: windowShown

        function initTestCase() {
            compare(Harness.error, "")
        }
        function init() {
            Rig.reset()
            Harness.freshUpdater()
            stack.clear()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            stack.clear()
            if (App.updater.status === ApplicationUpdater.Downloading)
                App.updater.cancelLoading()
        }

        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }
        function openPage() {
            const page = stack.push(Qt.resolvedUrl("qrc:/dwel/vorlane/settings/AppUpdatePage.qml"), {},
                                    QQC.StackView.Immediate)
            verify(page !== null)
            return page
        }

        function test_download_data() {
            return [
                {"tag": "with a length", "path": "/slow/good.zip", "indeterminate": false},
                {"tag": "chunked, no length", "path": "/chunked/good.zip", "indeterminate": true}
            ]
        }
        function test_download(data) {
            Harness.announce(data.path, false)
            const page = openPage()
            compare(App.updater.status, ApplicationUpdater.UpdateAvailable)
            mouseClick(byName(page, "updateButton"))
            compare(App.updater.status, ApplicationUpdater.Downloading)
            const panel = byName(page, "updateProgress")
            verify(panel.visible)
            const bar = byName(panel, "progressBar")
            const amounts = byName(panel, "progressAmounts")
            // Partway: what came so far, against the whole when the server gave its length.
            tryVerify(() => amounts.text !== "", 10000, "no progress reported")
            compare(bar.indeterminate, data.indeterminate)
            if (!data.indeterminate) {
                compare(bar.to, Harness.packageSize("good.zip"))
                verify(amounts.text.includes(" / "), amounts.text)
            } else {
                verify(!amounts.text.includes(" / "), amounts.text)
            }
            tryCompare(App.updater, "status", ApplicationUpdater.ReadyToUpdate, 30000)
            verify(!panel.visible)
            compare(byName(page, "updateButton").text, "Update Vorlane")
        }

        // Refused: the download ends in the error panel, whose Cancel goes back to the offer.
        function test_redirectToPlainHttp() {
            Harness.announce("/redirect-http/good.zip", false)
            const page = openPage()
            mouseClick(byName(page, "updateButton"))
            tryCompare(App.updater, "status", ApplicationUpdater.DownloadingError, 30000)
            verify(byName(page, "updateDownloadingError").visible)
            mouseClick(byName(page, "errorCancelButton"))
            compare(App.updater.status, ApplicationUpdater.UpdateAvailable)
            verify(byName(page, "updateButton").visible)
        }

        // A required update whose first download is cut: the progress popup gives way to the
        // error popup; Try again brings the progress back, and the finished download restarts.
        function test_requiredUpdateCutMidway() {
            Harness.announce("/truncated-once/good.zip", true)
            verify(App.updater.needHardUpdate)
            host.pushPopup("./app_update/HardUpdatePopup.qml")
            tryCompare(host.popups[0], "opened", true)
            mouseClick(byName(host.popups[0], "installButton"))
            compare(host.popups.length, 2)
            verify(byName(host.popups[1], "downloadProgress").visible)
            tryCompare(App.updater, "status", ApplicationUpdater.DownloadingError, 30000)
            compare(host.popups.length, 2)
            const error = host.popups[1]
            tryCompare(error, "opened", true)
            compare(byName(error, "downloadErrorTitle").text, "Download Error")
            mouseClick(byName(error, "retryButton"))
            compare(App.updater.status, ApplicationUpdater.Downloading)
            compare(host.popups.length, 2)
            verify(byName(host.popups[1], "downloadProgress").visible)
            compare(Journal.count("app", "restart"), 0)
            tryCompare(App.updater, "status", ApplicationUpdater.ReadyToUpdate, 30000)
            compare(Journal.count("app", "restart"), 1)
        }
    }
}
