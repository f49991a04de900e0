import QtQuick
import QtQuick.Window
import QtWebChannel
import QtWebEngine
import dwel.vorlane

// The window of a call: the call page in a web engine view, the transport's bridge on the page's
// web channel as "call" beside the window's own "local". Built for a call's first bridge, shown
// while the call has a slot, gone when both slots are empty again.
Window {
    id: root

    property QtObject callObject: null
    property string sessionId: ""
    property string peerHash: ""
    property bool pageLoaded: false
    property bool connectedReported: false
    readonly property QtObject pageLocal: local
    readonly property string connectionState: local.connectionState
    readonly property string iceState: local.iceState
    readonly property bool inCall: Messenger.calls.activeCall !== ""
                                   || Messenger.calls.waitingCall !== ""

    objectName: "callWindow"
    width: 960
    height: 600
    visible: root.callObject !== null && root.inCall
    //% "Call"
    title: qsTrId("CallWindow.Title")
    color: "#1f2329"
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // Takes the bridge of a new transport: the previous one leaves the channel first.
    function registerCall(webRtc, session, peer) {
        if (root.callObject)
            channel.deregisterObject(root.callObject)
        root.callObject = webRtc
        root.sessionId = session
        root.peerHash = peer
        channel.registerObject("call", webRtc)
        if (root.pageLoaded)
            view.runJavaScript("initializeCallChannel();")
    }

    function sendDetails(id, user) {
        local.participantNameChanged(id, user.displayName)
        local.participantInitialsChanged(id, Utils.initials(user.displayName))
        local.participantColorsChanged(id, AvatarColors.getAvatarColor(user.color))
        local.participantAvatarChanged(id, user.avatar)
    }

    onInCallChanged: {
        if (!root.inCall && root.callObject === null)
            root.destroy()
    }
    onCallObjectChanged: {
        if (!root.inCall && root.callObject === null)
            root.destroy()
    }
    onConnectionStateChanged: {
        if (root.connectionState === "connected" && !root.connectedReported) {
            root.connectedReported = true
            Messenger.calls.callConnected(root.sessionId)
        }
    }

    // A group call hands its bridge over before it names its session.
    Connections {
        target: Messenger.calls

        function onActiveCallWithPeer(peer, sessionId) {
            root.sessionId = sessionId
            root.peerHash = peer.peerId
        }
        function onActiveCallStarted(peer, sessionId) {
            root.sessionId = sessionId
            root.peerHash = peer.peerId
        }
    }

    UserInfo {
        id: me
        pkHash: Messenger.myPkHash(true)
    }
    UserInfo {
        id: peer
        pkHash: root.peerHash
    }

    CallPageLocal {
        id: local
        myName: me.displayName
        isActiveCall: Messenger.calls.activeCall !== ""
        onLocalStreamWanted: {
            root.sendDetails(1, me)
            if (!local.isConference)
                root.sendDetails(2, peer)
        }
    }

    WebChannel {
        id: channel
        registeredObjects: [local]
    }

    WebEngineView {
        id: view

        readonly property var mediaFeatures: [WebEngineView.MediaAudioCapture,
            WebEngineView.MediaVideoCapture, WebEngineView.MediaAudioVideoCapture,
            WebEngineView.DesktopVideoCapture, WebEngineView.DesktopAudioVideoCapture]

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        url: webrtcLocation
        webChannel: channel

        onFeaturePermissionRequested: function (securityOrigin, feature) {
            const granted = view.mediaFeatures.includes(feature)
                && CallPage.mayUseMedia(securityOrigin)
            view.grantFeaturePermission(securityOrigin, feature, granted)
        }
        onJavaScriptConsoleMessage: function (level, message, lineNumber, sourceID) {
            CallPage.consoleMessage(level, message, lineNumber, sourceID)
        }
        onLoadingChanged: function (loadRequest) {
            root.pageLoaded = loadRequest.status === WebEngineView.LoadSucceededStatus
        }
    }

    Row {
        id: controls

        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 56
        spacing: 16

        Repeater {
            model: [{
                    "name": "muteButton",
                    "text": local.muteMicrophone
                            //% "Unmute"
                            ? qsTrId("CallWindow.Unmute")
                            //% "Mute"
                            : qsTrId("CallWindow.Mute"),
                    "act": () => local.muteMicrophone = !local.muteMicrophone
                }, {
                    "name": "videoButton",
                    "text": local.enableVideo
                            //% "Camera off"
                            ? qsTrId("CallWindow.CameraOff")
                            //% "Camera on"
                            : qsTrId("CallWindow.CameraOn"),
                    "act": () => local.enableVideo = !local.enableVideo
                }, {
                    "name": "hangUpButton",
                    //% "Hang up"
                    "text": qsTrId("CallWindow.HangUp"),
                    "act": () => Messenger.calls.hangActiveCall(root.sessionId)
                }]

            delegate: Rectangle {
                objectName: modelData.name
                width: 120
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                radius: 20
                color: modelData.name === "hangUpButton" ? "#d9534f" : "#3a4049"

                Text {
                    anchors.centerIn: parent
                    color: "#ffffff"
                    font.pixelSize: 14
                    text: modelData.text
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: modelData.act()
                }
            }
        }
    }
}
