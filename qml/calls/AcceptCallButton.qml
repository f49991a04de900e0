import QtQuick
import dwel.vorlane

// Answers the ringing call of its window once the microphone may be used; without the
// permission the call is declined and the user told why.
CallButton {
    id: root

    function acceptIncomingCallCallback(): void {
        callAnswer.accept()
    }
    function declineIncomingCallCallback(): void {
        callAnswer.decline()
    }

    objectName: "acceptCallButton"
    backgroundColor: Theme.textSuccessColor
    iconSource: Theme.image("Icon/28/fill/tabbar_phone")
    iconColor: String(Theme.textAlwaysWhiteColor)
    opacity: root.enabled && root.containsMouse && !root.pressed ? 0.8 : 1.0

    onClicked: callAnswer.answer()

    CallAnswer {
        id: callAnswer

        window: root.window
    }
}
