import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Where a forwarded message came from: "From" its author, and " • " and the group it was
// written in. The author and the group share the line: a label no wider than half the line keeps
// its whole width and the other one is elided, and two long ones get at least half each.
RowLayout {
    id: root

    property string author: ""
    property string group: ""
    property bool separated: false
    readonly property real maxAvailableWidth: Math.trunc(root.width / 2 - (separator.visible ? separator.implicitWidth : 0))
    readonly property real noElideWidth: Math.min(authorLabel.visible ? authorLabel.implicitWidth : Infinity,
                                                  groupLabel.visible ? groupLabel.implicitWidth : Infinity,
                                                  root.maxAvailableWidth)

    spacing: 0

    Label {
        id: authorLabel

        objectName: "forwardAuthor"
        Layout.fillWidth: true
        Layout.maximumWidth: authorLabel.implicitWidth + px(2)
        Layout.minimumWidth: root.noElideWidth
        visible: root.author !== ""
        text: root.author
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
    }
    Label {
        id: separator

        visible: root.separated
        text: " • "
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
    }
    Label {
        id: groupLabel

        objectName: "forwardGroup"
        Layout.fillWidth: true
        Layout.maximumWidth: groupLabel.implicitWidth + px(2)
        Layout.minimumWidth: root.noElideWidth
        visible: root.group !== ""
        text: root.group
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
    }
}
