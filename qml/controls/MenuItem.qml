import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// One row of a menu: an optional 16-unit icon, a text and an optional description beneath it.
// The first and the last visible item of a menu (isFirst, isLast, marked by the menu as it
// opens) round the corners of their highlight; every item but the last draws a separator under
// it. The highlight shows under the pointer and on the item the keyboard is on. A hidden item
// takes no room.
T.MenuItem {
    id: control

    property bool isFirst: false
    property bool isLast: false
    property real radius: px(10)
    property bool danger: false
    property color color: control.danger ? Theme.textErrorColor : Theme.textPrimaryColor
    property alias contentRow: contentRow
    property alias image: image
    property alias label: label
    property alias description: description
    // The width the item's own content asks for; the menu makes every item as wide as the
    // widest of these. Counted from its parts, which are known before the row is laid out (a
    // layout in a closed menu is not).
    readonly property real naturalWidth: Math.max(
                                             implicitBackgroundWidth + leftInset + rightInset,
                                             (image.visible ? px(16) + spacing : 0)
                                             + Math.min(label.implicitWidth, px(300))
                                             + leftPadding + rightPadding)

    height: visible ? implicitHeight : 0
    implicitWidth: naturalWidth
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    topPadding: px(9)
    bottomPadding: px(9)
    leftPadding: px(12)
    rightPadding: px(12)
    spacing: px(12)
    hoverEnabled: true
    scale: control.pressed ? 0.97 : 1.0

    Behavior on scale {
        NumberAnimation {
            duration: 100
            easing.type: Easing.Linear
        }
    }

    contentItem: content
    background: Item {
        implicitWidth: px(150)
        implicitHeight: px(34)

        RoundedRect {
            objectName: "menuItemHighlight"
            anchors.fill: parent
            radius: control.radius
            squareTop: !control.isFirst
            squareBottom: !control.isLast
            color: Theme.surfaceButtonStatusSecondaryHoverColor
            visible: control.enabled && (control.hovered || control.visualFocus)
        }

        HorizontalLine {
            objectName: "menuItemSeparator"
            anchors.top: parent.bottom
            width: parent.width
            visible: !control.isLast
        }
    }

    // The content: the icon and the texts in a row along the leading edge.
    Item {
        id: content

        implicitWidth: contentRow.implicitWidth
        implicitHeight: contentRow.implicitHeight

        RowLayout {
            id: contentRow

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: control.spacing
            opacity: control.enabled ? 1 : 0.3

            ColorizedImage {
                id: image

                objectName: "menuItemIcon"
                Layout.preferredWidth: px(16)
                Layout.preferredHeight: px(16)
                Layout.alignment: description.visible ? Qt.AlignTop : Qt.AlignVCenter
                source: control.icon.source
                color: control.color
                visible: String(source) !== ""
            }

            Item {
                id: texts

                Layout.maximumWidth: px(300)
                Layout.preferredWidth: label.implicitWidth
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                                + (description.visible ? description.implicitHeight : 0)

                Label {
                    id: label

                    objectName: "menuItemText"
                    width: texts.width
                    font: control.font
                    color: control.color
                    text: control.text
                    elide: Text.ElideRight
                }

                Label {
                    id: description

                    objectName: "menuItemDescription"
                    y: label.height
                    // The room right of the icon: the texts stand an icon and a gap in.
                    width: Math.max(label.implicitWidth,
                                    control.implicitWidth - control.leftPadding - control.rightPadding
                                    - (image.visible ? px(16) + control.spacing : 0))
                    // Without a text it takes no room.
                    visible: text !== ""
                    font: Theme.regularFootnoteFont
                    color: Theme.textSecondaryColor
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
            }
        }
    }
}
