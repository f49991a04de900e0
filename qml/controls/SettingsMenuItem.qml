import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "ControlRules.js" as Rules

// The clickable row of a settings menu: its text at the leading end, an optional hint at the
// trailing end and a chevron saying the row leads somewhere. It shares the surface of the other
// settings rows (corners by isFirst and isLast, the separator of every row but the last), in the
// pressed or hovered colour while enabled. The hint is shown whole; a text too long for the rest
// of the row ends in an ellipsis. Space, Return and Enter click a focused row.
T.ItemDelegate {
    id: control

    property real radius: px(10)
    property bool isFirst: false
    property bool isLast: false
    property bool showIndicator: true
    property string hint: ""
    property bool accentHint: false
    property bool accentText: false
    property color pressedColor: Theme.surfaceButtonStatusSecondaryPressedColor
    property color hoveredColor: Theme.surfaceButtonStatusSecondaryHoverColor
    property color bgColor: Theme.surfaceLower1Color

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: px(16)
    rightPadding: px(16)
    topPadding: px(12)
    bottomPadding: px(12)
    spacing: px(12)
    hoverEnabled: true
    // Rows stand in columns, not in views that move the focus themselves: Tab reaches them.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // The chevron points the way the row leads: to the left in a right-to-left layout.
    indicator: ColorizedImage {
        objectName: "chevron"
        x: Rules.indicatorX(control, width, false)
        y: control.topPadding + (control.availableHeight - height) / 2
        source: Theme.image("Icon/16/line/chevron (right)")
        color: Theme.textTertiaryColor
        opacity: 0.3
        visible: control.showIndicator
        transform: Scale {
            origin.x: control.indicator.width / 2
            xScale: control.mirrored ? -1 : 1
        }
    }

    contentItem: RowLayout {
        spacing: control.spacing

        Label {
            objectName: "rowText"
            Layout.fillWidth: true
            Layout.rightMargin: control.showIndicator && control.hint === ""
                                ? control.indicator.width + control.spacing : 0
            text: control.text
            font: Theme.regularBodyFont
            color: control.accentText ? Theme.textAccentColor : Theme.textPrimaryColor
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            visible: control.text !== ""
        }
        Label {
            objectName: "rowHint"
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.rightMargin: control.showIndicator ? control.indicator.width + px(6) : 0
            text: control.hint
            font: Theme.regularBodyFont
            color: control.accentHint ? Theme.textAccentColor : Theme.textSecondaryColor
            visible: control.hint !== ""
        }
    }

    background: RowSurface {
        radius: control.radius
        isFirst: control.isFirst
        isLast: control.isLast
        color: control.enabled && control.down ? control.pressedColor
               : control.enabled && control.hovered ? control.hoveredColor
               : control.visualFocus ? Theme.surfaceActionStatusHoverColor : control.bgColor
    }
}
