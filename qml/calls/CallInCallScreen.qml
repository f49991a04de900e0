import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The layer over a ringing outgoing call and a running call: the name and the participants
// pill on top, the calling state or the running time, and the control bar (microphone,
// speaker, camera, screen sharing, chat, hang up).
ColumnLayout {
    id: root

    property var callWindow: null
    readonly property var local: root.callWindow.pageLocal

    objectName: "inCallScreen"
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: px(40)
        Layout.leftMargin: px(24)
        Layout.rightMargin: px(24)
        spacing: px(8)

        UserNameLabel {
            objectName: "inCallNameLabel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.boldTitle2Font
            color: Theme.textPrimaryColor
            text: root.callWindow.name
        }
        Rectangle {
            id: participantsPill

            objectName: "participantsPill"
            visible: root.callWindow.isActive || root.callWindow.isGroupCall
            Layout.preferredHeight: px(40)
            Layout.preferredWidth: pillRow.implicitWidth
            radius: height / 2
            color: pillArea.containsMouse && !pillArea.pressed ? Theme.surfaceUpper1Color
                                                               : Theme.surfaceChrome1Color

            Row {
                id: pillRow

                anchors.verticalCenter: parent.verticalCenter
                leftPadding: px(8)
                rightPadding: px(16)
                spacing: px(8)

                Rectangle {
                    width: px(24)
                    height: px(24)
                    radius: px(12)
                    anchors.verticalCenter: parent.verticalCenter
                    color: pillArea.containsMouse ? Theme.surfaceButtonStatusAccentHoverColor
                                                  : Theme.surfaceAccentColor

                    VectorImage {
                        anchors.centerIn: parent
                        width: px(16)
                        height: px(16)
                        source: Theme.image("icon/24/line/add")
                        coloredNodes: ["path/stroke"]
                        color: String(Theme.textPrimaryColor)
                    }
                }
                VectorImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: px(24)
                    height: px(24)
                    source: Theme.image("icon/28/fill/tabbar_users")
                    coloredNodes: ["path/fill"]
                    color: String(Theme.textPrimaryColor)
                }
                Label {
                    objectName: "participantsCountLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    text: root.callWindow.isGroupCall
                          ? Utils.fill("%1/%2", [Math.max(root.callWindow.participantsCount, 1),
                                                 Math.max(root.callWindow.totalMembersCount, 1)])
                          : String(Math.max(root.callWindow.participantsCount, 1))
                }
            }
            MouseArea {
                id: pillArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.callWindow.toggleSplit()
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.topMargin: px(16)
    }

    Loader {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: px(16)
        active: root.visible
        sourceComponent: root.callWindow.isConnected ? timeComponent : callingComponent
    }
    Component {
        id: callingComponent
        CallingInfo {
            callWindow: root.callWindow
        }
    }
    Component {
        id: timeComponent
        CallTimeInfo {
            callWindow: root.callWindow
        }
    }

    Row {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: px(16)
        Layout.bottomMargin: px(24)
        Layout.preferredHeight: px(56)
        spacing: px(8)

        SplitButton {
            id: muteButton

            objectName: "muteButton"
            Accessible.name: root.local.muteMicrophone
                             //% "Unmute"
                             ? qsTrId("CallWindow.Unmute")
                             //% "Mute"
                             : qsTrId("CallWindow.Mute")
            splitOpen: root.callWindow.audioInputMenu.visible
            iconSource: root.local.muteMicrophone ? Theme.image("Icon/32/fill/not_microphone")
                                                  : Theme.image("Icon/32/fill/microphone")
            onMainClicked: root.local.muteMicrophone = !root.local.muteMicrophone
            onSplitClicked: root.callWindow.openDeviceMenu(root.callWindow.audioInputMenu,
                                                           muteButton,
                                                           root.callWindow.audioInputDevicesModel)
        }
        SplitButton {
            id: speakerButton

            objectName: "speakerButton"
            combinedSplit: true
            splitOpen: root.callWindow.audioOutputMenu.visible
            iconSource: Theme.image("Icon/32/fill/unmute")
            // The output list always holds its Default row: the microphones tell whether the
            // page has reported yet.
            onSplitClicked: root.callWindow.openDeviceMenu(root.callWindow.audioOutputMenu,
                                                           speakerButton,
                                                           root.callWindow.audioInputDevicesModel)
        }
        SplitButton {
            id: videoButton

            objectName: "videoButton"
            Accessible.name: root.local.enableVideo
                             //% "Camera off"
                             ? qsTrId("CallWindow.CameraOff")
                             //% "Camera on"
                             : qsTrId("CallWindow.CameraOn")
            splitOpen: root.callWindow.videoInputMenu.visible
            iconSource: root.local.enableVideo ? Theme.image("Icon/32/fill/video")
                                               : Theme.image("Icon/32/fill/not_video")
            onMainClicked: root.local.enableVideo = !root.local.enableVideo
            onSplitClicked: root.callWindow.openDeviceMenu(root.callWindow.videoInputMenu,
                                                           videoButton,
                                                           root.callWindow.videoDevicesModel)
        }
        // Sharing needs the desktop capture picker of a later web engine: it stays disabled.
        SplitButton {
            id: screenButton

            objectName: "screenButton"
            haveSplit: false
            disabled: true
            iconSource: Theme.image("Icon/32/fill/share-screen")
            onDisabledClicked: root.callWindow.showComingSoon(screenButton)
        }
        SplitButton {
            objectName: "messageButton"
            haveSplit: false
            iconSource: Theme.image("icon/28/fill/tabbar_message")
            onMainClicked: root.callWindow.openCallChat()
        }
        DeclineCallButton {
            objectName: "declineButton"
            //% "Hang up"
            Accessible.name: qsTrId("CallWindow.HangUp")
            window: root.callWindow
        }
    }
}
