import QtQuick
import dwel.vorlane

// The main window's answer to the first notification permission report of a run. A denial
// opens NotificationsPermissionPopup when the warning is due (the setting
// notificationsShowPermissionWarning), and arms it for the next start when the permission was
// granted before; a grant re-arms it. Later reports of the run change nothing. A report that
// came before the window was made is answered when the window is made.
QtObject {
    id: root

    property bool handled: false

    readonly property Connections __reports: Connections {
        function onPermissionStatusChanged(): void {
            root.__answer()
        }

        target: Messenger.notifications
        enabled: !root.handled
    }

    // The popup to open and the two settings after a report, as {open, showWarning, wasGranted}.
    function decide(granted: bool, showWarning: bool, wasGranted: bool): var {
        if (granted)
            return {"open": false, "showWarning": true, "wasGranted": true}
        return {"open": showWarning, "showWarning": !showWarning && wasGranted, "wasGranted": false}
    }

    function __answer(): void {
        const status = Messenger.notifications.permissionStatus
        if (status !== NotificationManager.Granted && status !== NotificationManager.Denied)
            return
        root.handled = true
        const next = root.decide(status === NotificationManager.Granted,
                                 AppSettings.notificationsShowPermissionWarning,
                                 AppSettings.notificationsPermissionWasGranted)
        AppSettings.notificationsShowPermissionWarning = next.showWarning
        AppSettings.notificationsPermissionWasGranted = next.wasGranted
        if (next.open)
            pushPopup("NotificationsPermissionPopup.qml")
    }

    Component.onCompleted: root.__answer()
}
