import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The upright separator for layouts, at full strength and without a size of its own.
Rectangle {
    Layout.fillHeight: true
    Layout.preferredWidth: px(1)
    color: Theme.surfaceStrokeColor
}
