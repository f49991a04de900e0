import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Says that the microphone or the camera (type) is refused and why it is needed, with a button
// (also Return and Enter) that opens the desktop's matching settings. With a permission object
// set, it closes itself once that permission is granted. Escape and Cancel close it.
Popup {
    id: root

    enum PermissionType {
        Microphone,
        Camera
    }

    property int type: PermissionRequestPopup.PermissionType.Microphone
    // An object with a status (a Qt permission status: Undetermined 0, Granted 1, Denied 2) and
    // its statusChanged, or null.
    property var permissionObject: null
    readonly property int __granted: 1

    objectName: "permissionRequestPopup"
    width: px(328)

    Connections {
        target: root.permissionObject
        ignoreUnknownSignals: true

        function onStatusChanged(): void {
            if (root.permissionObject.status === root.__granted)
                root.close()
        }
    }

    ColumnLayout {
        // The window's overlay is outside the mirrored content: the popup mirrors by the
        // interface language itself.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        width: root.availableWidth
        spacing: 0

        Label {
            objectName: "permissionTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            //% "Vorlane needs microphone access so that you can make calls"
            text: root.type === PermissionRequestPopup.PermissionType.Microphone
                  ? qsTrId("RequestPermissionPopup.Title.Microphone")
                  //% "Vorlane needs camera access so that you can make video calls"
                  : root.type === PermissionRequestPopup.PermissionType.Camera
                    ? qsTrId("RequestPermissionPopup.Title.Camera") : ""
        }
        Item {
            Layout.preferredHeight: px(12)
        }
        Label {
            objectName: "permissionHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Open System Preferences to provide access"
            text: qsTrId("RequestPermissionPopup.Hint")
        }
        Item {
            Layout.preferredHeight: px(24)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            Button {
                objectName: "cancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //% "Cancel"
                text: qsTrId("button.cancel")
                onClicked: root.close()
            }
            Button {
                id: confirmButton

                objectName: "confirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                //% "Settings"
                text: qsTrId("RequestPermissionPopup.OpenSettingsButton")
                onClicked: {
                    if (root.type === PermissionRequestPopup.PermissionType.Microphone)
                        QmlUtils.openSystemSettings("security_microphone")
                    else if (root.type === PermissionRequestPopup.PermissionType.Camera)
                        QmlUtils.openSystemSettings("security_camera")
                    root.close()
                }
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: root.visible
        onActivated: confirmButton.clicked()
    }
}
