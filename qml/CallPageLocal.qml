import QtQuick
import QtWebChannel
import dwel.vorlane

// The call window's object on the page's web channel, "local": the user's media wishes, the
// devices the page uses, the connection state it sees and the tiles' details it listens for.
// Its reports reach the window as signals: every property here is published to the page, so
// it holds no object. The page's first channelReady() is answered once (pageReady); a later
// one, after a new call object, changes nothing.
QtObject {
    id: local

    WebChannel.id: "local"

    property bool enableVideo: false
    property bool muteMicrophone: false
    property string myName: ""
    property bool isIncoming: false
    property bool initialized: false
    property bool isActiveCall: false
    property string lastAudioDeviceId: ""
    property string lastVideoDeviceId: ""
    property string outputDeviceId: ""
    property var mediaDevices: []
    property bool darkTheme: Theme.currentTheme === "dark"
    // The page lays its tiles out as the window does.
    property bool rightToLeft: Application.layoutDirection === Qt.RightToLeft
    property string connectionState: ""
    property string iceState: ""

    signal initializeLocalStream(bool haveVideo, string myName, bool isConference)
    signal chooseLocalMediaDevice
    signal selectLocalVideoDevice(string id)
    signal selectLocalAudioDevice(string id)
    signal selectLocalOutputDevice(string id)
    signal chooseDisplayMediaDevices
    signal participantSpeakingChanged(var id, bool speaking)
    signal participantNameChanged(var id, string name)
    signal participantInitialsChanged(var id, string initials)
    signal participantColorsChanged(var id, var colors)
    signal participantAvatarChanged(var id, string avatar)
    signal participantMutedChanged(string participantId, bool muted)
    // For the window.
    signal pageReady
    signal tileAdded(string participantId)
    signal streamReported(int id)
    signal deviceSwitched(string icon, string text)

    function log(msg) {
        CallPage.log(msg)
    }

    function channelReady() {
        if (local.initialized)
            return
        local.initialized = true
        local.pageReady()
    }

    function participantAdded(participantId) {
        CallPage.log("participantAdded " + participantId)
        local.tileAdded(String(participantId))
    }

    function participantStreamUpdated(id) {
        CallPage.log("participantStreamUpdated " + id)
        local.streamReported(Number(id))
    }

    function participantMuted(participantId, muted) {
        CallPage.log("participantMuted " + participantId + " " + muted)
        local.participantMutedChanged(String(participantId), !!muted)
    }

    function resetAudioDevice(name) {
        local.deviceSwitched(Theme.image("Icon/24/line/dictation"),
                                         //% "Your microphone switched to %1"
                                         qsTrId("CallWindow.DeviceNotification.MicrophoneChanged")
                                         .arg(local.deviceName(name)))
    }

    function resetOutputDevice(name) {
        local.deviceSwitched(Theme.image("Icon/24/fill/unmute"),
                                         //% "Your speaker switched to %1"
                                         qsTrId("CallWindow.DeviceNotification.SpeakerChanged")
                                         .arg(local.deviceName(name)))
    }

    function deviceName(name) {
        //% "Default Device"
        return name ? String(name) : qsTrId("CallWindow.DeviceNotification.DefaultDeviceName")
    }

    onEnableVideoChanged: CallPage.log("enableVideo " + local.enableVideo)
    onMuteMicrophoneChanged: CallPage.log("muteMicrophone " + local.muteMicrophone)
    onLastAudioDeviceIdChanged: CallPage.log("lastAudioDeviceId changed")
    onLastVideoDeviceIdChanged: CallPage.log("lastVideoDeviceId changed")
    onOutputDeviceIdChanged: CallPage.log("outputDeviceId changed")
    onConnectionStateChanged: CallPage.log("connectionState " + local.connectionState)
    onIceStateChanged: CallPage.log("iceState " + local.iceState)
}
