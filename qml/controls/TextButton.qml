import QtQuick
import QtQuick.Templates as T
import dwel.vorlane
import "ButtonLooks.js" as Looks

// The general button: an optional leading icon and a one-line text on a rounded box, painted in
// one of seven colour types (ButtonLooks.js). The background covers the whole button; the icon
// and text are centred inside the paddings and fade to half when disabled.
T.Button {
    id: control

    enum Type {
        TypePrimary,
        TypeSecondary,
        TypeTertiary,
        TypeQuaternary,
        TypeQuaternaryWarning,
        TypeQuaternaryPrimary,
        TypeNoBackground
    }

    property int type: TextButton.TypeNoBackground
    // A pointing icon (Back's chevron) turns with a mirrored layout, to point the same way.
    property bool mirrorIcon: false
    // The current colour of the text and the icon.
    readonly property color color: Looks.textButtonForeground(control.__set, control.__state)
    readonly property var __set: Looks.textButtonSet(Theme, control.type)
    readonly property var __state: ({
                                        "enabled": control.enabled,
                                        "down": control.down,
                                        "hovered": control.hovered,
                                        "highlighted": control.highlighted
                                    })

    function __activate(): void {
        if (control.checkable)
            control.toggle()
        control.clicked()
    }

    font: Theme.boldBodyFont
    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.implicitContentWidth + control.leftPadding + control.rightPadding)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.implicitContentHeight + control.topPadding + control.bottomPadding)
    // Return and Enter activate a focused button as Space does.
    Keys.onReturnPressed: control.__activate()
    Keys.onEnterPressed: control.__activate()

    // As large as the row it centres in the area inside the paddings.
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
    }

    FocusRing {
        control: control
    }

    background: Rectangle {
        objectName: "textButtonBackground"
        width: control.width
        height: control.height
        radius: px(12)
        color: Looks.textButtonBackground(Theme, control.__set, control.__state)
        border.width: control.__set.borderWidth
        border.color: control.__set.borderColor
    }

    // Declared outside the content item, whose creation is deferred, and placed into it.
    Row {
        id: row

        objectName: "textButtonRow"
        parent: control.contentItem
        anchors.centerIn: parent
        spacing: px(8)
        opacity: control.enabled ? 1 : 0.5

        ColorizedImage {
            objectName: "textButtonIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: String(control.icon.source) !== ""
            source: control.icon.source
            sourceSize.width: control.icon.width
            sourceSize.height: control.icon.height
            color: control.color
            mirror: control.mirrorIcon && control.mirrored
        }
        Label {
            objectName: "textButtonText"
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text !== ""
            text: control.text
            font: control.font
            color: control.color
        }
    }
}
