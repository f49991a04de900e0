import QtQuick
import dwel.vorlane

// A layer over the whole window while it is busy: it dims what lies under it, spins a busy
// indicator in its middle and takes every left press, so nothing under it is clicked. Wheel and
// hover still reach the items underneath.
MouseArea {
    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceDimmer1Color
        opacity: 0.5
    }

    BusyIndicator {
        objectName: "busyIndicator"
        anchors.centerIn: parent
        width: px(24)
        height: px(24)
    }
}
