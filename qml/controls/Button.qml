import QtQuick
import QtQuick.Controls.impl as Impl
import QtQuick.Templates as T
import dwel.vorlane
import "ButtonLooks.js" as Looks

// The push button: a rounded body with a centred text and an optional icon, standard (filled),
// outline (a one-pixel border) or flat, and plain, highlighted (accent) or danger (red). Colours
// switch at once with the state; the tables are in ButtonLooks.js.
T.Button {
    id: control

    property bool outline: false
    property bool danger: false
    readonly property bool standard: !control.outline && !control.flat
    readonly property var __state: ({
                                        "enabled": control.enabled,
                                        "down": control.down,
                                        "hovered": control.hovered,
                                        "highlighted": control.highlighted,
                                        "danger": control.danger,
                                        "standard": control.standard
                                    })

    function __activate(): void {
        if (control.checkable)
            control.toggle()
        control.clicked()
    }

    highlighted: false
    flat: false
    hoverEnabled: true
    padding: px(9)
    spacing: px(12)
    font: Theme.boldBodyFont
    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.implicitContentWidth + control.leftPadding + control.rightPadding)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.implicitContentHeight + control.topPadding + control.bottomPadding)
    // Return and Enter activate a focused button as Space does.
    Keys.onReturnPressed: control.__activate()
    Keys.onEnterPressed: control.__activate()

    contentItem: Impl.IconLabel {
        objectName: "buttonContent"
        spacing: control.spacing
        mirrored: control.mirrored
        text: control.text
        font: control.font
        icon: control.icon
        color: Looks.pushText(Theme, control.__state)
        opacity: control.enabled ? 1 : 0.3
    }

    FocusRing {
        control: control
    }

    background: Item {
        implicitWidth: px(138)
        implicitHeight: px(46)

        Rectangle {
            objectName: "buttonBody"
            anchors.fill: parent
            radius: px(12)
            color: Looks.pushBody(Theme, control.__state)
            opacity: Looks.pushBodyOpacity(control.__state)
        }
        Rectangle {
            objectName: "buttonBorder"
            anchors.fill: parent
            visible: control.outline
            radius: px(12)
            color: "transparent"
            border.width: px(1)
            border.color: control.highlighted ? Theme.surfaceAccentDisableColor : Theme.textPrimaryColor
            opacity: control.enabled ? 1 : 0.3
        }
    }
}
