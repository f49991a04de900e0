import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The short alert: a centred bold title, optional content and a centred row of buttons. It is
// as wide as its button row, or as its title on one line up to px(360), where a longer title
// wraps. By default it is as tall as the title and the buttons: a dialog that shows content
// sets its own height.
T.Dialog {
    id: control

    property alias buttons: buttonRow.children
    property alias headerLabel: headerLabel

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    width: Math.max(buttonRow.width, Math.min(titleMetrics.width, px(360)))
    height: buttonRow.height + headerLabel.implicitHeight
    spacing: 0
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    FocusReturn {
        popup: control
    }

    TextMetrics {
        id: titleMetrics

        font: headerLabel.font
        text: headerLabel.text
    }

    header: Label {
        id: headerLabel

        objectName: "dialogTitle"
        text: control.title
        padding: text !== "" ? px(24) : 0
        elide: Text.ElideRight
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.boldTitle3Font
        color: Theme.textPrimaryColor
    }

    footer: Item {
        implicitWidth: buttonRow.implicitWidth
        implicitHeight: buttonRow.implicitHeight

        Row {
            id: buttonRow

            anchors.horizontalCenter: parent.horizontalCenter
            leftPadding: px(24)
            rightPadding: px(24)
            bottomPadding: px(24)
            topPadding: 0
            spacing: px(12)
        }
    }

    background: Rectangle {
        radius: px(16)
        color: Theme.surfaceBgAlertsColor
    }

    // The popup shows its dimming layer at opacity 1, whatever the layer says: the layer's own
    // opacity is kept by the rectangle inside it.
    T.Overlay.modal: Item {
        Rectangle {
            anchors.fill: parent
            color: Theme.surfaceDimmer2Color
            opacity: 0.6
        }
    }
}
