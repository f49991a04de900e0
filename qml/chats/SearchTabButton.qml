import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A tab of a tab bar (a search's result tabs): its title in bold, accent-coloured with an accent underline while
// it is the bar's current tab. A click selects it; reached by Tab (a click leaves the focus where it
// was, in the search field), it shows a ring and Return or Enter selects it.
T.TabButton {
    id: control

    required property var tabbar
    required property int index
    property alias textItem: label
    // Room beside the text, for a mark a tab draws at one end.
    property real textLeftPadding: px(12)
    property real textRightPadding: px(12)

    checked: control.tabbar.currentIndex === control.index
    implicitWidth: label.implicitWidth
    implicitHeight: px(36)
    padding: 0
    focusPolicy: Qt.TabFocus
    onClicked: control.tabbar.setCurrentIndex(control.index)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: label

    // Declared outside the content item, whose creation is deferred, and set as it.
    Label {
        id: label

        objectName: "tabLabel"
        text: control.text
        font: Theme.boldBodyFont
        color: control.checked ? Theme.textAccentColor : Theme.textSecondaryColor
        leftPadding: control.textLeftPadding
        rightPadding: control.textRightPadding
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }

    background: Item {
        implicitHeight: px(36)

        Rectangle {
            objectName: "tabFocusRing"
            anchors.fill: parent
            radius: px(7)
            color: "transparent"
            border.width: px(1)
            border.color: Theme.textAccentColor
            visible: control.visualFocus
        }

        // Only the top corners are round: the rectangle reaches below the clip.
        Item {
            objectName: "tabUnderline"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.width
            height: px(2)
            clip: true
            visible: control.checked

            Rectangle {
                width: parent.width
                height: parent.height + radius
                radius: px(2)
                color: Theme.textAccentColor
            }
        }
    }
}
