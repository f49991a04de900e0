import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The panel over the quote bar of a pending forward: whether the forwarded copies name their
// original senders. Two always-open entries; a click chooses, nothing else.
Rectangle {
    id: root

    property bool showSender: true

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    width: column.implicitWidth
    height: column.implicitHeight
    color: Theme.surfaceLowerColor
    radius: px(8)

    ColumnLayout {
        id: column

        spacing: 0

        MenuItem {
            id: showItem

            objectName: "showSenderItem"
            Layout.preferredWidth: Math.max(showItem.implicitWidth, hideItem.implicitWidth)
            isFirst: true
            font: Theme.regularBodyFont
            icon.source: Theme.image("Icon/24/line/check")
            icon.width: px(16)
            icon.height: px(16)
            image.opacity: root.showSender ? 1 : 0
            //% "Show sender name(s)"
            text: qsTrId("ForwardSenderVisibilityMenu.Show")
            onClicked: root.showSender = true
        }
        MenuItem {
            id: hideItem

            objectName: "hideSenderItem"
            Layout.preferredWidth: Math.max(showItem.implicitWidth, hideItem.implicitWidth)
            isLast: true
            font: Theme.regularBodyFont
            icon.source: Theme.image("Icon/24/line/check")
            icon.width: px(16)
            icon.height: px(16)
            image.opacity: root.showSender ? 0 : 1
            //% "Hide sender name(s)"
            text: qsTrId("ForwardSenderVisibilityMenu.Hide")
            onClicked: root.showSender = false
        }
    }
}
