import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bar above the right pane while calls exist: it tracks the two newest call windows, shows
// the newer one's state, peer and running time, and mutes, answers or hangs up without the call
// window; a press elsewhere on it brings that window forward. It mirrors the window and keeps
// no call state of its own; the display stays awake while it tracks a window.
Rectangle {
    id: root

    property var callWindow1: null
    property var callWindow2: null
    readonly property var callWindow: root.callWindow1 ? root.callWindow1 : (root.callWindow2 ? root.callWindow2 : null)
    readonly property bool waitingCall: !!root.callWindow1 && !!root.callWindow2
    readonly property bool isActive: !!root.callWindow && root.callWindow.isActive
    readonly property bool isIncoming: !!root.callWindow && root.callWindow.isIncoming
    readonly property bool isCalling: !!root.callWindow && root.callWindow.isCalling
    readonly property bool isDialing: !!root.callWindow && root.callWindow.isDialing
    readonly property bool isConnected: !!root.callWindow && root.callWindow.isConnected
    readonly property bool destroyTimerRunning: !!root.callWindow && root.callWindow.destroyTimer.running
    readonly property bool userBusy: !!root.callWindow && root.callWindow.destroyTimer.userBusy
    readonly property bool declined: !!root.callWindow && root.callWindow.destroyTimer.declined
    readonly property bool failed: !!root.callWindow && root.callWindow.destroyTimer.failed
    property int animationDuration: 1000
    readonly property string peerId: root.callWindow && root.callWindow.peer ? root.callWindow.peer.peerId : ""
    readonly property string statusText: {
        let state
        if (root.destroyTimerRunning && root.failed)
            //% "Call failed"
            state = qsTrId("CallWindow.CallEndedLabel.FailedText")
        else if (root.destroyTimerRunning)
            state = root.declined
                    //% "Call ended"
                    ? qsTrId("CallWindow.CallEndedLabel.DeclinedText")
                    : root.userBusy
                      //% "User is busy"
                      ? qsTrId("CallWindow.CallEndedLabel.BusyText")
                      //% "Call declined"
                      : qsTrId("CallWindow.CallEndedLabel.RejectedText")
        else if (root.isConnected)
            state = ""
        else if (root.isActive)
            //% "Establishing secured connection"
            state = qsTrId("VoiceCallViewController.Connecting")
        else if (root.isIncoming)
            //% "Calling"
            state = qsTrId("VoiceCallViewController.Dialing")
        else if (groupInfo.valid)
            //% "Waiting for members"
            state = qsTrId("GroupCall.WaitingForParticipants")
        else
            //% "Calling..."
            state = qsTrId("VoiceCallViewController.Calling")
        if (root.destroyTimerRunning || (root.isActive && !root.isConnected))
            return state
        if (!root.isActive && !root.isIncoming)
            return state
        const name = userInfo.valid ? userInfo.displayName
                                    : groupInfo.valid && root.isIncoming ? groupInfo.displayName : ""
        if (name === "")
            return state
        return state === "" ? name : Utils.fill("%1: %2", [state, name])
    }

    function addCallWindow(w: var, sessionId: string): void {
        console.debug("addCallWindow", w, sessionId)
        SleepManager.enabled = true
        const first = root.callWindow === null
        if (root.callWindow1)
            root.callWindow2 = root.callWindow1
        root.callWindow1 = w
        if (first)
            root.updateTime()
    }
    function removeCallWindow(w: var, sessionId: string, isBusy: bool): void {
        console.debug("removeCallWindow", w, sessionId, isBusy)
        if (root.callWindow1 === w)
            root.callWindow1 = null
        else if (root.callWindow2 === w)
            root.callWindow2 = null
        SleepManager.enabled = root.callWindow !== null
    }
    function updateTime(): void {
        if (!root.callWindow)
            return
        timeLabel.text = Format.getBeautifullDurationFromSeconds(
                    (Format.nowMs() - root.callWindow.startedAt.getTime()) / 1000)
    }
    // The shown window's peer id when the peer is (group) or is not a group, else empty.
    function __peerOf(group: bool): string {
        const peer = root.callWindow ? root.callWindow.peer : null
        if (!peer)
            return ""
        return (peer.type === PeerData.PeerTypeGroup) === group ? peer.peerId : ""
    }
    function __bringForward(): void {
        const w = root.callWindow
        if (!w)
            return
        if (w.visibility === Window.Hidden || w.visibility === Window.Minimized)
            w.show()
        w.raise()
        w.requestActivate()
    }

    // White text on a shade of its own: the gradient's light stops leave too little contrast.
    component BarLabel: Label {
        leftPadding: px(8)
        rightPadding: px(8)
        topPadding: px(2)
        bottomPadding: px(2)
        color: Theme.textAlwaysWhiteColor

        background: Rectangle {
            objectName: "textShade"
            radius: px(8)
            color: Theme.surfacePillColor
        }
    }

    objectName: "activeCallIndicator"
    gradient: gradient

    onIsActiveChanged: {
        if (root.isActive)
            callTimer.start()
        else
            callTimer.stop()
    }

    UserInfo {
        id: userInfo

        // A group's id is never looked up as a person (which would ask the server for a profile).
        pkHash: root.__peerOf(false)
    }
    GroupInfo {
        id: groupInfo

        uuid: root.__peerOf(true)
    }
    CallAnswer {
        id: callAnswer

        window: root.callWindow
    }

    Gradient {
        id: gradient

        property color leftColor: Theme.indicatorAzureColor
        property color midColor: Theme.indicatorBlueLightColor
        property color rightColor: Theme.indicatorBlueDarkColor

        orientation: Gradient.Horizontal

        GradientStop {
            id: gradientLeft

            position: 0
            color: gradient.leftColor
        }
        GradientStop {
            id: gradientMid

            position: 0.5
            color: gradient.midColor
        }
        GradientStop {
            id: gradientRight

            position: 1
            color: gradient.rightColor
        }
    }

    SequentialAnimation {
        id: leftAnimation

        loops: Animation.Infinite
        running: !root.isActive && !root.isIncoming

        ColorAnimation {
            target: gradientLeft
            property: "color"
            from: gradient.leftColor
            to: gradient.rightColor
            duration: root.animationDuration
        }
        ColorAnimation {
            target: gradientLeft
            property: "color"
            from: gradient.rightColor
            to: gradient.leftColor
            duration: root.animationDuration
        }
    }
    SequentialAnimation {
        id: rightAnimation

        loops: Animation.Infinite
        running: !root.isActive && !root.isIncoming

        ColorAnimation {
            target: gradientRight
            property: "color"
            from: gradient.rightColor
            to: gradient.leftColor
            duration: root.animationDuration
        }
        ColorAnimation {
            target: gradientRight
            property: "color"
            from: gradient.leftColor
            to: gradient.rightColor
            duration: root.animationDuration
        }
    }
    ColorAnimation {
        id: onActiveAnimationLeft

        target: gradientLeft
        property: "color"
        to: Theme.indicatorGreenLightColor
        duration: root.animationDuration
        running: root.isActive || !root.isIncoming
        onFinished: {
            gradient.leftColor = Theme.indicatorGreenLightColor
            leftAnimation.running = true
        }
    }
    ColorAnimation {
        id: onActiveAnimationRight

        target: gradientRight
        property: "color"
        to: Theme.indicatorGreenLightColor
        duration: root.animationDuration
        running: root.isActive || !root.isIncoming
        onFinished: {
            gradient.rightColor = Theme.indicatorBlueColor
            rightAnimation.running = true
        }
    }

    MouseArea {
        objectName: "bringForwardArea"
        anchors.fill: parent
        onPressed: root.__bringForward()

        RowLayout {
            anchors.fill: parent

            ToolButton {
                id: microphoneButton

                objectName: "microphoneButton"
                Layout.leftMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                visible: root.isActive || root.isCalling
                checkable: true
                checked: !!root.callWindow && root.callWindow.muted
                color: Theme.textAlwaysWhiteColor
                icon.source: Theme.image(microphoneButton.checked ? "Icon/28/fill/not_microphone"
                                                                  : "Icon/28/fill/microphone")
                onClicked: {
                    if (root.callWindow)
                        root.callWindow.muted = microphoneButton.checked
                }
            }
            ToolButton {
                id: answerButton

                objectName: "answerButton"
                Layout.leftMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                visible: root.isDialing
                checkable: true
                color: Theme.textAlwaysWhiteColor
                icon.source: Theme.image("Icon/28/fill/tabbar_phone")
                onCheckedChanged: callAnswer.answer()
            }
            BarLabel {
                id: acceptLabel

                objectName: "acceptLabel"
                Layout.leftMargin: px(8)
                Layout.alignment: Qt.AlignVCenter
                visible: root.isDialing
                font: Theme.boldBodyFont
                text: groupInfo.valid
                      //% "Join"
                      ? qsTrId("ChatAreaHeader.JoinConference.ButtonText")
                      //% "Accept"
                      : qsTrId("ActiveCallIndicator.AcceptCall")

                MouseArea {
                    objectName: "acceptArea"
                    anchors.fill: parent
                    anchors.rightMargin: px(16)
                    onClicked: callAnswer.answer()
                }
            }
            BarLabel {
                id: timeLabel

                objectName: "timeLabel"
                Layout.leftMargin: px(8)
                Layout.alignment: Qt.AlignVCenter
                visible: root.isConnected
                font: Theme.regularBodyFont

                Timer {
                    id: callTimer

                    interval: 150
                    repeat: true
                    onTriggered: root.updateTime()
                }
            }
            Item {
                id: infoItem

                objectName: "infoItem"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: px(16)
                Layout.rightMargin: px(16)

                Row {
                    id: infoRow

                    anchors.centerIn: parent
                    spacing: px(8)

                    Row {
                        id: dialingIndicator

                        // Driven from 0 by the animation below.
                        property real opacityOffset

                        objectName: "dialingIndicator"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !root.isActive && !root.isConnected
                        spacing: px(4)

                        Repeater {
                            model: 3

                            Rectangle {
                                required property int index

                                width: px(6)
                                height: px(6)
                                radius: px(3)
                                color: Theme.textAlwaysWhiteColor
                                opacity: index === 0 ? 1 - dialingIndicator.opacityOffset
                                                     : index === 1 ? 0.5 : dialingIndicator.opacityOffset
                            }
                        }

                        SequentialAnimation on opacityOffset {
                            loops: Animation.Infinite

                            NumberAnimation {
                                from: 0
                                to: 0.8
                                duration: root.animationDuration
                            }
                            NumberAnimation {
                                from: 0.8
                                to: 0
                                duration: root.animationDuration
                            }
                        }
                    }
                    BarLabel {
                        id: statusLabel

                        objectName: "statusLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(statusLabel.implicitWidth,
                                        infoItem.width - (dialingIndicator.visible ? dialingIndicator.width : 0))
                        font: Theme.boldBodyFont
                        elide: Text.ElideRight
                        text: root.statusText
                    }
                }
            }
            ToolButton {
                id: endCallButton

                objectName: "endCallButton"
                Layout.rightMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                color: Theme.textAlwaysWhiteColor
                icon.source: Theme.image("Icon/28/line/missing_call")
                onClicked: {
                    if (root.callWindow)
                        Messenger.calls.hangActiveCall(root.callWindow.sessionId)
                }
            }
        }
    }
}
