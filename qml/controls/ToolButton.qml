import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "ButtonLooks.js" as Looks

// The icon-only button: one icon recoloured by the button's state and variant (ButtonLooks.js),
// over a rounded background shown only while filled. A button inside a larger clickable area
// takes that area's hover and press through extHovered and extDown.
T.Button {
    id: control

    readonly property bool standard: !control.outline && !control.flat
    property bool outline: false
    property bool danger: false
    property bool filled: false
    // The icon's colour; assigning it fixes the colour in every state.
    property color color: Looks.toolIcon(Theme, control.__state)
    property color baseColor: "transparent"
    property int radius: px(8)
    property color bgColor: "transparent"
    property color bgColorHovered: Theme.surfaceButtonStatusTertiaryPrimaryHoverColor
    property color bgColorDown: Theme.surfaceButtonStatusTertiaryPrimaryPressedColor
    property color bgColorDisabled: "transparent"
    property bool extHovered: false
    readonly property bool myHovered: control.hovered || control.extHovered
    property bool extDown: false
    // A pointing icon (Back's chevron) turns with a mirrored layout, to point the same way.
    property bool mirrorIcon: false
    readonly property bool myDown: control.down || control.extDown
    readonly property var __state: ({
                                        "enabled": control.enabled,
                                        "down": control.myDown,
                                        "hovered": control.myHovered,
                                        "highlighted": control.highlighted,
                                        "danger": control.danger,
                                        "standard": control.standard,
                                        "baseColor": control.baseColor
                                    })

    function __activate(): void {
        if (control.checkable)
            control.toggle()
        control.clicked()
    }

    highlighted: true
    implicitWidth: px(24)
    implicitHeight: px(24)
    // Return and Enter activate a focused button as Space does.
    Keys.onReturnPressed: control.__activate()
    Keys.onEnterPressed: control.__activate()

    contentItem: Item {
        ColorizedImage {
            objectName: "toolButtonIcon"
            anchors.centerIn: parent
            source: control.icon.source
            color: control.color
            opacity: Looks.toolIconOpacity(control.__state)
            mirror: control.mirrorIcon && control.mirrored
        }
    }

    FocusRing {
        control: control
        controlRadius: control.radius
    }

    background: Rectangle {
        objectName: "toolButtonBackground"
        width: control.width
        height: control.height
        radius: control.radius
        visible: control.filled
        color: Looks.toolBackground({
                                        "rest": control.bgColor,
                                        "hovered": control.bgColorHovered,
                                        "down": control.bgColorDown,
                                        "disabled": control.bgColorDisabled
                                    }, control.__state)
        opacity: Looks.toolBackgroundOpacity(control.__state)
    }
}
