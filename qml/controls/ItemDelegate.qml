import QtQuick
import QtQuick.Controls.impl as Impl
import QtQuick.Templates as T
import dwel.vorlane

// The plain list row: a left-aligned icon label in the primary text colour over a background
// that paints nothing but gives the row its default size. Rows bring their own content and
// height; the row has no pressed, hover or highlight look of its own.
T.ItemDelegate {
    id: control

    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.implicitContentWidth + control.leftPadding + control.rightPadding)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.implicitContentHeight + control.topPadding + control.bottomPadding,
                             control.implicitIndicatorHeight + control.topPadding + control.bottomPadding)

    contentItem: Impl.IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        alignment: Qt.AlignLeft
        color: Theme.textPrimaryColor
    }

    background: Rectangle {
        implicitWidth: px(515)
        implicitHeight: px(50)
        color: "transparent"
        visible: control.down || control.highlighted || control.visualFocus
    }
}
