import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl as Impl
import dwel.vorlane
import "ControlRules.js" as Rules

// A settings row with its text at the leading end and a switch at the trailing end; rows stacked
// without gaps form one rounded group (isFirst, isLast). A disabled row fades as a whole.
T.SwitchDelegate {
    id: control

    property real radius: px(10)
    property bool isFirst: false
    property bool isLast: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    // The text counts at its font's own line height: a script drawn in a fallback font with
    // taller lines (Arabic) overflows it evenly and leaves the row at its height.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             Math.ceil(lineMetrics.height) + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: px(16)
    rightPadding: px(16)
    topPadding: px(12)
    bottomPadding: px(12)
    // Keeps a long text off the switch.
    spacing: px(12)
    opacity: enabled ? 1.0 : 0.3
    font: Theme.regularBodyFont
    // Rows stand in columns, not in views that move the focus themselves: Tab reaches them.
    focusPolicy: Qt.TabFocus

    indicator: SwitchIndicator {
        x: Rules.indicatorX(control, width, false)
        y: control.topPadding + (control.availableHeight - height) / 2
        button: control
        inset: px(1)
    }

    // The text keeps clear of the switch, on whichever side it is.
    contentItem: Impl.IconLabel {
        leftPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        mirrored: control.mirrored
        alignment: Qt.AlignLeft
        display: Impl.IconLabel.TextOnly
        text: control.text
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
    }

    FontMetrics {
        id: lineMetrics

        font: Theme.regularBodyFont
    }

    background: RowSurface {
        focused: control.visualFocus
        radius: control.radius
        isFirst: control.isFirst
        isLast: control.isLast
    }
}
