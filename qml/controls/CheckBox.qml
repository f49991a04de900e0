import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A yes/no option of a dialog: a square box, filled and marked while checked, with the text
// after it. The box leads in either direction: at the left, and at the right in a right-to-left
// layout.
T.CheckBox {
    id: control

    // The width counts the box and the spacing twice, as the label's padding holds them too;
    // the height, unless a screen sets one, is the taller of box and text.
    spacing: px(14)
    implicitWidth: indicator.width + spacing + implicitContentWidth
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + topPadding
                    + bottomPadding

    indicator: Rectangle {
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.height / 2 - height / 2
        implicitWidth: px(20)
        implicitHeight: px(20)
        radius: px(4)
        border.width: control.checked ? 0 : px(2)
        border.color: Theme.textSecondaryColor
        color: control.checked ? Theme.surfaceAccentColor : Theme.surfaceBgAlertsColor

        ColorizedImage {
            objectName: "checkMark"
            anchors.centerIn: parent
            source: Theme.image("Icon/24/line/Check")
            color: Theme.surfaceBgColor
            visible: control.checked
        }
    }

    contentItem: Label {
        leftPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
        verticalAlignment: Text.AlignVCenter
    }
}
