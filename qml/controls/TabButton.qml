import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// One tab of a TabBar: its text in the footnote font, bold while the tab is the current one,
// which also lies on a faint surface. A tab may bring its own content instead of the text.
T.TabButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    // A line of the tab's own font high, whatever the content: the taller lines of a fallback
    // font (Arabic's) would make the tab taller than its bar, which clips it, with the text low.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             lineMetrics.height + topPadding + bottomPadding)
    padding: px(6)
    font: control.checked ? Theme.boldFoornoteFont : Theme.regularFootnoteFont
    // Return and Enter choose a focused tab as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FontMetrics {
        id: lineMetrics

        font: control.font
    }

    contentItem: Label {
        objectName: "tabButtonText"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font: control.font
        color: Theme.textPrimaryColor
        text: control.text
    }

    background: Rectangle {
        objectName: "tabButtonBackground"
        radius: px(7)
        color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
        visible: control.checked
        border.width: control.visualFocus ? px(1) : 0
        border.color: Theme.textAccentColor
    }
}
