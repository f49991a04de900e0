import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The screen of a ringing incoming call, also the end screen of every call: who calls, the
// avatar (see-through while the camera preview shows), the calling text or the end label with
// the length of an answered call, and mute, accept, decline and camera. The waiting-call notice sits under the buttons.
ColumnLayout {
    id: root

    property var callWindow: null
    readonly property var local: root.callWindow.pageLocal
    readonly property bool ending: root.callWindow.ending

    objectName: "incomingScreen"
    spacing: 0

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: px(24)
        Layout.rightMargin: px(24)

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Label {
                objectName: "directionLabel"
                Layout.alignment: Qt.AlignHCenter
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                text: root.callWindow.isIncoming
                      //% "Incoming call"
                      ? qsTrId("VoiceCallViewController.incomingCall")
                      //% "Outgoing call"
                      : qsTrId("VoiceCallViewController.OutgoingCall")
            }
            UserNameLabel {
                objectName: "incomingNameLabel"
                Layout.fillWidth: true
                Layout.topMargin: px(8)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.boldTitle1Font
                color: Theme.textPrimaryColor
                text: root.callWindow.name
            }
            Avatar {
                objectName: "incomingAvatar"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(40)
                Layout.preferredWidth: px(218)
                Layout.preferredHeight: px(218)
                color: root.callWindow.avatarColor
                name: root.callWindow.name
                source: root.callWindow.avatarUrl
                opacity: root.callWindow.webViewShown ? 0 : 1
            }
            CallingInfo {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(40)
                callWindow: root.callWindow
                visible: !root.ending
            }
            CallEndLabel {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(40)
                visible: root.ending
                declined: root.callWindow.destroyTimer.declined
                userBusy: root.callWindow.destroyTimer.userBusy
                failed: root.callWindow.destroyTimer.failed
            }
            // How long the call that ended lasted, as its record in the chat tells it.
            Label {
                objectName: "callEndDuration"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: px(8)
                visible: root.ending && root.callWindow.endedDuration >= 0
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                text: Format.translated.displayDuration(Math.max(0, root.callWindow.endedDuration))
            }
        }
    }

    Row {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: px(56)
        spacing: px(8)

        SplitButton {
            id: incomingMuteButton

            objectName: "incomingMuteButton"
            enabled: !root.ending
            splitOpen: root.callWindow.audioInputMenu.visible
            iconSource: root.local.muteMicrophone ? Theme.image("Icon/32/fill/not_microphone")
                                                  : Theme.image("Icon/32/fill/microphone")
            onMainClicked: root.local.muteMicrophone = !root.local.muteMicrophone
            onSplitClicked: root.callWindow.openDeviceMenu(root.callWindow.audioInputMenu,
                                                           incomingMuteButton,
                                                           root.callWindow.audioInputDevicesModel)
        }
        AcceptCallButton {
            objectName: "incomingAcceptButton"
            window: root.callWindow
            visible: !root.ending
        }
        DeclineCallButton {
            objectName: "incomingDeclineButton"
            window: root.callWindow
            enabled: !root.ending
        }
        SplitButton {
            id: incomingVideoButton

            objectName: "incomingVideoButton"
            enabled: !root.ending
            splitOpen: root.callWindow.videoInputMenu.visible
            iconSource: root.local.enableVideo ? Theme.image("Icon/32/fill/video")
                                               : Theme.image("Icon/32/fill/not_video")
            onMainClicked: root.local.enableVideo = !root.local.enableVideo
            onSplitClicked: root.callWindow.openDeviceMenu(root.callWindow.videoInputMenu,
                                                           incomingVideoButton,
                                                           root.callWindow.videoDevicesModel)
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: px(64)

        ShadowRectangle {
            objectName: "waitingCallTooltip"
            anchors.centerIn: parent
            radius: px(8)
            color: Theme.surfaceLowerColor
            visible: root.callWindow.waitingCall
            width: waitingLabel.width + px(24)
            height: waitingLabel.implicitHeight + px(16)

            Label {
                id: waitingLabel
                anchors.centerIn: parent
                width: Math.min(implicitWidth, root.width - px(72))
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                //% "After answering the new incoming call, the active call will be ended."
                text: qsTrId("CallWindow.ParallelCall.ToolTip")
            }
        }
    }
}
