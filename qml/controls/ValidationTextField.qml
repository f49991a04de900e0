import QtQuick
import dwel.vorlane

// A titled entry field with an error line. It checks nothing itself: its owner sets errorType
// (empty means valid) and binds errorText to the message for it.
Column {
    id: root

    property alias title: titleLabel.text
    property alias text: textField.text
    property string placeholderText: ""
    property alias textField: textField
    property alias errorText: errorLabel.text
    property bool showClearButton: false
    property string errorType: ""

    spacing: px(10)

    Label {
        id: titleLabel

        objectName: "titleLabel"
        width: root.width
        font: Theme.boldBodyFont
        elide: Text.ElideRight
        visible: text !== ""
    }

    TextField {
        id: textField

        objectName: "textField"
        width: root.width
        height: px(48)
        placeholderText: root.placeholderText
        background: Rectangle {
            objectName: "backgroundRectangle"
            radius: px(12)
            color: Theme.surfaceUpperColor
            border.width: px(1)
            border.color: root.errorType !== "" ? Theme.surfaceInputStatusErrorColor
                                                : Theme.surfaceInputStatusFocusColor
        }

        ColorizedImage {
            objectName: "clearButton"
            anchors.right: parent.right
            anchors.rightMargin: px(12)
            anchors.verticalCenter: parent.verticalCenter
            source: Theme.image("Icon/16/fill/close")
            color: Theme.textSecondaryColor
            visible: textField.length > 0 && root.showClearButton

            MouseArea {
                anchors.fill: parent
                onClicked: textField.clear()
            }
        }
    }

    Label {
        id: errorLabel

        objectName: "errorLabel"
        width: root.width
        font: Theme.regularFootnoteFont
        color: Theme.textErrorColor
        wrapMode: Text.Wrap
        visible: root.errorType !== ""
    }
}
