import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// One tile of a profile page's action row: an accent icon over its caption. The tiles of a row
// share its width.
TransparencyButton {
    id: root

    property alias iconSource: icon.source

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    Layout.preferredHeight: px(82)

    contentItem: Item {}

    Column {
        anchors.centerIn: parent
        width: root.availableWidth
        spacing: px(8)

        ColorizedImage {
            id: icon

            objectName: "actionIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: px(28)
            height: px(28)
            sourceSize.width: px(28)
            sourceSize.height: px(28)
            color: Theme.textAccentColor
        }

        Label {
            objectName: "actionLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font: Theme.regularBodyFont
            color: Theme.textAccentColor
            text: root.text
        }
    }
}
