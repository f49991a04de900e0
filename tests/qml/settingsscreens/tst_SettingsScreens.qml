import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The settings tab as a user meets it: the section list on the left and each settings page in
// the right pane, the update page in each of its faces and the required-update popup over the
// window; both themes and Arabic. Each page's column is 515 px wide, centred in the pane, and
// no text of it is cut short.
TestHost {
    id: host

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Row {
        anchors.fill: parent

        SettingsPage {
            id: settingsPage

            objectName: "settingsPage"
            width: 375
            height: parent.height
            rightPaneStackView: rightPane
        }
        RightPaneStackView {
            id: rightPane

            objectName: "rightPane"
            width: parent.width - settingsPage.width
            height: parent.height
        }
    }

    ScreenTest {
        id: screen

        name: "SettingsScreens"

        function init() {
            Rig.reset()
            // As the program finds it after its first start.
            AppSettings.language = "system"
            Application.version = "2.3.1"
            host.rightPane = rightPane
            rightPane.clear()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            rightPane.clear()
        }

        function open(address: string, tab: int): var {
            const page = rightPane.push(Qt.resolvedUrl("qrc:/dwel/vorlane/" + address), {},
                                        QQC.StackView.Immediate)
            verify(page !== null, address)
            settingsPage.currentTab = tab
            waitForRendering(page)
            return page
        }

        // Every section row's chevron on the row's middle, whatever script its hint is in.
        function chevronsCentred(language: string): void {
            for (const name of ["notificationsEntry", "securityEntry", "appearanceEntry", "languageEntry",
                                "updatesEntry"]) {
                const row = findChild(settingsPage, name)
                const chevron = findChild(row, "chevron")
                const middle = chevron.mapToItem(row, 0, chevron.height / 2).y
                verify(Math.abs(middle - row.height / 2) <= 1, language + ": " + name + "'s chevron at " + middle)
            }
        }

        // The page's column: 515 wide, centred in the right pane.
        function column(language: string, theme: string): var {
            chevronsCentred(language)
            const pane = rightPane.mapToItem(null, 0, 0)
            return {
                "geometry": {
                    "settingsFlickable": {"x": pane.x + (rightPane.width - 515) / 2, "width": 515},
                    "settingsPage": {"x": language === "ar" ? 1280 - 375 : 0, "width": 375}
                }
            }
        }

        function test_pages_data() {
            return [
                {"tag": "notifications denied", "page": "settings/notifications/NotificationsSettingsPage.qml",
                 "tab": SettingsPage.SettingsTab.Notifications, "denied": true},
                {"tag": "notifications", "page": "settings/notifications/NotificationsSettingsPage.qml",
                 "tab": SettingsPage.SettingsTab.Notifications, "denied": false},
                {"tag": "security", "page": "settings/security/SecurityAndPrivacyPage.qml",
                 "tab": SettingsPage.SettingsTab.Security},
                {"tag": "appearance", "page": "settings/AppearancePage.qml",
                 "tab": SettingsPage.SettingsTab.Appearance},
                {"tag": "languages", "page": "settings/LanguagesPage.qml",
                 "tab": SettingsPage.SettingsTab.Language},
                {"tag": "support", "page": "settings/SupportPage.qml", "tab": SettingsPage.SettingsTab.Support},
                {"tag": "personal chats", "page": "settings/notifications/PersonalChatsNotificationsSettings.qml",
                 "tab": SettingsPage.SettingsTab.Notifications},
                {"tag": "group chats", "page": "settings/notifications/GroupChatsNotificationsSettings.qml",
                 "tab": SettingsPage.SettingsTab.Notifications},
                {"tag": "calls", "page": "settings/notifications/CallsNotificationsSettings.qml",
                 "tab": SettingsPage.SettingsTab.Notifications},
                {"tag": "auto-lock", "page": "settings/security/AutoLockSettingsPage.qml",
                 "tab": SettingsPage.SettingsTab.Security},
                {"tag": "auto-logout", "page": "settings/security/AutoLogoutSettingsPage.qml",
                 "tab": SettingsPage.SettingsTab.Security}
            ]
        }
        function test_pages(data) {
            Messenger.notifications.permissionStatus = data.denied ? NotificationManager.Denied
                                                                   : NotificationManager.Granted
            open(data.page, data.tab)
            shoot(data.tag.replace(/ /g, "-"), column)
        }

        // The dark-theme switch, off in the light theme and on in the dark one, stands out from
        // its row and its knob from its track at 3:1 at least.
        function test_themeSwitchContrast() {
            const page = open("settings/AppearancePage.qml", SettingsPage.SettingsTab.Appearance)
            const row = findChild(page, "darkThemeSwitch")
            for (const theme of ["light", "dark"]) {
                applyTheme(theme)
                compare(row.checked, theme === "dark")
                const surface = row.background.color
                const drawn = findChild(row, "track")
                const track = Rig.over(Qt.rgba(drawn.color.r, drawn.color.g, drawn.color.b,
                                               drawn.color.a * drawn.opacity), surface)
                const knob = findChild(row, "knob").color
                verify(Rig.contrast(track, surface) >= 3, theme + ": track " + Rig.contrast(track, surface))
                verify(Rig.contrast(knob, track) >= 3, theme + ": knob " + Rig.contrast(knob, track))
            }
            applyTheme("dark")
        }

        function test_updatePage_data() {
            return [
                {"tag": "available", "status": ApplicationUpdater.UpdateAvailable},
                {"tag": "downloading", "status": ApplicationUpdater.Downloading},
                {"tag": "ready", "status": ApplicationUpdater.ReadyToUpdate},
                {"tag": "download failed", "status": ApplicationUpdater.DownloadingError}
            ]
        }
        function test_updatePage(data) {
            App.updater.latestVersion = "2.4.0"
            App.updater.status = data.status
            open("settings/AppUpdatePage.qml", SettingsPage.SettingsTab.AppUpdate)
            if (data.status === ApplicationUpdater.Downloading)
                App.updater.progressChanged(27 * 1024 * 1024, 80 * 1024 * 1024)
            shoot("update-" + data.tag.replace(/ /g, "-"), column)
        }

        function test_popups_data() {
            return [
                {"tag": "download-error", "popup": "./app_update/DownloadingErrorPopup.qml", "properties": {}},
                {"tag": "old-system", "popup": "./app_update/OldSystemVersionPopup.qml", "properties": {}},
                {"tag": "notifications-permission", "popup": "NotificationsPermissionPopup.qml", "properties": {}},
                {"tag": "camera-permission", "popup": "PermissionRequestPopup.qml",
                 "properties": {"type": PermissionRequestPopup.PermissionType.Camera}},
                {"tag": "server-settings", "popup": "ServerSettingsPopup.qml", "properties": {}}
            ]
        }
        function test_popups(data) {
            App.updater.minimumSupportedSystemVersion = "Debian 13"
            Messenger.account.networkProviderAddress = "https://provider.example/list"
            Messenger.account.networkDefaultAddress = "https://default.example"
            open("settings/AppUpdatePage.qml", SettingsPage.SettingsTab.AppUpdate)
            const popup = host.pushPopup(data.popup, data.properties)
            tryCompare(popup, "opened", true)
            shoot(data.tag, {})
        }

        function test_requiredUpdatePopup() {
            App.updater.needHardUpdate = true
            App.updater.latestVersion = "3.0.0"
            App.updater.isSystemVersionSupported = true
            open("settings/AppUpdatePage.qml", SettingsPage.SettingsTab.AppUpdate)
            const popup = host.pushPopup("./app_update/HardUpdatePopup.qml")
            tryCompare(popup, "opened", true)
            shoot("required-update", {})
        }
    }
}
