import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The modal sheet every popup of the interface derives from: centred in its parent, padded, on
// a rounded sheet over a dimmed window. Escape closes it, handing the focus back to where it was;
// a press outside does nothing.
T.Popup {
    id: control

    property color bgColor: Theme.surfaceBgAlertsColor
    property color overlayColor: Theme.surfaceDimmer2Color

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    anchors.centerIn: parent
    padding: px(24)
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    FocusReturn {
        popup: control
    }

    background: Rectangle {
        radius: px(16)
        color: control.bgColor
    }

    // The popup shows its dimming layer at opacity 1, whatever the layer says: the layer's own
    // opacity is kept by the rectangle inside it.
    T.Overlay.modal: Item {
        Rectangle {
            anchors.fill: parent
            color: control.overlayColor
            opacity: 0.6
        }
    }
}
