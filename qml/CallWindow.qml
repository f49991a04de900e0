import QtQuick
import QtQuick.Window
import QtWebChannel
import dwel.vorlane
import "calls/CallRules.js" as Rules

// The window of one call, one-to-one or group: the call page in a web view with the incoming,
// in-call and end screens over it, the participants panel beside it, the call's tones and its
// device notices. It follows the call manager for its own session only and tells its creator
// through callEnded when it is over; the creator destroys it.
Window {
    id: root

    property string sessionId: ""
    property Peer peer: null
    property QtObject webRtc: null
    property date startedAt: new Date()
    property alias isActive: local.isActiveCall
    property bool isConnected: false
    property bool isIncoming: false
    readonly property bool isDialing: !root.isActive && root.isIncoming
    readonly property bool isCalling: !root.isActive && !root.isIncoming
    property alias enabledVideo: local.enableVideo
    property alias muted: local.muteMicrophone
    property bool waitingCall: false
    property alias destroyTimer: destroyBusyTimer
    property QtObject comingSoonObject: null
    property var conferenceGroupName: ({})
    readonly property string groupName: group.valid ? group.displayName
                                                    : root.peer && root.conferenceGroupName[root.peer.peerId]
                                                      ? root.conferenceGroupName[root.peer.peerId] : ""
    readonly property string avatarUrl: group.valid ? group.avatar : user.avatar
    readonly property string name: root.groupName !== "" ? root.groupName : user.displayName
    readonly property string initials: Format.initials(root.name)
    readonly property int avatarColor: group.valid ? group.color : user.color
    // A call with a user peer is one-to-one, also while that user is not stored yet.
    readonly property bool oneToOne: root.peer !== null && root.peer.type === PeerData.PeerTypeUser
    readonly property int participantsCount: Rules.participantsCount(root.oneToOne, root.isActive,
                                                                     callParticipantsModel.count)
    readonly property int totalMembersCount: Rules.totalMembersCount(root.oneToOne,
                                                                     groupMembersModelRepeater.count)
    property bool closingBySignal: false
    property var newGroupStructure: null
    property bool haveDisconnected: false
    // What the road tests and the control seam read.
    readonly property QtObject pageLocal: local
    property alias pageLoaded: callArea.pageLoaded
    readonly property string connectionState: local.connectionState
    readonly property string iceState: local.iceState
    readonly property bool ending: destroyBusyTimer.running
    // The length (ms) of the answered call that ended, as its record keeps it, for the end
    // screen; -1 for a call that was never answered.
    property real endedDuration: -1
    readonly property alias participantsPanelVisible: participantsLoader.visible
    // What the screens and the panel read.
    readonly property bool isGroupCall: group.valid
    readonly property int activeTick: updateActiveTime.tick
    readonly property bool webViewShown: callArea.webView.shown
    readonly property alias peerUser: user
    readonly property alias participantsModel: callParticipantsModel
    readonly property alias membersModel: groupModel
    readonly property alias audioInputMenu: audioInputMenu
    readonly property alias videoInputMenu: videoInputMenu
    readonly property alias audioOutputMenu: audioOutputMenu
    readonly property alias desktopMediaPopup: desktopMediaPopup
    readonly property alias audioInputDevicesModel: audioInputDevicesModel
    readonly property alias videoDevicesModel: videoDevicesModel
    readonly property alias audioOutputDevicesModel: audioOutputDevicesModel
    // Interval of the end screen, and of the fallback that shows a window whose page never
    // connects; tests shorten them.
    property int endScreenInterval: 2000
    property int showFallbackInterval: 10000
    property int notificationInterval: 5000
    readonly property alias notifications: popupNotifications
    // The tone the window plays (CallTones): tests without audio switch it off (playsSound).
    property alias soundSource: tones.source
    property alias soundLoops: tones.loops
    property alias soundPlaying: tones.playing
    property alias playsSound: tones.sounds
    property alias hasAudioOutput: tones.hasAudioOutput
    property alias audioDevices: tones.audioDevices
    readonly property var __player: tones.player
    // The call page; tests load a stand-in.
    property url pageUrl: webrtcLocation
    property bool __completed: false

    signal participantAdded(string participantId)
    signal callEnded(var window, string sessionId, bool isBusy)

    function contactsSelected(contacts: var): void {
        if (root.oneToOne) {
            const structure = Messenger.groups.makeNewGroupStructure()
            structure.participants = contacts.concat([selfInfo.pkHash, user.pkHash])
            //% "Group %1"
            structure.name = qsTrId("CallWindow.NewGroupName").arg(
                        Qt.formatDateTime(new Date(), "dd.MM.yyyy hh:mm"))
            root.newGroupStructure = structure
            Messenger.groups.createGroup(structure)
        } else {
            Messenger.groups.addGroupCallMembers(root.peer.peerId, contacts, root.sessionId)
        }
    }

    function showCameraPermissionWarning(): void {
        pushPopup("./PermissionRequestPopup.qml", {
                      "type": PermissionRequestPopup.PermissionType.Camera
                  }, root.contentItem)
    }

    function enableVideoCallback(): void {
        local.enableVideo = true
    }

    function disableVideoCallback(): void {
        root.showCameraPermissionWarning()
        local.enableVideo = false
    }

    function destroyWindow(isBusy: bool): void {
        console.info("CallWindow: destroyWindow", root.sessionId !== "", isBusy)
        root.closingBySignal = true
        root.close()
        root.callEnded(root, root.sessionId, isBusy)
    }

    function registerWebChannel(rtc: QtObject): void {
        if (root.webRtc)
            channel.deregisterObject(root.webRtc)
        root.webRtc = rtc
        channel.registerObject("call", rtc)
        if (callArea.webView.loadProgress === 100)
            callArea.webView.runJavaScript("initializeCallChannel();")
    }

    function showComingSoon(parentItem: Item): void {
        if (root.comingSoonObject)
            root.comingSoonObject.destroy()
        root.comingSoonObject = comingSoonComponent.createObject(parentItem)
    }

    function playCallSound(callSound: int): void {
        console.info("CallWindow: playCallSound", callSound)
        tones.play(callSound)
    }

    function stopAllSounds(): void {
        tones.stop()
    }

    function playIncomingRingtone(): void {
        root.playCallSound(CallTones.CallSound.SoundRingtone)
    }

    function playCallingSound(): void {
        root.playCallSound(CallTones.CallSound.SoundCalling)
    }

    // Rebuilds the device lists from the page's report, then opens the first menu that waited
    // for them (microphones, cameras, outputs).
    function reportDevices(devices: var): void {
        const lists = Rules.deviceLists(devices)
        const models = [[audioInputDevicesModel, lists.audioinput],
                        [videoDevicesModel, lists.videoinput],
                        [audioOutputDevicesModel, lists.audiooutput]]
        for (const [model, rows] of models) {
            model.clear()
            for (const row of rows)
                model.append(row)
        }
        for (const menu of [audioInputMenu, videoInputMenu, audioOutputMenu]) {
            if (menu.openLater) {
                menu.openLater = false
                menu.openAt()
                break
            }
        }
    }

    // A connection mark: the call counts as connected from now.
    function markConnected(): void {
        if (root.ending)
            return
        root.isConnected = true
        root.startedAt = new Date()
        root.playCallSound(CallTones.CallSound.SoundConnected)
    }

    // The call manager reuses its peer objects for later calls: the window keeps its own copy.
    function copyPeer(source: var): var {
        return peerComponent.createObject(root, {
                                              "peerId": source.peerId,
                                              "type": source.type
                                          })
    }

    // The page's reports, through local.
    function pageChannelReady(): void {
        local.initializeLocalStream(local.enableVideo, selfInfo.displayName,
                                    root.peer !== null && root.peer.type === PeerData.PeerTypeGroup)
        selfInfo.send()
        if (!group.valid)
            user.send()
        root.showWindow()
    }

    function streamReported(id: int): void {
        if (id > 1 && root.oneToOne && !root.isConnected)
            root.markConnected()
    }

    function iceReported(): void {
        if (group.valid && root.isIncoming && !root.isConnected)
            root.markConnected()
    }

    function connectionReported(state: string): void {
        if (!root.isActive)
            return
        if (state === "disconnected") {
            root.playCallSound(CallTones.CallSound.SoundReconnecting)
            root.haveDisconnected = true
        } else if (state === "connected" && root.haveDisconnected) {
            root.playCallSound(CallTones.CallSound.SoundConnected)
            root.haveDisconnected = false
        }
    }

    // Without its page a call has no media: a page whose web engine process did not start or
    // ended, or that did not load, ends the call, with the failure on the end screen. The call
    // manager closes the call and its record as for a hang-up.
    function endForFailedPage(reason: string): void {
        // A call already over keeps its end label.
        if (root.closingBySignal || root.ending)
            return
        console.warn("CallWindow: the call page cannot run (" + reason + "), ending the call")
        destroyBusyTimer.failed = true
        destroyBusyTimer.userBusy = false
        destroyBusyTimer.start()
        root.stopAllSounds()
        Messenger.calls.hangActiveCall(root.sessionId)
        root.showWindow()
    }

    function showWindow(): void {
        showFallback.stop()
        if (!root.visible && !root.closingBySignal)
            root.show()
    }

    // A device menu from its button: at once when the tested list has rows, else when the
    // page's device report arrives.
    function openDeviceMenu(menu: var, button: Item, testedList: var): void {
        const corner = button.mapToItem(root.contentItem, 0, -8)
        menu.openPos = Qt.point(corner.x, corner.y)
        if (testedList.count === 0) {
            menu.openLater = true
            local.chooseLocalMediaDevice()
        } else {
            menu.openLater = false
            menu.openAt()
        }
    }

    // The call's conversation in the main window, through its PIN when it has one.
    function openCallChat(): void {
        if (mainWindow.visibility === Window.Hidden || mainWindow.visibility === Window.Minimized)
            mainWindow.show()
        mainWindow.raise()
        mainWindow.requestActivate()
        const info = group.valid ? group : user
        const peerId = root.peer.peerId
        const peerType = root.peer.type
        const open = () => openChat(peerId, peerType)
        if (info.pinPass !== "")
            showPinPopup(info, open)
        else
            open()
    }

    function toggleSplit(): void {
        const screen = {
            "x": Screen.virtualX,
            "width": Screen.width
        }
        const next = Rules.toggledSplit(screen, {
                                            "x": root.x,
                                            "width": root.width,
                                            "maximised": root.visibility === Window.FullScreen
                                                         || root.visibility === Window.Maximized
                                        }, participantsLoader.visible, participantsLoader.width,
                                        participantsLoader.SplitView.preferredWidth, 320)
        root.minimumWidth = 596 + (next.panelVisible ? 320 : 0)
        root.x = next.x
        root.width = next.width
        participantsLoader.visible = next.panelVisible
    }

    objectName: "callWindow"
    width: 800
    height: 600
    minimumHeight: 580
    minimumWidth: 596 + (participantsLoader.visible ? 320 : 0)
    visible: false
    title: root.name
    color: Theme.surfaceLowerColor
    transientParent: null
    flags: root.isDialing ? (Qt.Window | Qt.WindowStaysOnTopHint | Qt.WindowTitleHint
                             | Qt.WindowMinMaxButtonsHint | Qt.WindowCloseButtonHint)
                          : Qt.Window
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    onWidthChanged: participantsLoader.SplitView.maximumWidth = Math.max(root.width * 2 / 3, 320)
    onIsConnectedChanged: {
        if (root.isConnected)
            Messenger.calls.callConnected(root.sessionId)
    }
    onIsActiveChanged: updateActiveTime.start()
    onEnabledVideoChanged: {
        if (root.enabledVideo && root.__completed)
            checkCameraPermission(root.enableVideoCallback, root.disableVideoCallback)
    }
    onWaitingCallChanged: {
        if (root.isIncoming && !root.isActive && !root.ending)
            root.playCallSound(root.waitingCall ? CallTones.CallSound.SoundWaiting
                                                : CallTones.CallSound.SoundRingtone)
    }
    onClosing: function (close) {
        if (destroyBusyTimer.running || root.closingBySignal)
            return
        close.accepted = false
        root.showMinimized()
    }
    Component.onCompleted: {
        console.info("CallWindow: created", root.isIncoming)
        if (root.peer)
            root.peer = root.copyPeer(root.peer)
        if (root.peer && root.peer.type === PeerData.PeerTypeGroup)
            Messenger.groups.getGroupInfo(root.peer.peerId)
        participantsLoader.SplitView.maximumWidth = Math.max(root.width * 2 / 3, 320)
        if (root.webRtc)
            root.registerWebChannel(root.webRtc)
        if (root.enabledVideo)
            checkCameraPermission(root.enableVideoCallback, root.disableVideoCallback)
        syncWatcher.lastStatus = Messenger.sync.status
        startSound.start()
        showFallback.start()
        root.__completed = true
    }

    Shortcut {
        sequence: "Ctrl+D"
        onActivated: local.muteMicrophone = !local.muteMicrophone
    }

    // The own tile is 1, a one-to-one call's peer's 2.
    CallParticipantDetails {
        id: selfInfo
        page: local
        tileId: 1
        pkHash: Messenger.selfPkHash(true)
    }
    CallParticipantDetails {
        id: user
        page: local
        tileId: 2
        pkHash: root.peer && root.peer.type === PeerData.PeerTypeUser ? root.peer.peerId : ""
    }
    GroupInfo {
        id: group
        uuid: root.peer && root.peer.type === PeerData.PeerTypeGroup ? root.peer.peerId : ""
    }
    GroupMemberListModel {
        id: groupModel
        persistor: Messenger.db.groupMembers
        peer: root.peer
    }
    CallParticipantsModel {
        id: callParticipantsModel
        sessionId: root.sessionId
    }
    Repeater {
        id: groupMembersModelRepeater
        model: group.valid ? groupModel : null
        delegate: Item {
            visible: false
        }
    }
    CallParticipantsFeed {
        model: callParticipantsModel
        page: local
    }

    CallPageLocal {
        id: local

        myName: selfInfo.displayName
        isIncoming: root.isIncoming
        onPageReady: root.pageChannelReady()
        onTileAdded: participantId => root.participantAdded(participantId)
        onStreamReported: id => root.streamReported(id)
        onDeviceSwitched: (icon, text) => popupNotifications.add(icon, text)
        onMediaDevicesChanged: root.reportDevices(local.mediaDevices)
        onConnectionStateChanged: root.connectionReported(local.connectionState)
        onIceStateChanged: root.iceReported()
    }
    ListModel {
        id: audioInputDevicesModel
    }
    ListModel {
        id: videoDevicesModel
    }
    ListModel {
        id: audioOutputDevicesModel
    }
    WebChannel {
        id: channel
        registeredObjects: [local]
    }

    Timer {
        id: startSound
        interval: 100
        onTriggered: {
            // A call that ended within the first 100 ms keeps its end tone.
            if (root.ending || root.isActive)
                return
            if (root.isIncoming)
                root.playCallSound(root.waitingCall ? CallTones.CallSound.SoundWaiting
                                                    : CallTones.CallSound.SoundRingtone)
            else
                root.playCallSound(CallTones.CallSound.SoundCalling)
        }
    }
    Timer {
        id: destroyBusyTimer

        property bool userBusy: false
        property bool declined: root.isConnected || root.isIncoming
        // The call page could not run: the end label tells the call failed.
        property bool failed: false

        interval: root.endScreenInterval
        onTriggered: root.destroyWindow(false)
    }
    Timer {
        id: reconnectTimeout
        interval: 40000
        running: local.connectionState === "disconnected" || local.connectionState === "failed"
        onTriggered: {
            console.warn("CallWindow: the connection did not come back, hanging up")
            Messenger.calls.hangActiveCall(root.sessionId)
            destroyBusyTimer.userBusy = false
            destroyBusyTimer.start()
        }
    }
    Timer {
        id: updateActiveTime

        property int tick: 0

        interval: 150
        repeat: true
        onTriggered: updateActiveTime.tick++
    }
    // A page that never connects still shows a ringing call.
    Timer {
        id: showFallback
        interval: root.showFallbackInterval
        onTriggered: {
            console.warn("CallWindow: the call page did not connect, showing the window")
            root.showWindow()
        }
    }

    Connections {
        target: Messenger.groups

        function onGroupCreated(createdGroup, success) {
            if (success && root.newGroupStructure
                    && root.newGroupStructure.operationId === createdGroup.operationId)
                makeCall(createdGroup.uuid, true, true, root.sessionId)
        }
    }
    Connections {
        target: Messenger.calls

        function onConferenceGroupCreated(groupUuid, newGroupName) {
            const names = root.conferenceGroupName
            names[groupUuid] = newGroupName
            root.conferenceGroupName = names
            root.conferenceGroupNameChanged()
        }
        function onActivePeerCallTransfer(newPeer, newSessionId, previousSessionId) {
            if (previousSessionId !== root.sessionId)
                return
            console.info("CallWindow: transfer to a group call")
            callParticipantsModel.clear()
            root.peer = root.copyPeer(newPeer)
            root.sessionId = newSessionId
        }
        function onOutgoingCallSessionUserBusy(busyPeer, busySessionId) {
            if (busySessionId !== root.sessionId)
                return
            console.info("CallWindow: user busy")
            destroyBusyTimer.userBusy = true
            destroyBusyTimer.start()
            root.playCallSound(CallTones.CallSound.SoundBusy)
        }
        function onCallSessionEnded(endedPeer, endedSessionId) {
            if (endedSessionId !== root.sessionId)
                return
            console.info("CallWindow: call ended", root.isActive, root.isIncoming)
            if (root.isActive) {
                // The record is closed before the end is announced.
                const recorded = Messenger.calls.callDuration(root.sessionId)
                root.endedDuration = recorded >= 0 ? recorded
                                                   : Math.max(0, Date.now() - root.startedAt.getTime())
            }
            if (root.isActive)
                root.playCallSound(CallTones.CallSound.SoundEnded)
            else if (!root.isIncoming)
                root.playCallSound(CallTones.CallSound.SoundDeclined)
            else
                root.stopAllSounds()
            destroyBusyTimer.start()
        }
        function onActiveCallStarted(startedPeer, startedSessionId) {
            if (startedSessionId !== root.sessionId)
                return
            console.info("CallWindow: call started")
            root.isActive = true
            if (group.valid && !root.isIncoming)
                root.markConnected()
        }
        function onTransportReady(rtc, readySessionId) {
            if (readySessionId !== root.sessionId)
                return
            root.registerWebChannel(rtc)
        }
    }
    // A secondary device whose link is lost ends its calls.
    Connections {
        id: syncWatcher

        // Set once at creation: a binding could take the new status before the handler runs.
        property int lastStatus: -1

        target: Messenger.sync

        function onStatusChanged() {
            const fell = syncWatcher.lastStatus === SyncManager.Completed
                    && Messenger.sync.status !== SyncManager.Completed
            syncWatcher.lastStatus = Messenger.sync.status
            if (!fell)
                return
            console.warn("Sync removed, closing call")
            Messenger.calls.hangActiveCall(root.sessionId)
            root.destroyWindow(false)
        }
    }

    CallTones {
        id: tones
    }

    SplitView {
        id: splitView

        function toggleSplit(): void {
            root.toggleSplit()
        }

        anchors.fill: parent

        CallArea {
            id: callArea

            SplitView.minimumWidth: 596
            SplitView.fillWidth: true
            callWindow: root
            webChannel: channel
            pageUrl: root.pageUrl
            onPageFailed: reason => root.endForFailedPage(reason)
        }
        Loader {
            id: participantsLoader

            objectName: "participantsLoader"
            SplitView.minimumWidth: 320
            SplitView.preferredWidth: 320
            visible: false
            active: participantsLoader.visible
            sourceComponent: CallParticipantsPanel {
                callWindow: root
                onWidthChanged: participantsLoader.SplitView.preferredWidth = width
            }
        }
    }

    CallDeviceMenu {
        id: audioInputMenu
        objectName: "audioInputMenu"
        rootWindow: root
        devices: audioInputDevicesModel
        currentId: local.lastAudioDeviceId
        onChosen: id => local.selectLocalAudioDevice(id)
    }
    CallDeviceMenu {
        id: videoInputMenu
        objectName: "videoInputMenu"
        rootWindow: root
        devices: videoDevicesModel
        currentId: local.lastVideoDeviceId
        onChosen: id => local.selectLocalVideoDevice(id)
    }
    CallDeviceMenu {
        id: audioOutputMenu
        objectName: "audioOutputMenu"
        rootWindow: root
        devices: audioOutputDevicesModel
        currentId: local.outputDeviceId
        defaultRowMarked: true
        onChosen: id => local.selectLocalOutputDevice(id)
    }
    DesktopMediaPopup {
        id: desktopMediaPopup
        rootWindow: root
        onScreenChosen: local.enableVideo = false
    }

    Component {
        id: peerComponent
        Peer {}
    }
    Component {
        id: comingSoonComponent

        ComingSoonTip {}
    }

    CallNotifications {
        id: popupNotifications
        callWindow: root
        interval: root.notificationInterval
    }
}
