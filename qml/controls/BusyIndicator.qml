import QtQuick
import dwel.vorlane

// The busy spinner: the application's logo, in its own colours, turning clockwise about its
// centre once per 1.2 s while it is visible; each start begins again from the top.
ColorizedImage {
    id: control

    width: Theme.scale(32)
    height: Theme.scale(32)
    sourceSize: Qt.size(px(32), px(32))
    source: Theme.image("logo vorlane/light/62-container")

    NumberAnimation on rotation {
        from: 0
        to: 360
        duration: 1200
        loops: Animation.Infinite
        running: control.visible
    }
}
