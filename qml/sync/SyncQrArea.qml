import QtQuick
import dwel.vorlane

// The QR code of the linking, renewed every five minutes and on a click, with its countdown; a
// code that does not come within ten seconds turns into an error with a renewal button. Ten
// Shift-clicks on the frame open the server settings.
Rectangle {
    id: qrArea

    required property int status
    required property bool wsOnline
    // While a problem report is being sent the code is not renewed.
    required property bool supportSending
    readonly property string syncId: Messenger.sync.syncId
    readonly property string syncPass: Messenger.sync.syncPass

    signal supportRequested

    // "m:ss" of a number of seconds.
    function countdownText(seconds: int): string {
        return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0")
    }

    objectName: "qrArea"
    color: Theme.surfaceSystemBgColor
    onSyncIdChanged: {
        qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
        qrTimeout.timedOut = false
        qrTimeout.stop()
    }
    onSyncPassChanged: qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
    onWsOnlineChanged: {
        if (qrArea.wsOnline)
            qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
        else
            qrTimeout.restart()
    }

    Connections {
        target: Messenger.sync

        function onStatusChanged() {
            const status = Messenger.sync.status
            if (status === SyncManager.Null) {
                qrUpdateTimer.countdown = qrUpdateTimer.maxCountdown
            } else if (status === SyncManager.Ready) {
                qrTimeout.timedOut = false
                qrTimeout.stop()
            }
        }
    }

    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        source: "qrc:/images/illustration/bg-" + Theme.currentTheme + ".png"
    }

    Column {
        id: qrColumn

        anchors.centerIn: parent
        width: qrArea.width
        spacing: px(16)

        Rectangle {
            id: qrFrame

            objectName: "qrFrame"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(Math.min(qrArea.width, qrArea.height) - px(104), px(400))
            height: qrFrame.width
            radius: px(16)
            color: "white"

            SyncSpinner {
                objectName: "qrSpinner"
                anchors.centerIn: parent
                width: Math.min(px(64), Math.max(px(32), qrFrame.width - px(200)))
                height: width
                visible: qrArea.status < SyncManager.Ready && !qrTimeout.timedOut
            }
            Image {
                id: qrErrorImage

                objectName: "qrErrorImage"
                anchors.centerIn: parent
                visible: qrTimeout.timedOut
                source: Theme.image("Icon/32/line/Error")
            }
            Label {
                objectName: "qrErrorLabel"
                anchors.top: qrErrorImage.bottom
                anchors.topMargin: px(8)
                width: qrFrame.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: qrTimeout.timedOut
                font: Theme.boldBodyFont
                color: Theme.textErrorColor
                text: qrArea.wsOnline
                      //% "There was an error"
                      ? qsTrId("Sync.QRArea.ErrorOccurred.LabelText")
                      //% "No internet connection"
                      : qsTrId("Sync.QRArea.NetworkInaccessible.LabelText")
            }
            ServerSettingsGesture {
                id: qrGesture

                objectName: "qrGesture"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onClicked: mouse => {
                               if (!(mouse.modifiers & Qt.ShiftModifier))
                                   Messenger.sync.requestSyncId()
                           }
                onTriggered: pushPopup("ServerSettingsPopup.qml")
            }
            Image {
                id: qrImage

                objectName: "qrImage"
                anchors.fill: parent
                anchors.margins: px(16)
                visible: qrArea.status === SyncManager.Ready && qrArea.wsOnline
                source: qrObj.svgString !== ""
                        ? "data:image/svg+xml;utf8," + encodeURIComponent(qrObj.svgString) : ""
                // Decoded at the size it is shown: the code is renewed every five minutes,
                // and a picture decoded larger holds all its pixels each time.
                sourceSize.width: Math.ceil(qrImage.width)
                sourceSize.height: Math.ceil(qrImage.height)
                smooth: false
            }
        }
        Row {
            id: delayLabel

            objectName: "delayLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: px(6)
            visible: qrObj.svgString !== "" && qrArea.wsOnline

            Label {
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                //% "Update via"
                text: qsTrId("Sync.QRArea.UpdateTimer.LabelText")
            }
            Label {
                id: qrTimerLabel

                objectName: "qrTimerLabel"
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                text: "5:00"
                // Fixed at the width of "5:00", so the row keeps still while the digits change.
                Component.onCompleted: qrTimerLabel.width = qrTimerLabel.paintedWidth
            }
        }
        Label {
            objectName: "qrGeneratingLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: qrObj.svgString === "" && qrTimeout.running && qrArea.wsOnline
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "QR code generation"
            text: qsTrId("Sync.QRArea.Updating.LabelText")
        }
        Button {
            objectName: "qrUpdateButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: qrFrame.width
            highlighted: true
            visible: qrTimeout.timedOut && qrArea.wsOnline
            //% "Update QR code"
            text: qsTrId("Sync.QRArea.RequestUpdate.ButtonText")
            onClicked: {
                qrTimeout.timedOut = false
                qrTimeout.restart()
                Messenger.sync.requestSyncId()
                Messenger.sync.generateSyncPass()
            }
        }
    }

    Timer {
        id: qrTimeout

        property bool timedOut: false

        objectName: "qrTimeout"
        interval: 10000
        running: true
        onTriggered: qrTimeout.timedOut = true
    }

    QRGenerator {
        id: qrObj

        padding: 0
        // Built by the manager, empty while the id or a new password is still coming.
        content: Messenger.sync.syncLink
    }

    Timer {
        id: qrUpdateTimer

        readonly property int maxCountdown: 300
        property int countdown: qrUpdateTimer.maxCountdown

        objectName: "qrUpdateTimer"
        interval: 1000
        repeat: true
        running: qrArea.status === SyncManager.Ready && qrObj.svgString !== ""
                 && qrArea.wsOnline && !qrArea.supportSending
        onTriggered: {
            if (qrUpdateTimer.countdown > 0)
                qrUpdateTimer.countdown -= 1
            qrTimerLabel.text = qrArea.countdownText(qrUpdateTimer.countdown)
            if (qrUpdateTimer.countdown === 0) {
                Messenger.sync.generateSyncPass()
                Messenger.sync.requestSyncId()
            }
        }
    }

    SyncSupportButton {
        objectName: "supportButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: px(24)
        anchors.horizontalCenter: parent.horizontalCenter
        onLinkActivated: qrArea.supportRequested()
    }
}
