import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The item of a message whose kind has no item of its own ("audio", "unknown" and any other):
// the bubble with a notice that this format is not supported yet.
Message {
    id: root

    RowLayout {
        objectName: "unsupportedNotice"
        Layout.fillWidth: true
        Layout.rightMargin: px(16)
        spacing: px(8)

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: inner.implicitHeight
            radius: px(8)
            color: Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

            RowLayout {
                id: inner

                anchors.fill: parent
                spacing: px(8)

                ColorizedImage {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.leftMargin: px(8)
                    source: Theme.image("Icon/28/line/Shared_media")
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: px(8)
                    Layout.bottomMargin: px(8)
                    Layout.rightMargin: px(8)
                    spacing: px(2)

                    Label {
                        objectName: "unsupportedInfo"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        color: Theme.textPrimaryColor
                        font: Theme.regularBodyFont
                        //% "Message format is not supported by the current version of Vorlane"
                        text: qsTrId("ChatsTab.ChatPage.UnsupportedMessage.Info")
                    }
                    Label {
                        objectName: "unsupportedHint"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        color: Theme.textSecondaryColor
                        font: Theme.regularBodyFont
                        //% "This format will be available in future versions"
                        text: qsTrId("ChatsTab.ChatPage.UnsupportedMessage.Hint")
                    }
                }
            }
        }
    }
}
