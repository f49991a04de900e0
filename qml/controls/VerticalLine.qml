import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The upright separator line: one scaled pixel in the stroke colour at 40 % opacity, as high as
// its parent (or its layout).
Rectangle {
    Layout.fillHeight: true
    implicitWidth: px(1)
    implicitHeight: parent ? parent.height : 0
    color: Theme.surfaceStrokeColor
    opacity: 0.4
}
