import QtQuick
import dwel.vorlane

// The title bar of a page: a bold title centred on the whole bar, a row of items at each end
// (items declared inside the header go to the right one) and a click area over the free space
// between the rows. It has no background: the page shows through.
Item {
    id: control

    property string title: ""
    default property alias content: rightRow.children
    property alias leftItems: leftRow.children
    property alias rightItems: rightRow.children
    property int leftPadding: px(16)
    property int rightPadding: px(16)
    property int topPadding: px(18)
    property int bottomPadding: px(18)

    signal clicked(var mouse)

    implicitWidth: px(375)
    implicitHeight: Math.min(px(56), titleLabel.height + control.topPadding + control.bottomPadding)

    Row {
        id: leftRow

        objectName: "headerLeftItems"
        // Margins rather than the row's padding: they change sides with the anchors right to left.
        anchors.left: parent.left
        anchors.leftMargin: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: px(10)
    }

    Label {
        id: titleLabel

        objectName: "headerTitle"
        anchors.centerIn: parent
        font: Theme.boldTitle3Font
        color: Theme.textPrimaryColor
        text: control.title
    }

    Row {
        id: rightRow

        objectName: "headerRightItems"
        anchors.right: parent.right
        anchors.rightMargin: control.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: px(14)
    }

    MouseArea {
        objectName: "headerClickArea"
        anchors.left: leftRow.right
        anchors.leftMargin: px(16)
        anchors.right: rightRow.left
        anchors.rightMargin: px(16)
        height: parent.height
        onClicked: mouse => control.clicked(mouse)
    }
}
