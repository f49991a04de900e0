import QtQuick
import dwel.vorlane
import vorlane.test

// Stands in for a call window: the state the call controls read and the calls they make,
// journalled under "callWindow".
QtObject {
    id: window

    property string sessionId: "{session-1}"
    property var peer: ({
                            "peerId": "",
                            "type": PeerData.PeerTypeUser
                        })
    property bool isActive: false
    property bool isIncoming: false
    readonly property bool isDialing: !window.isActive && window.isIncoming
    readonly property bool isCalling: !window.isActive && !window.isIncoming
    property bool isConnected: false
    property date startedAt: new Date(0)
    property bool muted: false
    property bool waitingCall: false
    property QtObject destroyTimer: QtObject {
        property bool running: false
        property bool userBusy: false
        property bool declined: false
        property bool failed: false
    }
    property int visibility: 2

    function stopAllSounds(): void {
        Journal.record("callWindow", "stopAllSounds", [window.sessionId])
    }
    function destroyWindow(isBusy: bool): void {
        Journal.record("callWindow", "destroyWindow", [window.sessionId, isBusy])
    }
    function show(): void {
        Journal.record("callWindow", "show", [window.sessionId])
    }
    function raise(): void {
        Journal.record("callWindow", "raise", [window.sessionId])
    }
    function requestActivate(): void {
        Journal.record("callWindow", "requestActivate", [window.sessionId])
    }
}
