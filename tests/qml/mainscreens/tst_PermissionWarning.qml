import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The notifications-permission popup the main window opens on a denial at its start dims the
// window behind it as a popup opened later does, in both themes and in Arabic. Saved as
// <screens>/PermissionWarning/<language>-<theme>.png.
TestCase {
    id: testCase

    name: "PermissionWarning"

    // A point of the right pane's placeholder, clear of the popup's sheet.
    readonly property point behind: Qt.point(60, 300)

    function cleanup() {
        Rig.setLanguage("en")
        Theme.changeTheme("dark")
        AppSettings.appearanceDarkMode = true
    }

    function test_dimsTheWindow_data() {
        return [["en", "dark"], ["ar", "light"]].map(
                    ([language, theme]) => ({
                                                "tag": language + "-" + theme,
                                                "language": language,
                                                "theme": theme
                                            }))
    }

    function test_dimsTheWindow(data) {
        Rig.reset()
        Rig.setLanguage(data.language)
        AppSettings.appearanceDarkMode = data.theme === "dark"
        Theme.changeTheme(data.theme)
        Messenger.sync.status = SyncManager.Completed
        AppSettings.notificationsShowPermissionWarning = true
        Messenger.notifications.permissionStatus = NotificationManager.Undefined
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const window = component.createObject(null)
        window.width = 1000
        window.height = 700
        // The denial reported while the window is being shown.
        Messenger.notifications.permissionStatus = NotificationManager.Denied
        tryVerify(() => window.visible)
        tryCompare(window.popups, "length", 1)
        const warning = window.popups[0]
        tryCompare(warning, "opened", true)
        waitForRendering(window.contentItem)
        const shot = Rig.saveScreenshot(window, "PermissionWarning", data.tag)
        const dimmed = Rig.pixelAt(shot, behind.x, behind.y)
        warning.close()
        tryCompare(window.popups, "length", 0)
        waitForRendering(window.contentItem)
        const bare = Rig.pixelAt(Rig.saveScreenshot(window, "PermissionWarning", data.tag + "-none"),
                                 behind.x, behind.y)
        const later = window.pushPopup("NotificationsPermissionPopup.qml")
        tryCompare(later, "opened", true)
        waitForRendering(window.contentItem)
        const dimmedLater = Rig.pixelAt(Rig.saveScreenshot(window, "PermissionWarning", data.tag + "-later"),
                                        behind.x, behind.y)
        window.destroy()
        verify(!Qt.colorEqual(dimmed, bare), "not dimmed: " + dimmed)
        verify(Qt.colorEqual(dimmed, dimmedLater), dimmed + " behind the warning, " + dimmedLater
               + " behind a popup opened later")
    }
}
