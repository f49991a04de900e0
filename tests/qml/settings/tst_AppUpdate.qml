import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The update screens on the fake updater: the updates page in each status, the latest-version
// hint, the download's progress (known and unknown size, unpacking, cancel), the banner over
// the navigation bar by status and tab, the popups of a required update and the
// unsupported-system notice.
TestHost {
    id: host

    QQC.StackView {
        id: stack

        width: 700
        height: 760
    }

    AppUpdateNotification {
        id: banner

        x: 720
        width: 260
    }

    TestCase {
        name: "AppUpdate"
        when: windowShown

        function init() {
            Rig.reset()
            stack.clear()
            banner.tabIndex = 0
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            stack.clear()
        }

        function openPage() {
            const page = stack.push(Qt.resolvedUrl("qrc:/dwel/vorlane/settings/AppUpdatePage.qml"), {},
                                    QQC.StackView.Immediate)
            verify(page !== null)
            waitForRendering(page)
            return page
        }
        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }
        function lastPopup() {
            verify(host.popups.length > 0, "a popup is open")
            return host.popups[host.popups.length - 1]
        }
        function popupAddresses() {
            return host.popups.map(p => String(p).split("_")[0].split("(")[0])
        }

        function test_pageStates_data() {
            return [
                {"tag": "latest", "status": ApplicationUpdater.Latest, "info": false, "progress": false, "error": false},
                {"tag": "available", "status": ApplicationUpdater.UpdateAvailable, "info": true, "progress": false,
                 "error": false, "title": "A new version of the app is available", "button": "Download Update",
                 "icon": true},
                {"tag": "downloading", "status": ApplicationUpdater.Downloading, "info": false, "progress": true, "error": false},
                {"tag": "extracting", "status": ApplicationUpdater.Extracting, "info": false, "progress": true, "error": false},
                {"tag": "ready", "status": ApplicationUpdater.ReadyToUpdate, "info": true, "progress": false,
                 "error": false, "title": "The new version of the app is ready to be installed",
                 "button": "Update Vorlane", "icon": false},
                {"tag": "download failed", "status": ApplicationUpdater.DownloadingError, "info": false,
                 "progress": false, "error": true}
            ]
        }
        function test_pageStates(data) {
            App.updater.latestVersion = "2.4.0 <b>beta</b>"
            App.updater.status = data.status
            const page = openPage()
            compare(byName(page, "updateInfo").visible, data.info)
            compare(byName(page, "updateProgress").visible, data.progress)
            compare(byName(page, "updateDownloadingError").visible, data.error)
            verify(byName(page, "checkSection").visible)
            if (data.info) {
                compare(byName(page, "updateTitle").text, data.title)
                compare(byName(page, "updateButton").text, data.button)
                compare(byName(page, "updateTitleIcon").visible, data.icon)
                const version = byName(page, "updateVersion")
                compare(version.text, "Version: 2.4.0 <b>beta</b>")
                compare(version.textFormat, Text.PlainText)
            }
        }

        function test_downloadStarts_data() {
            return [
                {"tag": "supported system", "supported": true},
                {"tag": "unsupported system", "supported": false}
            ]
        }
        function test_downloadStarts(data) {
            App.updater.status = ApplicationUpdater.UpdateAvailable
            App.updater.isSystemVersionSupported = data.supported
            const page = openPage()
            mouseClick(byName(page, "updateButton"))
            compare(Journal.count("updater", "startLoading"), data.supported ? 1 : 0)
            compare(Journal.count("host", "pushPopup"), data.supported ? 0 : 1)
            if (!data.supported)
                compare(Journal.last("host", "pushPopup").arguments[0], "./app_update/OldSystemVersionPopup.qml")
        }

        function test_restartAsks() {
            App.updater.status = ApplicationUpdater.ReadyToUpdate
            const page = openPage()
            const button = byName(page, "updateButton")
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            const question = Journal.last("host", "showConfirmationDialog").arguments
            compare(question.slice(0, 4), ["The application will restart to complete the update", "Restart",
                                           "Cancel", false])
            compare(Journal.count("app", "restart"), 0)
            question[4]()
            compare(Journal.count("app", "restart"), 1)
        }

        function test_errorPanel() {
            App.updater.status = ApplicationUpdater.DownloadingError
            const page = openPage()
            mouseClick(byName(page, "errorRetryButton"))
            compare(Journal.names("updater"), ["startLoading"])
            mouseClick(byName(page, "errorCancelButton"))
            compare(Journal.names("updater"), ["startLoading", "cancelLoading"])
        }

        // The hint answers a check this page asked for, that the server answered, while online
        // and with nothing newer.
        function test_latestHint_data() {
            return [
                {"tag": "answered", "pressed": true, "answered": true, "online": true,
                 "status": ApplicationUpdater.Latest, "hint": true},
                {"tag": "not asked on this page", "pressed": false, "answered": true, "online": true,
                 "status": ApplicationUpdater.Latest, "hint": false},
                {"tag": "no answer yet", "pressed": true, "answered": false, "online": true,
                 "status": ApplicationUpdater.Latest, "hint": false},
                {"tag": "offline", "pressed": true, "answered": true, "online": false,
                 "status": ApplicationUpdater.Latest, "hint": false},
                {"tag": "a newer version", "pressed": true, "answered": true, "online": true,
                 "status": ApplicationUpdater.UpdateAvailable, "hint": false}
            ]
        }
        function test_latestHint(data) {
            const page = openPage()
            const check = byName(page, "checkLatestVersionButton")
            if (data.pressed)
                mouseClick(check)
            compare(Journal.count("updater", "checkLatestVersion"), data.pressed ? 1 : 0)
            App.updater.versionCheckAnswered = data.answered
            Messenger.net.online = data.online
            App.updater.status = data.status
            const hint = byName(byName(page, "checkSection"), "menuHint")
            compare(hint.visible, data.hint)
            if (data.hint)
                compare(hint.text, "You have the latest version of Vorlane installed")
        }

        // Shown anew, the page forgets the check it asked for.
        function test_latestHintForgotten() {
            App.updater.versionCheckAnswered = true
            const page = openPage()
            const check = byName(page, "checkLatestVersionButton")
            check.forceActiveFocus()
            keyClick(Qt.Key_Enter)
            const hint = byName(byName(page, "checkSection"), "menuHint")
            verify(hint.visible)
            stack.push(Qt.resolvedUrl("qrc:/dwel/vorlane/settings/SupportPage.qml"), {}, QQC.StackView.Immediate)
            stack.pop(QQC.StackView.Immediate)
            verify(!hint.visible)
        }

        function test_progress_data() {
            return [
                {"tag": "known size", "loaded": 512 * 1024, "total": 2 * 1024 * 1024, "indeterminate": false,
                 "value": 512 * 1024, "label": "512 KB / 2 MB", "russian": "512 кБ / 2 МБ"},
                {"tag": "unknown size", "loaded": 1536 * 1024, "total": -1, "indeterminate": true,
                 "value": 0, "label": "1.5 MB", "russian": "1.5 МБ"},
                {"tag": "zero size", "loaded": 100, "total": 0, "indeterminate": true,
                 "value": 0, "label": "0.1 KB", "russian": "0.1 кБ"}
            ]
        }
        function test_progress(data) {
            App.updater.status = ApplicationUpdater.Downloading
            const page = openPage()
            const panel = byName(page, "updateProgress")
            App.updater.progressChanged(data.loaded, data.total)
            const bar = byName(panel, "progressBar")
            compare(bar.indeterminate, data.indeterminate)
            compare(bar.value, data.value)
            compare(byName(panel, "progressAmounts").text, data.label)
            // The amounts too follow a switch of the language.
            Rig.setLanguage("ru")
            compare(byName(panel, "progressAmounts").text, data.russian)
            Rig.setLanguage("en")
            compare(byName(panel, "progressAmounts").text, data.label)
            App.updater.status = ApplicationUpdater.Extracting
            compare(byName(panel, "progressAmounts").text, "Preparing update...")
            // The line is the interface's text: it follows a language switch.
            Rig.setLanguage("ru")
            compare(byName(panel, "progressAmounts").text, "Подготовка обновления...")
            Rig.setLanguage("en")
            compare(byName(panel, "progressAmounts").text, "Preparing update...")
            verify(!bar.indeterminate)
            // A bar without an end stops full; a known size keeps what came.
            compare(bar.value, data.indeterminate ? bar.to : data.value)
        }

        // The updates page opened while the update unpacks says so at once.
        function test_progressMadeWhileUnpacking() {
            App.updater.status = ApplicationUpdater.Extracting
            const page = openPage()
            compare(byName(byName(page, "updateProgress"), "progressAmounts").text, "Preparing update...")
        }

        function test_progressCancel_data() {
            return [
                {"tag": "still downloading", "status": ApplicationUpdater.Downloading, "cancels": 1},
                {"tag": "unpacking by the answer", "status": ApplicationUpdater.Extracting, "cancels": 0}
            ]
        }
        function test_progressCancel(data) {
            App.updater.status = ApplicationUpdater.Downloading
            const page = openPage()
            mouseClick(byName(page, "cancelDownloadButton"))
            const question = Journal.last("host", "showConfirmationDialog").arguments
            compare(question.slice(0, 4), ["Do you really want to cancel the update download?", "Yes", "No", true])
            App.updater.status = data.status
            question[4]()
            compare(Journal.count("updater", "cancelLoading"), data.cancels)
        }

        // The banner's face by status, over the contacts and chats tabs only.
        function test_banner_data() {
            const rows = []
            const faces = [
                [ApplicationUpdater.Latest, "none"], [ApplicationUpdater.UpdateAvailable, "info"],
                [ApplicationUpdater.Downloading, "progress"], [ApplicationUpdater.Extracting, "progress"],
                [ApplicationUpdater.ReadyToUpdate, "info"], [ApplicationUpdater.DownloadingError, "none"]
            ]
            for (const [status, face] of faces) {
                for (const tab of [0, 1, 2, 3])
                    rows.push({"tag": "status " + status + ", tab " + tab, "status": status, "tab": tab,
                               "face": tab < 2 ? face : "none"})
            }
            return rows
        }
        function test_banner(data) {
            App.updater.status = data.status
            banner.tabIndex = data.tab
            compare(banner.visible, data.face !== "none")
            if (data.face === "none")
                return
            const info = byName(banner, "updateInfoFace")
            const progress = byName(banner, "updateNotificationProgress")
            compare(info.visible, data.face === "info")
            compare(progress.visible, data.face === "progress")
            compare(banner.height, data.face === "info" ? info.implicitHeight : progress.height)
            verify(banner.height > 0)
        }

        function test_bannerButton_data() {
            return [
                {"tag": "available", "status": ApplicationUpdater.UpdateAvailable, "text": "Go to update"},
                {"tag": "ready", "status": ApplicationUpdater.ReadyToUpdate, "text": "Update Vorlane"}
            ]
        }
        function test_bannerButton(data) {
            App.updater.status = data.status
            const button = byName(banner, "updateNotificationButton")
            compare(button.text, data.text)
            const title = byName(banner, "updateNotificationTitle")
            compare(title.text, "A new version of the app is available")
            verify(!title.truncated)
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            if (data.status === ApplicationUpdater.UpdateAvailable) {
                compare(Journal.last("host", "openSettings").arguments, ["settings/AppUpdatePage.qml"])
                compare(Journal.count("host", "showConfirmationDialog"), 0)
            } else {
                compare(Journal.count("host", "openSettings"), 0)
                Journal.last("host", "showConfirmationDialog").arguments[4]()
                compare(Journal.count("app", "restart"), 1)
            }
        }

        // The download popup of a required update follows the status.
        function test_progressPopup_data() {
            return [
                {"tag": "ready", "status": ApplicationUpdater.ReadyToUpdate, "restart": 1, "popped": 0, "pushed": []},
                {"tag": "cancelled", "status": ApplicationUpdater.UpdateAvailable, "restart": 0, "popped": 1, "pushed": []},
                {"tag": "failed", "status": ApplicationUpdater.DownloadingError, "restart": 0, "popped": 1,
                 "pushed": ["./app_update/DownloadingErrorPopup.qml"]},
                {"tag": "unpacking", "status": ApplicationUpdater.Extracting, "restart": 0, "popped": 0, "pushed": []}
            ]
        }
        function test_progressPopup(data) {
            App.updater.status = ApplicationUpdater.Downloading
            const popup = host.pushPopup("./app_update/DownloadingProgressPopup.qml")
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            keyClick(Qt.Key_Escape)
            verify(popup.opened, "Escape does not close it")
            Journal.clear()
            App.updater.status = data.status
            compare(Journal.count("app", "restart"), data.restart)
            compare(Journal.count("host", "popPopup"), data.popped)
            const pushed = []
            for (let i = 0; i < Journal.count("host", "pushPopup"); ++i)
                pushed.push(Journal.last("host", "pushPopup").arguments[0])
            compare(pushed, data.pushed)
        }

        function test_errorPopup() {
            App.updater.status = ApplicationUpdater.DownloadingError
            const popup = host.pushPopup("./app_update/DownloadingErrorPopup.qml")
            tryCompare(popup, "opened", true)
            compare(byName(popup, "downloadErrorTitle").text, "Download Error")
            compare(byName(popup, "closeApplicationButton").text, "Close application")
            compare(byName(popup, "retryButton").text, "Try again")
            keyClick(Qt.Key_Escape)
            verify(popup.opened, "Escape does not close it")
            mouseClick(byName(popup, "closeApplicationButton"))
            compare(Journal.count("host", "quitApplication"), 1)
            Journal.clear()
            mouseClick(byName(popup, "retryButton"))
            compare(Journal.names("updater"), ["startLoading"])
            compare(Journal.names("host"), ["popPopup", "pushPopup"])
            compare(Journal.last("host", "pushPopup").arguments[0], "./app_update/DownloadingProgressPopup.qml")
        }

        function test_errorPopupKeys_data() {
            return [{"tag": "Return", "key": Qt.Key_Return}, {"tag": "keypad Enter", "key": Qt.Key_Enter}]
        }
        function test_errorPopupKeys(data) {
            const popup = host.pushPopup("./app_update/DownloadingErrorPopup.qml")
            tryCompare(popup, "opened", true)
            keyClick(data.key)
            compare(Journal.names("updater"), ["startLoading"])
        }

        function test_hardUpdatePopup_data() {
            return [
                {"tag": "supported system", "supported": true,
                 "pushed": "./app_update/DownloadingProgressPopup.qml", "starts": 1},
                {"tag": "unsupported system", "supported": false,
                 "pushed": "./app_update/OldSystemVersionPopup.qml", "starts": 0}
            ]
        }
        function test_hardUpdatePopup(data) {
            App.updater.needHardUpdate = true
            App.updater.status = ApplicationUpdater.UpdateAvailable
            App.updater.latestVersion = "3.0.0 <i>x</i>"
            App.updater.isSystemVersionSupported = data.supported
            const popup = host.pushPopup("./app_update/HardUpdatePopup.qml")
            tryCompare(popup, "opened", true)
            compare(byName(popup, "currentVersion").text, "Your version: " + Application.version)
            const latest = byName(popup, "latestVersion")
            compare(latest.text, "Latest Version: 3.0.0 <i>x</i>")
            compare(latest.textFormat, Text.PlainText)
            compare(popup.closePolicy, QQC.Popup.NoAutoClose)
            keyClick(Qt.Key_Escape)
            verify(popup.opened, "Escape does not close it")
            mouseClick(host, 5, 5)
            verify(popup.opened, "nor a press outside")
            Journal.clear()
            mouseClick(byName(popup, "installButton"))
            compare(Journal.count("updater", "startLoading"), data.starts)
            compare(Journal.last("host", "pushPopup").arguments[0], data.pushed)
            host.popPopup()
            mouseClick(byName(popup, "closeAppButton"))
            compare(Journal.count("host", "quitApplication"), 1)
        }

        function test_oldSystemPopup_data() {
            return [
                {"tag": "a named minimum", "minimum": "macOS 12.0", "hint": "To update Vorlane requires macOS 12.0 or higher"},
                {"tag": "no minimum", "minimum": "", "hint": "To update Vorlane requires  or higher"},
                {"tag": "markup stays text", "minimum": "<b>12</b>", "hint": "To update Vorlane requires <b>12</b> or higher"}
            ]
        }
        function test_oldSystemPopup(data) {
            App.updater.minimumSupportedSystemVersion = data.minimum
            const popup = host.pushPopup("./app_update/OldSystemVersionPopup.qml")
            tryCompare(popup, "opened", true)
            const hint = byName(popup, "oldSystemHint")
            compare(hint.text, data.hint)
            compare(hint.textFormat, Text.PlainText)
            mouseClick(byName(popup, "oldSystemOkButton"))
            tryCompare(popup, "opened", false)
            popup.open()
            tryCompare(popup, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "opened", false)
        }
    }
}
