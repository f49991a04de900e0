import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The separator line of a layout at full strength; it has no size of its own, so outside a
// layout it shows once its user sizes it.
Rectangle {
    Layout.fillWidth: true
    Layout.preferredHeight: px(1)
    color: Theme.surfaceStrokeColor
}
