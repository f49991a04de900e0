import QtQuick
import QtWebChannel
import dwel.vorlane

// The call window's object on the page's web channel, "local": the local media state and device
// choice the page reads and writes, and the tiles' details it listens for. The page's first
// channelReady() is answered once with initializeLocalStream and the details (localStreamWanted).
QtObject {
    id: local

    WebChannel.id: "local"

    property bool enableVideo: false
    property bool muteMicrophone: false
    property bool isActiveCall: false
    property bool darkTheme: true
    property string lastAudioDeviceId: ""
    property string lastVideoDeviceId: ""
    property string outputDeviceId: ""
    property var mediaDevices: []
    property string connectionState: ""
    property string iceState: ""

    property string myName: ""
    property bool isConference: false
    property bool answered: false

    signal initializeLocalStream(bool haveVideo, string myName, bool isConference)
    signal chooseLocalMediaDevice
    signal selectLocalVideoDevice(string id)
    signal selectLocalAudioDevice(string id)
    signal selectLocalOutputDevice(string id)
    signal chooseDisplayMediaDevices
    signal participantSpeakingChanged(int id, bool speaking)
    signal participantNameChanged(int id, string name)
    signal participantInitialsChanged(int id, string initials)
    signal participantColorsChanged(int id, var colors)
    signal participantAvatarChanged(int id, string avatar)
    // For the window: send the details of the tiles now.
    signal localStreamWanted

    function log(text) {
        CallPage.log(text)
    }

    function channelReady() {
        if (local.answered)
            return
        local.answered = true
        local.initializeLocalStream(local.enableVideo, local.myName, local.isConference)
        local.localStreamWanted()
    }

    function participantAdded(id) {
        CallPage.log("participantAdded " + id)
    }

    function participantStreamUpdated(id) {
        CallPage.log("participantStreamUpdated " + id)
    }

    // The system's default device changed; the page already switched to it.
    function resetAudioDevice(label) {
        CallPage.log("resetAudioDevice")
    }

    function resetOutputDevice(label) {
        CallPage.log("resetOutputDevice")
    }
}
