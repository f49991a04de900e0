import QtQuick
import QtQuick.Dialogs as Dialogs
import QtQuick.Layouts
import dwel.vorlane
import "../../Utils.js" as Utils

// The main device's side of device linking: the devices linked to the account, each with its
// unlink button (which asks first), and the hand-over by hand of the account's keys to a waiting desktop, whose
// sync id and sync password (from its QR link) are typed in. The rows come from the server and
// are written by other devices: plain text only.
SettingsView {
    id: root

    // The last activity as a local date and time; a value that is no date is shown as it came.
    function lastActive(value: var): string {
        if (value === undefined || value === null)
            return ""
        const date = new Date(value)
        return isNaN(date.getTime()) ? String(value) : Qt.formatDateTime(date, "dd.MM.yyyy hh:mm")
    }

    //% "Linked devices"
    title: qsTrId("Синхронизация")
    showBackButton: false
    pageChain: "settings"

    // Asks first: the device unlinked logs out of the account and deletes its data.
    function confirmUnlink(syncId: string, description: string): void {
        //% "Unlink %@?"
        showConfirmationDialogMessage(Utils.fill(qsTrId("SyncPage.UnlinkDevice.Title"), description),
                                      //% "The device will be logged out of your account and its data on it deleted."
                                      qsTrId("SyncPage.UnlinkDevice.Description"),
                                      //% "Unlink"
                                      qsTrId("SyncPage.UnlinkDevice.Confirm"),
                                      //% "Cancel"
                                      qsTrId("button.cancel"), true, () => {
                                          Messenger.sync.deleteSync(syncId)
                                          Messenger.sync.getSync(true)
                                      })
    }

    Component.onCompleted: Messenger.sync.getSync(isMaster)

    // A field that stands out from the page in both themes.
    component PageField: TextField {
        width: parent ? parent.width : 0
        font: Theme.regularBodyFont
        background: Rectangle {
            color: Theme.surfaceUpperColor
            radius: px(4)
        }
    }

    Connections {
        target: Messenger.sync

        function onSyncPutCompleted(result) {
            syncPutResult.text = result
            syncPutButton.enabled = true
        }
        function onFileUuidChanged() {
            fileUuidField.text = Messenger.sync.fileUuid
        }
        function onSyncSlavesReceived(slaves) {
            slavesRepeater.model = slaves
        }
    }

    Label {
        text: "syncPass"
    }
    Item {
        width: parent ? parent.width : 0
        implicitHeight: syncPassField.implicitHeight

        PageField {
            id: syncPassField

            property bool showPassword: false

            objectName: "syncPassField"
            rightPadding: px(44)
            echoMode: syncPassField.showPassword ? TextInput.Normal : TextInput.Password
        }
        ToolButton {
            objectName: "syncPassToggle"
            anchors.right: parent.right
            anchors.rightMargin: px(8)
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            icon.source: Theme.image("Icon/24/line/Icon_Password_"
                                     + (syncPassField.showPassword ? "Show" : "Hide"))
            onClicked: syncPassField.showPassword = !syncPassField.showPassword
        }
    }
    Label {
        text: "syncId"
    }
    PageField {
        id: syncIdField

        objectName: "syncIdField"
    }
    RowLayout {
        spacing: px(24)

        Button {
            objectName: "compressButton"
            text: "Compress and upload"
            enabled: syncPassField.text !== "" && syncIdField.text !== ""
            onClicked: {
                Messenger.sync.putSyncState(syncIdField.text, "mobile_uploading")
                Messenger.sync.compressMasterZip(syncPassField.text)
            }
        }
        Button {
            objectName: "uploadFileButton"
            text: "Upload file"
            onClicked: fileDialog.open()

            Dialogs.FileDialog {
                id: fileDialog

                fileMode: Dialogs.FileDialog.OpenFile
                onAccepted: Messenger.sync.uploadSyncFile(
                                Format.urlToPathLocal(String(fileDialog.selectedFile)))
            }
        }
    }
    Label {
        text: "fileUuid"
    }
    PageField {
        id: fileUuidField

        objectName: "fileUuidField"
    }
    Button {
        id: syncPutButton

        objectName: "syncPutButton"
        text: "Send Sync"
        enabled: fileUuidField.text !== "" && syncIdField.text !== ""
        onClicked: {
            syncPutResult.text = ""
            syncPutButton.enabled = false
            Messenger.sync.putSync(fileUuidField.text, syncIdField.text)
        }
    }
    Label {
        id: syncPutResult

        objectName: "syncPutResult"
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Repeater {
        id: slavesRepeater

        delegate: RowLayout {
            id: slaveRow

            required property var modelData

            objectName: "slaveRow"
            spacing: px(12)

            ColumnLayout {
                spacing: px(2)

                Repeater {
                    model: [slaveRow.modelData.client_description, slaveRow.modelData.app_version,
                        slaveRow.modelData.state, root.lastActive(slaveRow.modelData.last_active)]

                    delegate: Label {
                        required property var modelData

                        text: modelData === undefined || modelData === null ? "" : String(modelData)
                        textFormat: Text.PlainText
                        font: Theme.regularBodyFont
                    }
                }
            }
            ToolButton {
                objectName: "unlinkButton"
                Layout.alignment: Qt.AlignVCenter
                icon.source: Theme.image("Icon/24/fill/Trash")
                onClicked: root.confirmUnlink(String(slaveRow.modelData.sync_id),
                                              String(slaveRow.modelData.client_description ?? ""))
            }
        }
    }
}
