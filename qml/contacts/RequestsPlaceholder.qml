import QtQuick
import dwel.vorlane

// The empty state of one request list: an optional icon over an optional title and a hint.
Column {
    id: placeholder

    property bool showIcon: true
    property alias title: placeholderTitle.text
    property alias hint: placeholderHint.text

    spacing: px(8)

    ColorizedImage {
        id: placeholderIcon

        objectName: "requestsPlaceholderIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: placeholder.showIcon
        source: Theme.image("Icon/32/fill/tabbar_contacts")
        color: Theme.textPrimaryColor
    }
    Label {
        id: placeholderTitle

        objectName: "requestsPlaceholderTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.boldTitle3Font
        color: Theme.textPrimaryColor
        visible: placeholderTitle.text !== ""
    }
    Label {
        id: placeholderHint

        objectName: "requestsPlaceholderHint"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.regularTitle3Font
        color: Theme.textSecondaryColor
    }
}
