import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Asks the user to let the desktop show the application's notifications: what would be missed,
// and a button (also Return and Enter) that opens the desktop's notification settings. Escape
// and Cancel close it without opening them.
Popup {
    id: root

    objectName: "notificationsPermissionPopup"
    width: px(424)

    ColumnLayout {
        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Rectangle {
            objectName: "bellIllustration"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: px(100)
            Layout.preferredHeight: px(100)
            radius: px(50)
            color: Theme.surfaceLowerColor

            Rectangle {
                anchors.centerIn: parent
                width: px(86)
                height: px(86)
                radius: px(43)
                color: Theme.surfaceLowerColor
                border.width: px(1.25)
                border.color: Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

                Rectangle {
                    anchors.centerIn: parent
                    width: px(72)
                    height: px(72)
                    radius: px(36)
                    color: Theme.surfaceLowerColor
                    border.width: px(1.25)
                    border.color: Theme.textAccentColor

                    ColorizedImage {
                        anchors.centerIn: parent
                        source: Theme.image("icon/48/fill/bell")
                        color: Theme.textAccentColor
                    }
                }
            }
        }
        Item {
            Layout.preferredHeight: px(16)
        }
        Label {
            objectName: "notificationsPermissionTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.boldTitle2Font
            color: Theme.textPrimaryColor
            //% "Enable notifications for Vorlane"
            text: qsTrId("NotificationsPermissionPopup.Title")
        }
        Item {
            Layout.preferredHeight: px(8)
        }
        Label {
            objectName: "notificationsPermissionSubtitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            //% "Allow Vorlane to send you notifications so you don't miss important events"
            text: qsTrId("NotificationsPermissionPopup.Subtitle")
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        Repeater {
            //% "Message notifications"
            model: [{"icon": "Icon/28/fill/tabbar_message", "text": qsTrId("NotificationsPermissionPopup.Messages")},
                //% "Call notifications"
                {"icon": "Icon/28/fill/tabbar_phone", "text": qsTrId("NotificationsPermissionPopup.Calls")},
                //% "Group chat invite notifications"
                {"icon": "Icon/28/fill/tabbar_users", "text": qsTrId("NotificationsPermissionPopup.Invites")}]

            RowLayout {
                required property var modelData
                required property int index

                objectName: "feature" + index
                Layout.fillWidth: true
                Layout.topMargin: index > 0 ? px(12) : 0
                spacing: px(12)

                ColorizedImage {
                    Layout.alignment: Qt.AlignVCenter
                    source: Theme.image(modelData.icon)
                }
                Label {
                    objectName: "featureText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    text: modelData.text
                }
            }
        }
        Item {
            Layout.preferredHeight: px(16)
        }
        Label {
            objectName: "notificationsPermissionFooter"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            //% "Go to your device's system settings to enable notifications"
            text: qsTrId("NotificationsPermissionPopup.Footer")
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            Button {
                objectName: "cancelButton"
                Layout.preferredWidth: px(182)
                Layout.fillWidth: true
                //% "Cancel"
                text: qsTrId("button.cancel")
                onClicked: root.close()
            }
            Button {
                id: openSettingsButton

                objectName: "openSettingsButton"
                Layout.preferredWidth: px(182)
                Layout.fillWidth: true
                highlighted: true
                //% "Go to Settings"
                text: qsTrId("NotificationsPermissionPopup.Button.Settings")
                onClicked: {
                    QmlUtils.openSystemSettings("notifications")
                    root.close()
                }
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: root.visible
        onActivated: openSettingsButton.clicked()
    }
}
