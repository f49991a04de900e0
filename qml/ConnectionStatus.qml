import QtQuick
import dwel.vorlane

// The pill above the navigation bar that says why the messenger is not usable yet: waiting for
// the network, connecting, or loading after login. A spinning ring with a gap while not ready;
// it fades out once the connection is ready (the host hides it then).
ShadowRectangle {
    id: root

    readonly property bool networkOnline: Messenger.net.online
    readonly property bool wsOnline: Messenger.net.api.wsConnected
    // A forced reconnection of the event channel does not bring the banner back.
    readonly property bool ready: Messenger.net.connected
    property bool loggedIn: false
    // Untyped: qmllint 6.4 does not follow the API client's base classes to QObject.
    readonly property var __api: Messenger.net.api

    width: px(320)
    height: px(44)
    radius: root.height / 2
    color: Theme.surfaceLower1Color
    opacity: root.ready ? 0.0 : 1.0

    Behavior on opacity {
        NumberAnimation {
            duration: 1000
        }
    }

    Connections {
        target: root.__api

        function onLoginStarted() {
            root.loggedIn = false
        }
        function onLoggedIn() {
            root.loggedIn = true
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: px(12)
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        spacing: px(12)

        Item {
            id: indicator

            objectName: "connectionIndicator"
            anchors.verticalCenter: parent.verticalCenter
            width: px(12)
            height: px(12)

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                border.width: px(1)
                border.color: Theme.textPrimaryColor
                color: "transparent"
            }
            // Hides a quarter of the ring.
            Rectangle {
                width: parent.width / 2
                height: parent.height / 2
                color: root.color
                visible: !root.ready
            }

            RotationAnimator on rotation {
                objectName: "connectionSpinner"
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: !root.ready
            }
        }

        Label {
            objectName: "connectionStatusText"
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            text: {
                if (!root.networkOnline)
                    //% "Waiting for network"
                    return qsTrId("ConnectionStatus.Waiting")
                if (root.wsOnline && root.ready)
                    //% "Connected"
                    return qsTrId("ConnectionStatus.Connected")
                if (root.wsOnline || root.loggedIn)
                    //% "Loading"
                    return qsTrId("ConnectionStatus.Loading")
                //% "Connecting"
                return qsTrId("ConnectionStatus.Connecting")
            }
        }
    }
}
