# The call list, the call window's controls and the call pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(calls
    CallsPage.qml
    CallButton.qml
    AcceptCallButton.qml
    DeclineCallButton.qml
    SplitButton.qml
    CallParticipantDelegate.qml
    CallAnswer.qml
    CallStatus.qml
    CallItemDelegate.qml
    ActiveCallIndicator.qml
    CallPageHeader.qml
    CreateCallPage.qml
    CreateGroupCallPage.qml
    CallRules.js
    CallingInfo.qml
    CallTimeInfo.qml
    CallEndLabel.qml
    CallIncomingScreen.qml
    CallInCallScreen.qml
    CallParticipantsPanel.qml
    CallDeviceMenu.qml
    DesktopMediaPopup.qml
    CallNotifications.qml
    CallWindows.qml
)
