import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "ControlRules.js" as Rules

// A row of a one-of-many choice: a text, an optional second line under it, and a check mark at
// the trailing edge while checked. A click only reports itself: the screen binds checked to
// whether the row's value is the current one and makes it current on clicked.
T.ItemDelegate {
    id: control

    property real radius: px(10)
    property bool isFirst: false
    property bool isLast: false
    property string subtext: ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    // The mark's height counts while it is hidden, so checking a row never changes its height.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: px(16)
    rightPadding: px(16)
    topPadding: px(12)
    bottomPadding: px(12)
    spacing: px(12)
    // Rows stand in columns, not in views that move the focus themselves: Tab reaches them.
    focusPolicy: Qt.TabFocus

    indicator: ColorizedImage {
        x: Rules.indicatorX(control, width, false)
        y: control.topPadding + (control.availableHeight - height) / 2
        source: Theme.image("Icon/24/line/Check")
        color: Theme.textAccentColor
        visible: control.checked
    }

    contentItem: lines
    background: RowSurface {
        focused: control.visualFocus
        radius: control.radius
        isFirst: control.isFirst
        isLast: control.isLast
    }

    // The lines stop short of the mark and end in an ellipsis should a translation not fit; they
    // are centred across the row, as the mark is.
    Item {
        id: lines

        readonly property real room: Math.max(0, lines.width - control.indicator.width - control.spacing)

        implicitWidth: Math.max(rowText.implicitWidth, rowSubtext.implicitWidth)
                       + control.indicator.width + control.spacing
        implicitHeight: rowText.height + (rowSubtext.visible ? rowSubtext.height : 0)

        // Each line as high as its text: a script drawn in a fallback font with taller lines
        // (Arabic) makes the row taller rather than run into the other line.
        Label {
            id: rowText

            objectName: "rowText"
            anchors.left: parent.left
            y: (lines.height - lines.implicitHeight) / 2
            width: Math.min(implicitWidth, lines.room)
            verticalAlignment: Text.AlignVCenter
            text: control.text
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            elide: Text.ElideRight
        }
        Label {
            id: rowSubtext

            objectName: "rowSubtext"
            anchors.left: parent.left
            anchors.top: rowText.bottom
            width: Math.min(implicitWidth, lines.room)
            verticalAlignment: Text.AlignVCenter
            text: control.subtext
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            elide: Text.ElideRight
            visible: control.subtext !== ""
        }
    }
}
