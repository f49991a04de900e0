import QtQuick
import dwel.vorlane

// One line saying that a contact is online or when they were last seen, refreshed as time
// passes: every second while online (so "online" turns into minutes within a second), else
// every minute, the finest step of the texts. A moment that is unset, 0 or not a date-time is
// not online. Presence is current only while the messenger is connected: without a
// connection the last moment known reads as a last-seen time ("just now" within the minute),
// never as online.
Label {
    id: root

    // The last-seen moment (a date-time); 0 or unset when there is none.
    property var lastSeen: undefined
    readonly property bool current: Messenger.net.connected
    readonly property bool isOnline: root.current && QmlUtils.isOnline(root.__moment(root.lastSeen))

    // Anything but a date-time reaches the helpers as an invalid one.
    function __moment(value: var): var {
        return value instanceof Date ? value : new Date(NaN)
    }

    text: root.current ? Format.translated.dateToOnline(root.__moment(root.lastSeen))
                       : Format.translated.dateToLastSeen(root.__moment(root.lastSeen))
    color: root.isOnline ? Theme.textAccentColor : Theme.textSecondaryColor
    font: Theme.regularFootnoteFont

    onIsOnlineChanged: {
        if (root.isOnline)
            lastSeenTimer.restart()
    }

    Timer {
        id: lastSeenTimer

        objectName: "lastSeenTimer"
        running: true
        repeat: true
        interval: root.isOnline ? 1000 : 60000
        // Everything bound to lastSeen is computed again against the current time.
        onTriggered: root.lastSeenChanged()
    }
}
