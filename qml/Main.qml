import QtQuick
import QtQuick.Window
import dwel.vorlane

// The first window: the account's identity and the state of its server connection.
Window {
    id: root

    readonly property var stateNames: ({
        [Messenger.Disconnected]: qsTr("Not connected"),
        [Messenger.Connecting]: qsTr("Connecting…"),
        [Messenger.Connected]: qsTr("Connected"),
        [Messenger.LoginFailed]: qsTr("Login failed, retrying")
    })

    width: 640
    height: 360
    visible: true
    title: Qt.application.name

    // The stored geometry applies once, at start, and only when it has a width.
    Component.onCompleted: {
        if (AppSettings.appWindowGeometryWidth > 0) {
            root.x = AppSettings.appWindowGeometryX
            root.y = AppSettings.appWindowGeometryY
            root.width = AppSettings.appWindowGeometryWidth
            root.height = AppSettings.appWindowGeometryHeight
        }
    }

    // Closing ends the program: there is no dock here to bring a hidden window back.
    onClosing: function (close) {
        const geometry = Qt.rect(root.x, root.y, root.width, root.height)
        AppSettings.appWindowGeometryX = geometry.x
        AppSettings.appWindowGeometryY = geometry.y
        AppSettings.appWindowGeometryWidth = geometry.width
        AppSettings.appWindowGeometryHeight = geometry.height
        if (!App.quitting) {
            close.accepted = false
            Qt.quit()
        }
    }

    // The call window of the running call, built with the call's first bridge to the call page.
    property Window callWindow: null
    property string callSession: ""
    property string callPeer: ""

    Connections {
        target: Messenger.calls ?? null

        function onActiveCallWithPeer(peer, sessionId) {
            root.callSession = sessionId
            root.callPeer = peer.peerId
        }
        function onActiveCallStarted(peer, sessionId) {
            root.callSession = sessionId
            root.callPeer = peer.peerId
        }
        function onTransportReady(webRtc) {
            if (!root.callWindow) {
                const component = Qt.createComponent("qrc:/dwel/vorlane/CallWindow.qml")
                if (component.status !== Component.Ready) {
                    console.error("CallWindow:", component.errorString())
                    return
                }
                root.callWindow = component.createObject(root)
            }
            root.callWindow.registerCall(webRtc, root.callSession, root.callPeer)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#1f2329"

        Column {
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 12

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: "#ffffff"
                font.pixelSize: 22
                text: "Vorlane"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: "#9aa4b1"
                font.pixelSize: 13
                text: qsTr("Your key hash")
            }
            Text {
                objectName: "pkHash"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                textFormat: Text.PlainText
                color: "#ffffff"
                font.family: "monospace"
                font.pixelSize: 15
                text: Messenger.myPkHash(true)
            }
            Text {
                objectName: "connectionState"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                color: Messenger.connectionState === Messenger.Connected ? "#5fd38d" : "#e0b050"
                font.pixelSize: 15
                text: root.stateNames[Messenger.connectionState]
            }
        }
    }
}
