import QtQuick
import dwel.vorlane

// Covers the window of a desktop that is not linked yet. Every area follows the linking status
// of Messenger.sync alone: the welcome steps and the QR code below Uploading, the progress
// screen while data arrives and is saved, the password screen at Verifying and the error screen
// at Error. The logo row moves from the top left to the top centre once the transfer began.
Item {
    id: syncArea

    readonly property bool wsOnline: Messenger.net.online
    property var supportPopup: null
    readonly property bool supportSending: syncArea.supportPopup !== null
                                           && syncArea.supportPopup.isSending === true
    readonly property int status: Messenger.sync.status
    readonly property string installUrl: "https://vorlane.org/install"

    function countdownText(seconds: int): string {
        return qrArea.countdownText(seconds)
    }

    function openSupport(): void {
        const popup = pushPopup("./sync/SupportPopup.qml")
        if (popup)
            syncArea.supportPopup = popup
    }

    objectName: "syncSplash"

    Connections {
        target: Messenger.sync

        function onSyncCompleted() {
            console.info("! sync completed !")
        }
    }

    Connections {
        target: syncArea.supportPopup
        ignoreUnknownSignals: true

        function onClosed() {
            syncArea.supportPopup = null
        }
    }

    Rectangle {
        id: root

        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    SyncPasswordArea {
        anchors.fill: parent
        visible: syncArea.status === SyncManager.Verifying
    }

    SyncErrorArea {
        anchors.fill: parent
        visible: syncArea.status === SyncManager.Error
    }

    SyncProgressArea {
        anchors.fill: parent
        status: syncArea.status
        visible: (syncArea.status > SyncManager.Ready && syncArea.status < SyncManager.Verifying)
                 || syncArea.status === SyncManager.Importing
                 || syncArea.status === SyncManager.Finished
    }

    SyncWelcomeArea {
        id: leftArea

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: Math.min(leftArea.stepsWidth + px(156), mainWindow.width / 3 * 2)
        visible: syncArea.status < SyncManager.Uploading
        installUrl: syncArea.installUrl
    }

    SyncQrArea {
        id: qrArea

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: leftArea.right
        anchors.right: parent.right
        visible: syncArea.status < SyncManager.Uploading
        status: syncArea.status
        wsOnline: syncArea.wsOnline
        supportSending: syncArea.supportSending
        onSupportRequested: syncArea.openSupport()
    }

    Row {
        id: logoRow

        // Its place at the start of the line (mirrored in right-to-left layouts).
        readonly property real startX: logoRow.LayoutMirroring.enabled
                                       ? root.width - px(52) - logoRow.width : px(52)

        objectName: "logoRow"
        y: px(52)
        x: logoRow.startX
        spacing: px(12)
        state: syncArea.status >= SyncManager.Uploading ? "inprogress" : ""

        Image {
            source: Theme.image("logo vorlane/light/62-container")
            sourceSize.width: px(40)
            sourceSize.height: px(40)
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Vorlane"
            font: Theme.boldTitle2Font
            color: Theme.textPrimaryColor
        }

        states: State {
            name: "inprogress"

            PropertyChanges {
                target: logoRow
                x: (root.width - logoRow.width) / 2
            }
        }
        transitions: Transition {
            NumberAnimation {
                property: "x"
                duration: 500
                easing.type: Easing.InOutQuad
            }
        }
    }
}
