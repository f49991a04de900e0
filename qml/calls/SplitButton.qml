import QtQuick
import dwel.vorlane

// The pill of the call window's button rows: a main half with the action's icon and, when
// haveSplit, a narrow half with a chevron that asks for the action's menu. It draws no menu:
// clicks come out as mainClicked, splitClicked or disabledClicked, and the caller tells it
// through splitOpen whether its menu is open. clickPos is in the button's coordinates.
MouseArea {
    id: splitButton

    property alias iconSource: mainIconImage.source
    property alias iconColor: mainIconImage.color
    property alias iconColoredNodes: mainIconImage.coloredNodes
    property bool haveSplit: true
    property bool splitOpen: false
    property bool combinedSplit: false
    property int radius: Math.round(splitButton.height / 2)
    property bool disabled: false
    property color backgroundColor: Theme.surfaceChrome1Color
    property color hoveredColor: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
    readonly property real splitWidth: px(44)
    readonly property bool __mirrored: splitButton.LayoutMirroring.enabled

    signal mainClicked(point clickPos)
    signal splitClicked(point clickPos)
    signal disabledClicked

    height: px(56)
    width: splitButton.haveSplit ? px(96) : px(72)
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    hoverEnabled: !splitButton.disabled
    opacity: splitButton.enabled ? 1.0 : 0.3

    onClicked: mouse => {
        if (splitButton.disabled) {
            splitButton.disabledClicked()
            return
        }
        if (mouse.button === Qt.RightButton || splitButton.combinedSplit) {
            if (!splitButton.splitOpen)
                splitButton.splitClicked(Qt.point(mouse.x, mouse.y))
            return
        }
        splitButton.mainClicked(Qt.point(mouse.x, mouse.y))
    }

    RoundedRect {
        id: buttonBackground

        objectName: "buttonBackground"
        anchors.left: parent.left
        height: parent.height
        width: splitButton.width - (splitBackground.visible ? splitButton.splitWidth : 0)
        radius: splitButton.radius
        // The edge that meets the split highlight, on whichever side the split half lies.
        squareRight: splitBackground.visible && !splitButton.__mirrored
        squareLeft: splitBackground.visible && splitButton.__mirrored
        color: splitButton.containsMouse && !splitButton.pressed && !splitArea.containsMouse
               ? splitButton.hoveredColor : splitButton.backgroundColor
        opacity: splitButton.disabled ? 0.5 : 1.0

        VectorImage {
            id: mainIconImage

            objectName: "mainIconImage"
            width: px(32)
            height: px(32)
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: splitButton.haveSplit ? parent.left : undefined
            anchors.leftMargin: px(20)
            anchors.horizontalCenter: splitButton.haveSplit ? undefined : parent.horizontalCenter
            coloredNodes: ["path/stroke", "path/fill"]
            color: String(Theme.textPrimaryColor)
        }
    }

    Item {
        id: splitItem

        objectName: "splitItem"
        anchors.right: parent.right
        height: parent.height
        width: splitButton.splitWidth
        visible: splitButton.haveSplit
        opacity: splitButton.disabled ? 0.5 : 1.0
        clip: true

        RoundedRect {
            id: splitBackground

            objectName: "splitBackground"
            anchors.right: parent.right
            width: splitButton.height
            height: splitButton.height
            radius: splitButton.radius
            squareLeft: !splitButton.__mirrored
            squareRight: splitButton.__mirrored
            color: splitButton.hoveredColor
            visible: splitArea.containsMouse && !splitArea.pressed
        }

        VectorImage {
            id: splitIconImage

            objectName: "splitIconImage"
            width: px(16)
            height: px(16)
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: px(20)
            source: Theme.image("Icon/16/line/Chevron (right)")
            rotation: splitButton.splitOpen ? 270 : 90
            coloredNodes: ["path/stroke"]
            color: String(splitButton.splitOpen ? Theme.textAccentColor : Theme.textPrimaryColor)
        }

        MouseArea {
            id: splitArea

            objectName: "splitArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: !splitButton.disabled
            // A MouseArea's enabled stops its own input only, not its children's.
            enabled: !splitButton.combinedSplit && splitButton.enabled

            onClicked: mouse => {
                if (splitButton.disabled) {
                    splitButton.disabledClicked()
                    return
                }
                if (splitButton.splitOpen)
                    return
                const pos = splitArea.mapToItem(splitButton, mouse.x, mouse.y)
                splitButton.splitClicked(Qt.point(pos.x, pos.y))
            }
        }
    }
}
