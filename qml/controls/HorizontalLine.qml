import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The separator line: one scaled pixel in the stroke colour at 40 % opacity, as wide as its
// parent (or its layout) unless it is given a width or anchors.
Rectangle {
    Layout.fillWidth: true
    implicitWidth: parent ? parent.width : 0
    implicitHeight: px(1)
    color: Theme.surfaceStrokeColor
    opacity: 0.4
}
