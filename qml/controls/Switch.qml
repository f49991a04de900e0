import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl as Impl
import dwel.vorlane
import "ControlRules.js" as Rules

// An on/off switch with its text after it.
T.Switch {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    // Keeps the text off the track.
    spacing: px(8)

    indicator: SwitchIndicator {
        x: Rules.indicatorX(control, width, true)
        y: control.topPadding + (control.availableHeight - height) / 2
        button: control
    }

    contentItem: Impl.CheckLabel {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: Theme.textPrimaryColor
    }
}
