import QtQuick
import dwel.vorlane

// A scroll bar that shows only while its view moves: every change of position shows it, and it
// hides one second after the last. Hidden, it keeps its place and still takes presses and drags.
ScrollBar {
    id: root

    opacity: 0.0

    onPositionChanged: {
        root.opacity = 1.0
        hideScrollBarTimer.restart()
    }

    Behavior on opacity {
        NumberAnimation {
            duration: 50
        }
    }

    Timer {
        id: hideScrollBarTimer

        interval: 1000
        onTriggered: root.opacity = 0.0
    }
}
