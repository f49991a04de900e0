import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The settings list: each entry opens its page in place of a settings page on top of the right
// pane or over any other page, and moves the highlight; the notification warning; the language
// hint; the version label's copy gestures; the keyboard.
TestHost {
    id: host

    SettingsPage {
        id: page

        width: 375
        height: 800
    }

    Component {
        id: textLayout

        TextEdit {
            width: 375
            textFormat: TextEdit.PlainText
        }
    }

    TestCase {
        name: "SettingsPage"
        when: windowShown

        function init() {
            Rig.reset()
            page.height = 800
            // The list settles at the tall height before the test clicks into it.
            tryVerify(() => !entry("settingsList").interactive, 1000)
            page.currentTab = SettingsPage.SettingsTab.MyProfile
            page.rightPaneStackView = {"currentItem": {"pageChain": ""}}
            clipboard.text = "before"
        }

        function entry(name) {
            const found = findChild(page, name)
            verify(found !== null, name)
            return found
        }

        function test_entries() {
            verify(!entry("syncEntry").visible, "a desktop that is not the main device")
            const entries = entry("settingsEntries")
            compare(entry("notificationsEntry").mapToItem(entries, 0, 0).y, 0)
            compare(entry("securityEntry").mapToItem(entries, 0, 0).y, 42)
            compare(entries.height, 5 * 42)
        }

        function test_changePage_data() {
            return [
                {"tag": "over a chat", "chain": "", "call": "changeView"},
                {"tag": "over a call flow", "chain": "new_call", "call": "changeView"},
                {"tag": "in place of a settings page", "chain": "settings", "call": "replaceView"}
            ]
        }
        function test_changePage(data) {
            page.rightPaneStackView = {"currentItem": {"pageChain": data.chain}}
            const rows = [
                ["notificationsEntry", "settings/notifications/NotificationsSettingsPage.qml",
                 SettingsPage.SettingsTab.Notifications],
                ["securityEntry", "settings/security/SecurityAndPrivacyPage.qml", SettingsPage.SettingsTab.Security],
                ["appearanceEntry", "settings/AppearancePage.qml", SettingsPage.SettingsTab.Appearance],
                ["languageEntry", "settings/LanguagesPage.qml", SettingsPage.SettingsTab.Language],
                ["updatesEntry", "settings/AppUpdatePage.qml", SettingsPage.SettingsTab.AppUpdate],
                ["accountButton", "MyProfilePage.qml", SettingsPage.SettingsTab.MyProfile]
            ]
            for (const [name, address, tab] of rows) {
                Journal.clear()
                const item = entry(name)
                mouseClick(item)
                compare(Journal.names("host"), [data.call], name)
                compare(Journal.last("host", data.call).arguments[0], address)
                compare(page.currentTab, tab)
                if (name !== "accountButton")
                    verify(item.highlighted)
            }
            verify(!entry("updatesEntry").highlighted)
        }

        // No right pane page at all: the page is pushed.
        function test_changePageOnAnEmptyPane() {
            page.rightPaneStackView = {"currentItem": null}
            page.changePage("settings/AppearancePage.qml")
            compare(Journal.names("host"), ["changeView"])
        }

        function test_notificationWarning_data() {
            return [
                {"tag": "not answered yet", "status": NotificationManager.Undefined, "warning": true},
                {"tag": "denied", "status": NotificationManager.Denied, "warning": true},
                {"tag": "granted", "status": NotificationManager.Granted, "warning": false}
            ]
        }
        function test_notificationWarning(data) {
            Messenger.notifications.permissionStatus = data.status
            compare(page.hasWarning, data.warning)
            compare(findChild(entry("notificationsEntry"), "hintIcon").visible, data.warning)
        }

        function test_languageHint_data() {
            return [
                {"tag": "system, English locale", "setting": "system", "interface": "en", "hint": "English"},
                {"tag": "system, Russian locale", "setting": "system", "interface": "ru", "hint": "Русский"},
                {"tag": "explicit Arabic", "setting": "ar", "interface": "en", "hint": "Arabic"},
                {"tag": "explicit Russian", "setting": "ru", "interface": "en", "hint": "Russian"},
                // The program shows English for a language it has no translation of.
                {"tag": "a code without a title", "setting": "de_DE", "interface": "en", "hint": "English"},
                {"tag": "no setting", "setting": "", "interface": "en", "hint": "English"}
            ]
        }
        function test_languageHint(data) {
            Rig.setLanguage(data.interface)
            AppSettings.language = data.setting
            compare(findChild(entry("languageEntry"), "hintLabel").text, data.hint)
        }

        function test_versionLabelCopies_data() {
            return [
                {"tag": "control", "modifiers": Qt.ControlModifier, "copied": "uuid"},
                {"tag": "shift", "modifiers": Qt.ShiftModifier, "copied": "hash"},
                {"tag": "control comes first", "modifiers": Qt.ControlModifier | Qt.ShiftModifier, "copied": "uuid"},
                {"tag": "no modifier", "modifiers": Qt.NoModifier, "copied": "before"},
                {"tag": "another modifier", "modifiers": Qt.AltModifier, "copied": "before"}
            ]
        }
        function test_versionLabelCopies(data) {
            const expected = {"uuid": Messenger.net.api.uuid, "hash": Messenger.ownPkHash, "before": "before"}
            mouseClick(entry("versionCopyArea"), 5, 5, Qt.LeftButton, data.modifiers)
            compare(clipboard.text, expected[data.copied])
        }

        // The version, then the build number, left to right in Arabic too: as a text edit of the
        // label's text lays them out.
        function test_versionNumbersInOrder_data() {
            return [{"tag": "en", "language": "en"}, {"tag": "ar", "language": "ar"}]
        }
        function test_versionNumbersInOrder(data) {
            const before = Application.version
            Application.version = "1.1.0"
            App.buildNumber = 259
            Rig.setLanguage(data.language)
            const label = entry("versionLabel")
            const layout = createTemporaryObject(textLayout, page, {"text": label.text, "font": label.font})
            // Positions inside each number: at its edges the place depends on the side looked from.
            const version = layout.positionToRectangle(label.text.indexOf("1.1.0") + 1).x
            const build = layout.positionToRectangle(label.text.indexOf("259") + 1).x
            const shown = label.text
            Rig.setLanguage("en")
            Application.version = before
            verify(version < build, shown + ": " + version + ", " + build)
        }

        function test_versionLabel() {
            const label = entry("versionLabel")
            compare(label.text.replace(/[\u2066\u2069]/g, ""),
                    "Version " + [Application.version, App.buildNumber].filter(part => String(part) !== "").join(" "))
            // On a tall page it stands near the bottom and follows the page's height down.
            const bottom = label.mapToItem(page, 0, label.height).y
            verify(bottom <= page.height - 12 && bottom > page.height - 60, "near the bottom")
            page.height = 900
            tryVerify(() => label.mapToItem(page, 0, label.height).y === bottom + 100, 1000,
                      "the label follows the page's bottom")
            page.height = 800
            const list = entry("settingsList")
            tryVerify(() => !list.interactive, 1000, "a tall page does not scroll")
            page.height = 300
            tryVerify(() => list.interactive, 1000, "a short page scrolls")
            verify(list.contentHeight > list.height)
        }

        function test_keyboard() {
            page.forceActiveFocus()
            const account = entry("accountButton")
            account.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(entry("notificationsEntry").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(entry("securityEntry").activeFocus)
            keyClick(Qt.Key_Space)
            compare(page.currentTab, SettingsPage.SettingsTab.Security)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            compare(page.currentTab, SettingsPage.SettingsTab.Appearance)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(account.activeFocus)
            keyClick(Qt.Key_Enter)
            compare(page.currentTab, SettingsPage.SettingsTab.MyProfile)
            compare(Journal.count("host", "changeView"), 3)
        }
    }
}
