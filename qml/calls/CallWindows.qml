import QtQuick
import dwel.vorlane

// The window's calls: a call is placed once the microphone is allowed, and each call the call
// manager reports as active opens a CallWindow, which the active-call bar above the right pane
// holds until the call ends. The display is kept awake while the bar holds a call window.
// Document paths are read relative to the window's document.
QtObject {
    id: callWindows

    required property QtObject window
    // Holds the active-call bar while a call window exists.
    required property Loader indicatorLoader
    // Whether an outgoing call starts with video.
    property bool videoAtStart: false
    // The window's shared media player, paused when a call starts; null until first used.
    property var mediaPlayer: null
    // The latest check's callbacks answer the permission's result.
    property var microphonePermissionGrantedCallback: undefined
    property var microphonePermissionDeniedCallback: undefined
    property var cameraPermissionGrantedCallback: undefined
    property var cameraPermissionDeniedCallback: undefined
    // The first call window and its session, handed to the bar once the bar has loaded.
    property Window __initialWindow: null
    property string __initialSessionId: ""

    readonly property Connections __calls: Connections {
        function onActiveCallWithPeer(peer, sessionId) {
            if (callWindows.mediaPlayer)
                callWindows.mediaPlayer.pause()
            callWindows.createCallWindow(peer, sessionId, false, callWindows.videoAtStart)
        }
        function onActiveIncomingCall(peer, sessionId) {
            if (callWindows.mediaPlayer)
                callWindows.mediaPlayer.pause()
            callWindows.createCallWindow(peer, sessionId, true, false)
        }

        target: Messenger.calls
    }
    readonly property Connections __permissions: Connections {
        function onMicrophonePermissionGranted() {
            callWindows.__answerPermission(callWindows.microphonePermissionGrantedCallback)
        }
        function onMicrophonePermissionDenied() {
            callWindows.__answerPermission(callWindows.microphonePermissionDeniedCallback)
        }
        function onCameraPermissionGranted() {
            callWindows.__answerPermission(callWindows.cameraPermissionGrantedCallback)
        }
        function onCameraPermissionDenied() {
            callWindows.__answerPermission(callWindows.cameraPermissionDeniedCallback)
        }

        target: App.permissions
    }
    // The bar goes with the last call window; the display sleeps again then.
    readonly property Connections __bar: Connections {
        function onCallWindowChanged() {
            const loader = callWindows.indicatorLoader
            const indicator = loader.item as ActiveCallIndicator
            const tracking = !!indicator && indicator.callWindow !== null
            SleepManager.enabled = tracking
            if (!tracking) {
                callWindows.__initialWindow = null
                loader.sourceComponent = undefined
                loader.source = ""
            }
        }

        target: callWindows.indicatorLoader.item
        ignoreUnknownSignals: true
    }
    readonly property Connections __barLoaded: Connections {
        function onLoaded() {
            const loader = callWindows.indicatorLoader
            const indicator = loader.item as ActiveCallIndicator
            if (indicator && callWindows.__initialWindow)
                indicator.addCallWindow(callWindows.__initialWindow, callWindows.__initialSessionId)
        }

        target: callWindows.indicatorLoader
    }

    function makeCall(hash: string, isFriend = false, group = false, sessionId = ""): void {
        console.info("makeCall", isFriend, group, sessionId !== "")
        let call
        if (group)
            call = () => Messenger.calls.makeGroupCall(hash, sessionId)
        else if (isFriend)
            call = () => Messenger.calls.makeDirectCall(hash)
        else
            call = () => callWindows.showFriendWarningPopup(hash)
        callWindows.checkMicrophonePermission(call, callWindows.showMicrophonePermissionWarning)
    }

    function checkMicrophonePermission(grantedCallback: var, deniedCallback: var): void {
        console.info("checkMicrophonePermission")
        callWindows.microphonePermissionGrantedCallback = grantedCallback
        callWindows.microphonePermissionDeniedCallback = deniedCallback
        App.permissions.checkMicrophonePermission()
    }

    function checkCameraPermission(grantedCallback: var, deniedCallback: var): void {
        callWindows.cameraPermissionGrantedCallback = grantedCallback
        callWindows.cameraPermissionDeniedCallback = deniedCallback
        App.permissions.checkCameraPermission()
    }

    function showMicrophonePermissionWarning(): void {
        pushPopup("./PermissionRequestPopup.qml", {
                      "type": PermissionRequestPopup.PermissionType.Microphone
                  })
    }

    function showFriendWarningPopup(hash: string): void {
        pushPopup("./FriendWarningPopup.qml", {"pkHash": hash})
    }

    function createCallWindow(peer: var, sessionId: string, isIncoming: bool, enableVideo: bool): void {
        console.info("createCallWindow", isIncoming, enableVideo)
        CallPage.prepareWebEngine()
        const component = Qt.createComponent(Qt.resolvedUrl("CallWindow.qml", callWindows.window))
        if (component.status !== Component.Ready) {
            console.warn("CallWindow:", component.errorString())
            return
        }
        const loader = callWindows.indicatorLoader
        const window = component.createObject(callWindows.window, {
                                                  "peer": peer,
                                                  "sessionId": sessionId,
                                                  "isIncoming": isIncoming,
                                                  "enabledVideo": enableVideo
                                              }) as CallWindow
        // An ended window leaves the bar, and the window the bar shows then learns whether
        // another still waits.
        window.callEnded.connect((ended, endedSession, isBusy) => {
                                     const bar = loader.item as ActiveCallIndicator
                                     if (bar) {
                                         bar.removeCallWindow(ended, endedSession, isBusy)
                                         const left = loader.item as ActiveCallIndicator
                                         if (left && left.callWindow)
                                             left.callWindow.waitingCall = left.waitingCall
                                     }
                                     ended.destroy()
                                 })
        const bar = loader.item as ActiveCallIndicator
        if (bar) {
            bar.addCallWindow(window, sessionId)
        } else {
            callWindows.__initialWindow = window
            callWindows.__initialSessionId = sessionId
            loader.source = Qt.resolvedUrl("calls/ActiveCallIndicator.qml", callWindows.window)
        }
        const shown = loader.item as ActiveCallIndicator
        if (shown)
            window.waitingCall = shown.waitingCall
    }

    function __answerPermission(callback: var): void {
        if (callback)
            callback()
    }
}
