import QtQuick
import dwel.vorlane

// The empty state of a list or pane: an optional picture over a title and a description, all
// centred, the texts wrapping at maximumWidth. What is empty takes no room and no spacing.
Column {
    id: root

    property real maximumWidth: px(309)
    property alias icon: image
    property alias source: image.source
    property alias label: label.text
    property alias labelFont: label.font
    property alias description: description.text

    spacing: px(32)

    ColorizedImage {
        id: image

        objectName: "placeholderImage"
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Column {
        id: textColumn

        objectName: "placeholderTexts"
        spacing: px(12)

        Label {
            id: label

            objectName: "placeholderLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.maximumWidth, Math.ceil(labelLine.implicitWidth))
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.boldTitle3Font
            color: Theme.textSecondaryColor
            visible: label.text !== ""
        }
        Label {
            id: description

            objectName: "placeholderDescription"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.maximumWidth, Math.ceil(descriptionLine.implicitWidth))
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            visible: description.text !== ""
        }
    }

    // The texts laid out on one line: their natural widths, which a wrapping label's implicit
    // width is not.
    Label {
        id: labelLine

        visible: false
        font: label.font
        text: label.text
    }
    Label {
        id: descriptionLine

        visible: false
        font: description.font
        text: description.text
    }
}
