import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The settings pages on the fakes: the notification page's two looks, the security row, the
// theme switch, the language rows, the interval rows and the per-kind switches, each as its
// setting stands and changes.
TestHost {
    id: host

    QQC.StackView {
        id: stack

        width: 700
        height: 760
    }

    TestCase {
        name: "SettingsPages"
        when: windowShown

        function init() {
            Rig.reset()
            Theme.changeTheme("dark")
            stack.clear()
        }
        function cleanup() {
            stack.clear()
            Theme.changeTheme("dark")
        }

        function open(address) {
            const page = stack.push(Qt.resolvedUrl("qrc:/dwel/vorlane/" + address), {}, QQC.StackView.Immediate)
            verify(page !== null, address)
            waitForRendering(page)
            return page
        }
        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }

        function test_pageHeaders_data() {
            return [
                {"tag": "notifications", "page": "settings/notifications/NotificationsSettingsPage.qml",
                 "title": "Notifications", "back": false, "chain": "settings"},
                {"tag": "security", "page": "settings/security/SecurityAndPrivacyPage.qml",
                 "title": "Security", "back": false, "chain": "settings"},
                {"tag": "appearance", "page": "settings/AppearancePage.qml",
                 "title": "Personalisation", "back": false, "chain": "settings"},
                {"tag": "languages", "page": "settings/LanguagesPage.qml",
                 "title": "Language", "back": false, "chain": "settings"},
                {"tag": "updates", "page": "settings/AppUpdatePage.qml",
                 "title": "Updates", "back": true, "chain": "settings"},
                {"tag": "support", "page": "settings/SupportPage.qml",
                 "title": "Support", "back": false, "chain": "settings"},
                {"tag": "personal chats", "page": "settings/notifications/PersonalChatsNotificationsSettings.qml",
                 "title": "Personal chats", "back": true, "chain": ""},
                {"tag": "group chats", "page": "settings/notifications/GroupChatsNotificationsSettings.qml",
                 "title": "Group chats", "back": true, "chain": ""},
                {"tag": "calls", "page": "settings/notifications/CallsNotificationsSettings.qml",
                 "title": "Calls", "back": true, "chain": ""},
                {"tag": "auto-lock", "page": "settings/security/AutoLockSettingsPage.qml",
                 "title": "Auto-lock", "back": true, "chain": ""},
                {"tag": "auto-logout", "page": "settings/security/AutoLogoutSettingsPage.qml",
                 "title": "Auto-logout from profile", "back": true, "chain": ""}
            ]
        }
        function test_pageHeaders(data) {
            const page = open(data.page)
            compare(page.title, data.title)
            compare(page.showBackButton, data.back)
            compare(page.pageChain, data.chain)
        }

        function test_notificationLooks_data() {
            return [
                {"tag": "not answered yet", "status": NotificationManager.Undefined, "enable": true,
                 "banner": true, "first": false, "second": false},
                {"tag": "denied", "status": NotificationManager.Denied, "enable": true,
                 "banner": true, "first": false, "second": false},
                {"tag": "granted", "status": NotificationManager.Granted, "enable": true,
                 "banner": false, "first": true, "second": true},
                {"tag": "granted, notifications off", "status": NotificationManager.Granted, "enable": false,
                 "banner": false, "first": true, "second": false}
            ]
        }
        function test_notificationLooks(data) {
            Messenger.notifications.permissionStatus = data.status
            AppSettings.notificationEnable = data.enable
            const page = open("settings/notifications/NotificationsSettingsPage.qml")
            const banner = byName(page, "permissionBanner")
            compare(banner.visible, data.banner)
            compare(byName(page, "enableSwitch").enabled, data.first)
            compare(byName(page, "showNameSwitch").enabled, data.second)
            // Disabled rows keep showing the stored values.
            compare(byName(page, "enableSwitch").checked, data.enable)
            verify(byName(page, "showNameSwitch").checked)
            if (data.banner) {
                const layout = banner.children[0]
                compare(banner.height, layout.implicitHeight + 32)
                mouseClick(byName(page, "openSettingsButton"))
                mouseClick(byName(page, "openSettingsButton"))
                compare(Journal.count("qmlUtils", "openSystemSettings"), 2)
                compare(Journal.last("qmlUtils", "openSystemSettings").arguments, ["notifications"])
            }
        }

        // The permission arrives while the page is open: the banner goes and the switches wake.
        function test_permissionFollowed() {
            Messenger.notifications.permissionStatus = NotificationManager.Denied
            const page = open("settings/notifications/NotificationsSettingsPage.qml")
            const menuBefore = byName(page, "enableSwitch").mapToItem(page, 0, 0).y
            Messenger.notifications.permissionStatus = NotificationManager.Granted
            verify(!byName(page, "permissionBanner").visible)
            verify(byName(page, "enableSwitch").enabled)
            tryVerify(() => byName(page, "enableSwitch").mapToItem(page, 0, 0).y < menuBefore,
                      1000, "the switches move up into the banner's place")
            mouseClick(byName(page, "enableSwitch"))
            verify(!AppSettings.notificationEnable)
            verify(!byName(page, "showNameSwitch").enabled)
            verify(byName(page, "showNameSwitch").checked)
            byName(page, "enableSwitch").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(AppSettings.notificationEnable, "Space on the focused switch")
        }

        function test_hidePasscodeRow() {
            const page = open("settings/security/SecurityAndPrivacyPage.qml")
            const row = byName(page, "hidePasscodeRow")
            compare(row.text, "Turn Hiding Passcode On")
            verify(!row.indicator.visible)
            mouseClick(row)
            compare(Journal.last("host", "showHidePopup").arguments, [null])
            AppSettings.hidePasswordValue = "stored form"
            compare(row.text, "Change Hiding Passcode")
        }

        function test_themeSwitch() {
            const page = open("settings/AppearancePage.qml")
            const row = byName(page, "darkThemeSwitch")
            verify(row.checked, "dark by default")
            compare(Theme.currentTheme, "dark")
            mouseClick(row)
            compare(Theme.currentTheme, "light")
            verify(!AppSettings.appearanceDarkMode)
            // A change made elsewhere moves the switch and applies the theme.
            AppSettings.appearanceDarkMode = true
            verify(row.checked)
            compare(Theme.currentTheme, "dark")
        }

        function test_languageRows_data() {
            return [
                {"tag": "first start", "stored": "system", "checked": "systemLanguageRow"},
                {"tag": "Russian", "stored": "ru", "checked": "russianRow"},
                {"tag": "hand-edited", "stored": "de", "checked": ""},
                {"tag": "case matters", "stored": "EN", "checked": ""}
            ]
        }
        function test_languageRows(data) {
            AppSettings.language = data.stored
            const page = open("settings/LanguagesPage.qml")
            for (const name of ["systemLanguageRow", "russianRow", "englishRow", "arabicRow"]) {
                const row = byName(page, name)
                compare(row.checked, name === data.checked, name)
                // 50 px; the Arabic row's second line, in a taller fallback font, takes more.
                if (name === "arabicRow")
                    verify(row.height >= 50, row.height)
                else
                    compare(row.height, 50)
            }
        }

        // The invitation language follows each choice: the code, or the language in force for
        // the system row (the fakes switch no language, so English stays).
        function test_languageChoice() {
            AppSettings.language = "system"
            App.invitationLanguage = "ar"
            const page = open("settings/LanguagesPage.qml")
            mouseClick(byName(page, "russianRow"))
            compare(AppSettings.language, "ru")
            compare(App.invitationLanguage, "ru")
            verify(byName(page, "russianRow").checked)
            verify(!byName(page, "systemLanguageRow").checked)
            mouseClick(byName(page, "systemLanguageRow"))
            compare(AppSettings.language, "system")
            compare(App.invitationLanguage, "en")
            App.invitationLanguage = "ar"
            mouseClick(byName(page, "systemLanguageRow"))
            compare(App.invitationLanguage, "en", "a click on the checked row sets it again")
        }

        function test_intervals_data() {
            return [
                {"tag": "auto-lock", "page": "settings/security/AutoLockSettingsPage.qml", "setting": "securityAutolock"},
                {"tag": "auto-logout", "page": "settings/security/AutoLogoutSettingsPage.qml", "setting": "securityAutologout"}
            ]
        }
        function test_intervals(data) {
            const page = open(data.page)
            const checkedOnes = () => [1, 5, 10, -1].filter(v => byName(page, "interval" + v).checked)
            compare(checkedOnes(), [-1], "Never on a fresh installation")
            compare(byName(page, "interval1").text, "1 minute")
            compare(byName(page, "interval-1").text, "Never")
            mouseClick(byName(page, "interval5"))
            compare(AppSettings[data.setting], 5)
            compare(checkedOnes(), [5])
            AppSettings[data.setting] = 7
            compare(checkedOnes(), [])
            verify(byName(page, "interval1").isFirst && byName(page, "interval-1").isLast)
        }

        // The calls page's groups hold one row each, rounded all round, without a separator.
        function test_singleRowGroups() {
            const page = open("settings/notifications/CallsNotificationsSettings.qml")
            const column = byName(page, "settingsColumn")
            let rows = 0
            for (let i = 0; i < column.children.length; ++i) {
                const menu = column.children[i]
                const holder = findChild(menu, "menuRows")
                if (!holder)
                    continue
                const row = holder.children[0].children[0]
                verify(row.isFirst && row.isLast)
                verify(!findChild(row.background, "separator").visible)
                ++rows
            }
            compare(rows, 2)
        }

        function test_supportRows() {
            const page = open("settings/SupportPage.qml")
            const chat = byName(page, "supportChatRow")
            const mail = byName(page, "supportEmailRow")
            verify(chat.indicator.visible)
            verify(!mail.indicator.visible)
            compare(mail.hint, page.supportEmail)
            const hint = byName(mail, "rowHint")
            verify(Qt.colorEqual(hint.color, Theme.textAccentColor))
            compare(hint.truncated, false)
            mouseClick(chat)
            mouseClick(mail)
            compare(Journal.entries.length, 0, "the rows do nothing")
        }
    }
}
