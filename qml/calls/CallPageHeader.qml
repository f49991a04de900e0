import QtQuick
import dwel.vorlane

// The header of the new call pages: Back at the start, the title with an optional subtitle in
// the middle, and the page's own buttons at the end.
Item {
    id: header

    property string title: ""
    property string subtitle: ""
    default property alias rightItems: rightRow.data

    signal back

    // Taller only where a script's title and subtitle need it.
    implicitHeight: Math.max(px(56), titles.implicitHeight + px(8))

    TextButton {
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: px(8)
        anchors.verticalCenter: parent.verticalCenter
        icon.source: Theme.image("Icon/28/line/Chevron (left)")
        mirrorIcon: true
        //% "Back"
        text: qsTrId("Button.Back")
        onClicked: header.back()
    }
    Column {
        id: titles

        anchors.centerIn: parent

        Label {
            objectName: "pageTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            text: header.title
        }
        Label {
            objectName: "pageSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            visible: header.subtitle !== ""
            text: header.subtitle
        }
    }
    Row {
        id: rightRow

        objectName: "headerRightItems"
        anchors.right: parent.right
        anchors.rightMargin: px(25)
        anchors.verticalCenter: parent.verticalCenter
        spacing: px(14)
    }
}
