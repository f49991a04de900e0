import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The notification permission popup and when the main window opens it; the microphone and
// camera popup with its permission object, through the real permission checks of App.
TestHost {
    id: host

    NotificationsPermissionWarning {
        id: warning
    }

    QtObject {
        id: permission

        property int status: 2
    }

    TestCase {
        name: "PermissionPopups"
        when: windowShown

        function init() {
            Rig.reset()
            warning.handled = false
            permission.status = 2
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }
        function open(address, properties) {
            const popup = host.pushPopup(address, properties)
            verify(popup !== null, address)
            tryCompare(popup, "opened", true)
            Journal.clear()
            return popup
        }

        function test_notificationsPopup() {
            const popup = open("NotificationsPermissionPopup.qml")
            compare(byName(popup, "notificationsPermissionTitle").text, "Enable notifications for Vorlane")
            const texts = [0, 1, 2].map(i => byName(byName(popup.contentItem, "feature" + i), "featureText").text)
            compare(texts, ["Message notifications", "Call notifications", "Group chat invite notifications"])
            mouseClick(byName(popup, "openSettingsButton"))
            compare(Journal.last("qmlUtils", "openSystemSettings").arguments, ["notifications"])
            tryCompare(popup, "opened", false)
        }

        function test_notificationsPopupKeys_data() {
            return [
                {"tag": "Return", "key": Qt.Key_Return, "opens": 1},
                {"tag": "keypad Enter", "key": Qt.Key_Enter, "opens": 1},
                {"tag": "Escape", "key": Qt.Key_Escape, "opens": 0}
            ]
        }
        function test_notificationsPopupKeys(data) {
            const popup = open("NotificationsPermissionPopup.qml")
            keyClick(data.key)
            compare(Journal.count("qmlUtils", "openSystemSettings"), data.opens)
            tryCompare(popup, "opened", false)
        }

        function test_notificationsPopupCancel() {
            const popup = open("NotificationsPermissionPopup.qml")
            const cancel = byName(popup, "cancelButton")
            cancel.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(popup, "opened", false)
            compare(Journal.count("qmlUtils", "openSystemSettings"), 0)
        }

        // The answer to a permission report: whether the popup opens and the two settings after.
        function test_warningTable_data() {
            const rows = []
            for (const granted of [false, true]) {
                for (const showWarning of [false, true]) {
                    for (const wasGranted of [false, true]) {
                        const expected = granted ? {"open": false, "showWarning": true, "wasGranted": true}
                                                 : {"open": showWarning, "showWarning": !showWarning && wasGranted,
                                                    "wasGranted": false}
                        rows.push({"tag": (granted ? "granted" : "denied") + ", warning " + showWarning
                                          + ", granted before " + wasGranted,
                                   "granted": granted, "showWarning": showWarning, "wasGranted": wasGranted,
                                   "expected": expected})
                    }
                }
            }
            return rows
        }
        function test_warningTable(data) {
            AppSettings.notificationsShowPermissionWarning = data.showWarning
            AppSettings.notificationsPermissionWasGranted = data.wasGranted
            Messenger.notifications.permissionStatus = NotificationManager.Undefined
            compare(Journal.count("host", "pushPopup"), 0, "an unanswered report changes nothing")
            verify(!warning.handled)
            Messenger.notifications.permissionStatus = data.granted ? NotificationManager.Granted
                                                                    : NotificationManager.Denied
            compare(Journal.count("host", "pushPopup"), data.expected.open ? 1 : 0)
            if (data.expected.open)
                compare(Journal.last("host", "pushPopup").arguments[0], "NotificationsPermissionPopup.qml")
            compare(AppSettings.notificationsShowPermissionWarning, data.expected.showWarning)
            compare(AppSettings.notificationsPermissionWasGranted, data.expected.wasGranted)
            compare(warning.decide(data.granted, data.showWarning, data.wasGranted), data.expected)
        }

        // Only the first report of a run counts.
        function test_warningOnce() {
            AppSettings.notificationsShowPermissionWarning = true
            Messenger.notifications.permissionStatus = NotificationManager.Denied
            compare(Journal.count("host", "pushPopup"), 1)
            Messenger.notifications.permissionStatus = NotificationManager.Granted
            Messenger.notifications.permissionStatus = NotificationManager.Denied
            compare(Journal.count("host", "pushPopup"), 1)
            verify(!AppSettings.notificationsPermissionWasGranted)
        }

        function test_requestPopup_data() {
            return [
                {"tag": "microphone", "type": PermissionRequestPopup.PermissionType.Microphone,
                 "title": "Vorlane needs microphone access so that you can make calls", "pane": "security_microphone"},
                {"tag": "camera", "type": PermissionRequestPopup.PermissionType.Camera,
                 "title": "Vorlane needs camera access so that you can make video calls", "pane": "security_camera"}
            ]
        }
        function test_requestPopup(data) {
            const popup = open("PermissionRequestPopup.qml", {"type": data.type})
            compare(byName(popup, "permissionTitle").text, data.title)
            compare(byName(popup, "permissionHint").text, "Open System Preferences to provide access")
            mouseClick(byName(popup, "confirmButton"))
            compare(Journal.last("qmlUtils", "openSystemSettings").arguments, [data.pane])
            tryCompare(popup, "opened", false)
        }

        function test_requestPopupKeys_data() {
            return [
                {"tag": "Return", "key": Qt.Key_Return, "opens": 1},
                {"tag": "keypad Enter", "key": Qt.Key_Enter, "opens": 1},
                {"tag": "Escape", "key": Qt.Key_Escape, "opens": 0}
            ]
        }
        function test_requestPopupKeys(data) {
            const popup = open("PermissionRequestPopup.qml", {"type": PermissionRequestPopup.PermissionType.Camera})
            keyClick(data.key)
            compare(Journal.count("qmlUtils", "openSystemSettings"), data.opens)
            tryCompare(popup, "opened", false)
        }

        // With its permission object, the popup closes once the permission is granted.
        function test_requestPopupFollowsPermission() {
            permission.status = 2
            const popup = open("PermissionRequestPopup.qml", {"permissionObject": permission})
            permission.status = 0
            verify(popup.opened)
            permission.status = 1
            tryCompare(popup, "opened", false)
            compare(Journal.count("qmlUtils", "openSystemSettings"), 0)
        }

        // The real checks of App.permissions answer at once: granted, or refused by the test hook.
        function test_appPermissions() {
            const answers = []
            App.permissions.microphonePermissionGranted.connect(() => answers.push("microphone granted"))
            App.permissions.microphonePermissionDenied.connect(() => answers.push("microphone denied"))
            App.permissions.cameraPermissionGranted.connect(() => answers.push("camera granted"))
            App.permissions.cameraPermissionDenied.connect(() => answers.push("camera denied"))
            App.permissions.checkMicrophonePermission()
            App.permissions.checkCameraPermission()
            App.permissions.granted = false
            App.permissions.checkMicrophonePermission()
            App.permissions.checkCameraPermission()
            compare(answers, ["microphone granted", "camera granted", "microphone denied", "camera denied"])
        }
    }
}
