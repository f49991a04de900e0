import QtQuick
import dwel.vorlane

// Declines the ringing call of its window or ends the running one, and closes the window.
CallButton {
    id: root

    objectName: "declineCallButton"
    iconSource: Theme.image("Icon/40/fill/Decline")
    iconColor: String(Theme.textAlwaysWhiteColor)
    backgroundColor: root.pressed ? Theme.surfaceButtonStatusWarningPressedColor
                                  : root.containsMouse ? Theme.surfaceButtonStatusWarningHoverColor
                                                       : Theme.surfaceInputStatusErrorColor

    onClicked: {
        Messenger.calls.hangActiveCall(root.window.sessionId)
        root.window.destroyWindow(false)
    }
}
