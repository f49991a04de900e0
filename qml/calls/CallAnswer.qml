import QtQuick
import dwel.vorlane

// Answering the ringing call of a call window: with the microphone permission the call is
// picked up and the ringing stops; without it the call is declined, its window closed and the
// user told why.
QtObject {
    id: answer

    property var window: null

    function answer(): void {
        checkMicrophonePermission(answer.accept, answer.decline)
    }
    function accept(): void {
        Messenger.calls.pickActiveCall()
        if (answer.window)
            answer.window.stopAllSounds()
    }
    function decline(): void {
        if (answer.window) {
            Messenger.calls.hangActiveCall(answer.window.sessionId)
            answer.window.destroyWindow(false)
        }
        showMicrophonePermissionWarning()
    }
}
