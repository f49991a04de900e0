import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bar that counts a cancellable action down: a spinner holding the seconds left, the
// message and Cancel. The action is executed when the count reaches 0, when the toast loses the
// keyboard focus it is given (a dialog, popup or page opening, a click into a text field) or
// when it is settled (the window closing, another action handed over); Cancel, which takes no
// focus, takes it back. Either way, and whoever emitted the action's signal, the toast then
// emits close.
Rectangle {
    id: toast

    property CancellableAction action: null
    property alias timer: countdownTimer
    property bool __closed: false

    signal close

    // Executes the action now, if it is still pending.
    function settle(): void {
        if (toast.action && !toast.__closed)
            toast.action.execute()
    }
    function __finish(): void {
        if (toast.__closed)
            return
        toast.__closed = true
        countdownTimer.stop()
        toast.close()
    }

    width: parent ? parent.width : implicitWidth
    onActiveFocusChanged: {
        if (!toast.activeFocus)
            toast.settle()
    }
    implicitHeight: content.implicitHeight
    radius: px(8)
    color: Theme.surfaceLowerColor
    border.width: px(0.7)
    border.color: Theme.surfaceStrokeColor

    Timer {
        id: countdownTimer

        readonly property int maxCountdown: toast.action ? toast.action.interval : 0
        property int countdown: countdownTimer.maxCountdown

        interval: 1000
        repeat: true
        running: toast.action !== null && !toast.__closed
        onTriggered: {
            if (countdownTimer.countdown > 0)
                countdownTimer.countdown -= 1
            secondsRemainingLabel.text = countdownTimer.countdown
            if (countdownTimer.countdown === 0)
                toast.action.execute()
        }
    }

    Connections {
        target: toast.action

        function onExecute() {
            toast.__finish()
        }
        function onCancel() {
            toast.__finish()
        }
    }

    RowLayout {
        id: content

        objectName: "content"
        anchors.fill: parent
        spacing: px(8)

        Item {
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.leftMargin: px(16)
            Layout.topMargin: px(18)
            Layout.bottomMargin: px(18)
            Layout.alignment: Qt.AlignVCenter

            VectorImage {
                id: rotationIndicator

                objectName: "rotationIndicator"
                anchors.centerIn: parent
                width: parent.width
                height: parent.height
                source: Theme.image("Loader")
                coloredNodes: ["circle/stroke", "ellipse/fill"]

                RotationAnimator on rotation {
                    objectName: "toastSpinner"
                    from: 0
                    to: 360
                    duration: 1200
                    loops: Animation.Infinite
                }
            }
            Label {
                id: secondsRemainingLabel

                objectName: "secondsRemainingLabel"
                anchors.centerIn: parent
                font: Theme.regularFootnoteFont
                color: Theme.textPrimaryColor
                text: toast.action ? toast.action.interval : ""
            }
        }
        Label {
            objectName: "cancellableActionText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            elide: Text.ElideRight
            //% "Request declined"
            text: qsTrId("FriendRequest.UndoRejected.Label")
        }
        TextButton {
            objectName: "cancelActionButton"
            Layout.rightMargin: px(16)
            Layout.alignment: Qt.AlignVCenter
            highlighted: true
            focusPolicy: Qt.NoFocus
            //% "Cancel"
            text: qsTrId("button.cancel")
            onClicked: {
                if (toast.action && !toast.__closed)
                    toast.action.cancel()
            }
        }
    }
}
