import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// A section row of the settings list: an icon tile, the section's name with an optional second
// line, an optional hint (an icon, a text or both) and a chevron. The highlighted row (the open
// section) is tinted; hovering and pressing change nothing, and the row the keyboard focused is
// outlined. The texts are plain, the second line included. Space, Return and Enter click a
// focused row.
T.ItemDelegate {
    id: control

    property var source
    property alias bgColor: tile.color
    property alias description: descriptionLabel.text
    property alias hintText: hintLabel.text
    readonly property alias hintIcon: hintIconImage

    width: parent ? parent.width : implicitWidth
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    height: px(42)
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)
    // The list is a column, not a view that moves the focus itself: Tab reaches every row.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // Declared as a child and then made the content item: its labels are reached by id.
    contentItem: content

    RowLayout {
        id: content

        spacing: px(16)

        Rectangle {
            id: tile

            objectName: "iconTile"
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.alignment: Qt.AlignVCenter
            radius: px(6)
            color: "transparent"

            Image {
                anchors.fill: parent
                source: control.source ?? ""
                sourceSize.width: parent.width * 2
                sourceSize.height: parent.height * 2
                fillMode: Image.Stretch
                smooth: true
            }
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Label {
                objectName: "nameLabel"
                width: parent.width
                text: control.text
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
            }
            Label {
                id: descriptionLabel

                objectName: "descriptionLabel"
                width: parent.width
                font: Theme.regularFootnoteFont
                color: Theme.textSecondaryColor
                visible: text !== ""
            }
        }
        // Each part centred on the row: a hint in a script of a taller fallback font makes the
        // row of parts taller than the chevron.
        Row {
            Layout.alignment: Qt.AlignVCenter
            spacing: px(8)

            ColorizedImage {
                id: hintIconImage

                objectName: "hintIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: String(source) !== ""
            }
            Label {
                id: hintLabel

                objectName: "hintLabel"
                anchors.verticalCenter: parent.verticalCenter
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                visible: text !== ""
            }
            ColorizedImage {
                objectName: "chevron"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: Theme.image("Icon/16/line/Chevron (right)")
                sourceSize.width: 16
                sourceSize.height: 16
                color: Theme.textTertiaryColor
                opacity: 0.3
                transform: Scale {
                    origin.x: 8
                    xScale: control.mirrored ? -1 : 1
                }
            }
        }
    }

    background: Rectangle {
        objectName: "rowBackground"
        radius: px(12)
        color: control.highlighted ? Theme.alpha(Theme.surfaceAccentColor, 0.3) : "transparent"
        border.width: control.visualFocus ? px(1) : 0
        border.color: Theme.textAccentColor
    }
}
