import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The settings pages over the program's settings file: each switch and check row writes its key
// into appsettings.json (read back by python3), an equal value written again signals nothing,
// and choosing Arabic mirrors the window and the open page at once, English turns them back,
// with no page made anew.
TestHost {
    id: host

    Row {
        anchors.fill: parent

        SettingsPage {
            id: settingsPage

            width: 375
            height: parent.height
            rightPaneStackView: rightPane
        }
        RightPaneStackView {
            id: rightPane

            width: parent.width - settingsPage.width
            height: parent.height
        }
    }

    SignalSpy {
        id: enableChanges

        target: AppSettings
        signalName: "notificationEnableChanged"
    }

    TestCase {
        name: "SettingsFile"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.notifications.permissionStatus = NotificationManager.Granted
            // The file starts with notifications off (tst_HandEdited); the name switch needs them.
            AppSettings.notificationEnable = true
            host.rightPane = rightPane
            rightPane.clear()
            enableChanges.clear()
        }
        function cleanup() {
            rightPane.clear()
            AppSettings.language = "en"
            Theme.changeTheme("dark")
        }

        function open(address: string): var {
            const page = rightPane.push(Qt.resolvedUrl("qrc:/dwel/vorlane/" + address), {},
                                        QQC.StackView.Immediate)
            verify(page !== null, address)
            waitForRendering(page)
            return page
        }
        // The switch of the page that shows the setting named.
        function switchOf(item: var, setting: string): var {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.setting === setting)
                    return child
                const found = switchOf(child, setting)
                if (found)
                    return found
            }
            return null
        }
        // The value under the dotted key in the file, undefined when it is not there.
        function storedAt(key: string): var {
            let value = Harness.stored()
            verify(value.error === undefined, value.error)
            for (const part of key.split(".")) {
                if (value === undefined || value === null)
                    return undefined
                value = value[part]
            }
            return value
        }

        function test_switchWritesItsKey_data() {
            const rows = []
            const pages = {
                "settings/notifications/NotificationsSettingsPage.qml": [
                    ["notificationEnable", "notification.enable"],
                    ["notificationShowName", "notification.showName"]],
                "settings/notifications/PersonalChatsNotificationsSettings.qml": [
                    ["notificationPrivateShowText", "notification.private.showText"],
                    ["notificationPrivateSound", "notification.private.sound"],
                    ["notificationPrivateHiddenShowText", "notification.private.hidden.showText"],
                    ["notificationPrivateHiddenSound", "notification.private.hidden.sound"]],
                "settings/notifications/GroupChatsNotificationsSettings.qml": [
                    ["notificationGroupShowText", "notification.group.showText"],
                    ["notificationGroupSound", "notification.group.sound"],
                    ["notificationGroupHiddenShowText", "notification.group.hidden.showText"],
                    ["notificationGroupHiddenSound", "notification.group.hidden.sound"]],
                "settings/notifications/CallsNotificationsSettings.qml": [
                    ["notificationCallSound", "notification.call.sound"],
                    ["notificationCallHiddenSound", "notification.call.hidden.sound"]],
                "settings/AppearancePage.qml": [["appearanceDarkMode", "appearance.darkMode"]]
            }
            for (const page in pages) {
                for (const [setting, key] of pages[page])
                    rows.push({"tag": key, "page": page, "setting": setting, "key": key})
            }
            return rows
        }
        // Each click turns the setting over and the file holds the new value under the key.
        function test_switchWritesItsKey(data) {
            const page = open(data.page)
            const row = switchOf(page, data.setting)
            verify(row !== null, data.setting)
            const before = AppSettings[data.setting]
            compare(row.checked, before)
            for (const expected of [!before, before]) {
                mouseClick(row)
                compare(AppSettings[data.setting], expected)
                compare(storedAt(data.key), expected)
            }
        }

        function test_checkRowWritesItsKey_data() {
            return [
                {"tag": "auto-lock", "page": "settings/security/AutoLockSettingsPage.qml",
                 "key": "security.autolock"},
                {"tag": "auto-logout", "page": "settings/security/AutoLogoutSettingsPage.qml",
                 "key": "security.autologout"}
            ]
        }
        function test_checkRowWritesItsKey(data) {
            const page = open(data.page)
            for (const value of [5, 1, 10, -1]) {
                mouseClick(findChild(page, "interval" + value))
                compare(storedAt(data.key), value)
                verify(findChild(page, "interval" + value).checked)
            }
        }

        function test_equalWriteSignalsNothing() {
            const page = open("settings/notifications/NotificationsSettingsPage.qml")
            const row = findChild(page, "enableSwitch")
            for (const changes of [1, 2]) {
                mouseClick(row)
                compare(enableChanges.count, changes)
                AppSettings.notificationEnable = row.checked
                compare(enableChanges.count, changes, "the stored value written again")
            }
        }

        function test_languageMirrorsAtOnce() {
            const page = open("settings/LanguagesPage.qml")
            const title = page.title
            const arabic = findChild(page, "arabicRow")
            mouseClick(arabic)
            compare(storedAt("language"), "ar")
            verify(arabic.checked)
            compare(Application.layoutDirection, Qt.RightToLeft)
            verify(page.LayoutMirroring.enabled, "the open page mirrors")
            verify(rightPane.currentItem === page, "the same page, not a new one")
            compare(page.title, "اللغة")
            // The list moved to the right edge of the window.
            compare(settingsPage.mapToItem(null, 0, 0).x, host.width - 375)
            mouseClick(findChild(page, "englishRow"))
            compare(storedAt("language"), "en")
            compare(Application.layoutDirection, Qt.LeftToRight)
            verify(!page.LayoutMirroring.enabled)
            verify(rightPane.currentItem === page)
            compare(page.title, title)
            compare(settingsPage.mapToItem(null, 0, 0).x, 0)
        }
    }
}
