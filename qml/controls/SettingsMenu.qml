import QtQuick
import dwel.vorlane

// A group of settings rows: an optional small title above them and an optional explanation
// below. Everything declared inside is a row of the group, stacked without gaps; the rows draw
// their own surfaces, corners and separators (isFirst, isLast), and their users give them the
// group's width. A title or hint that is empty takes no room, nor does its gap.
Column {
    id: root

    property string title: ""
    property string hint: ""
    default property alias content: rows.data

    Label {
        id: titleLabel

        objectName: "menuTitle"
        width: root.width
        leftPadding: px(16)
        rightPadding: px(16)
        text: root.title
        font: Theme.regularFootnoteFont
        color: Theme.textSecondaryColor
        wrapMode: Text.WordWrap
        visible: root.title !== ""
    }
    Item {
        objectName: "menuTitleGap"
        width: root.width
        height: px(6)
        visible: titleLabel.visible
    }
    Rectangle {
        objectName: "menuRows"
        width: root.width
        height: rows.implicitHeight
        radius: px(10)
        color: "transparent"

        Column {
            id: rows

            width: parent.width
        }
    }
    Item {
        objectName: "menuHintGap"
        width: root.width
        height: px(8)
        visible: hintLabel.visible
    }
    Label {
        id: hintLabel

        objectName: "menuHint"
        width: root.width
        leftPadding: px(16)
        rightPadding: px(16)
        text: root.hint
        font: Theme.regularFootnoteFont
        color: Theme.textSecondaryColor
        wrapMode: Text.WordWrap
        visible: root.hint !== ""
    }
}
