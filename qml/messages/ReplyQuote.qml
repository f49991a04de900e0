import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The quote of the message a message answers: its author's name and its first line (or its kind
// in angle brackets), each on one line and elided, on a faint panel in the author's colour with a
// bar of that colour along its leading edge. As wide as its wider line, at most quoteMaxWidth
// plus the margins.
Item {
    id: root

    property string name: ""
    property string body: ""
    property color color: Theme.textAccentColor
    readonly property real quoteMaxWidth: px(340)
    readonly property bool __mirrored: root.LayoutMirroring.enabled

    signal clicked

    implicitWidth: Math.min(Math.max(nameLabel.implicitWidth, bodyLabel.implicitWidth), root.quoteMaxWidth) + px(16)
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: px(4)
        color: Theme.alpha(root.color, 0.07)
    }

    RoundedRect {
        objectName: "replyQuoteBar"
        x: root.__mirrored ? root.width - width : 0
        width: px(2)
        height: root.height
        radius: px(2)
        squareRight: !root.__mirrored
        squareLeft: root.__mirrored
        color: root.color
    }

    ColumnLayout {
        id: column

        width: root.width
        spacing: px(4)

        Label {
            id: nameLabel

            objectName: "replyQuoteName"
            Layout.fillWidth: true
            Layout.topMargin: px(4)
            Layout.leftMargin: px(8)
            Layout.rightMargin: px(8)
            text: root.name
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            font: Theme.boldBodyFont
            color: root.color
        }
        Label {
            id: bodyLabel

            objectName: "replyQuoteText"
            Layout.fillWidth: true
            Layout.bottomMargin: px(4)
            Layout.leftMargin: px(8)
            Layout.rightMargin: px(8)
            text: root.body
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
