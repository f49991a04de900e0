import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// A card of the dashboard: a rounded surface with a soft shadow that lays its children out in a
// column inside margins; the whole card acts as one button while clickable (the pointer, Tab,
// and Return, Enter or Space on it). A child that must cover the whole card sets its parent to
// rootItem; the column is drawn above it.
ShadowRectangle {
    id: card

    default property alias content: column.data
    readonly property Item rootItem: card
    property alias clickable: clickArea.visible
    property alias cursorShape: clickArea.cursorShape
    property real leftMargin: px(16)
    property real rightMargin: px(16)
    property real topMargin: px(16)
    // Added below the column in the preferred height; the column has no bottom anchor.
    property real bottomMargin: px(16)
    property real spacing: px(8)

    signal clicked

    Layout.fillWidth: true
    Layout.preferredHeight: column.implicitHeight + card.topMargin + card.bottomMargin
    color: Theme.surfaceLowerColor
    shadowColor: Theme.alpha("#1D1D1D", 0.07)
    shadowBlur: px(10)
    radius: px(12)
    border.width: card.activeFocus ? px(2) : 0
    border.color: Theme.textAccentColor
    activeFocusOnTab: card.clickable
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
    Keys.onSpacePressed: card.clicked()

    MouseArea {
        id: clickArea

        objectName: "cardClickArea"
        anchors.fill: parent
        hoverEnabled: clickArea.visible
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }

    ColumnLayout {
        id: column

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: card.topMargin
        anchors.leftMargin: card.leftMargin
        anchors.rightMargin: card.rightMargin
        // Above a child of rootItem that covers the card.
        z: 1
        spacing: card.spacing
    }
}
