import QtQuick
import QtTest
import QtWebEngine
import dwel.vorlane
import vorlane.test
import "../../../qml/calls/CallRules.js" as Rules

// The call window on the fake call manager, its web view on a stand-in page that speaks for
// the call page over the real channel: states, end labels, tones, connection marks, device
// lists, and the web view's refusals.
TestHost {
    id: host

    width: 800
    height: 600

    Component {
        id: peerComponent
        Peer {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: windowComponent
        CallWindow {
            pageUrl: "qrc:/callwindow/stub.html"
            endScreenInterval: 600000
            playsSound: false
        }
    }

    TestCase {
        id: test

        name: "CallWindow"
        when: windowShown

        property var window: null
        property bool engineStarted: false

        function init() {
            Rig.reset()
        }

        function cleanup() {
            if (test.window)
                test.window.destroy()
            test.window = null
        }

        function open(isIncoming, peerType, peerId) {
            // The offscreen web engine draws in software.
            if (!test.engineStarted)
                ignoreWarning(/No suitable graphics backend found/)
            test.engineStarted = true
            const peer = peerComponent.createObject(host, {
                                                        "peerId": peerId || "peerHashB",
                                                        "type": peerType === undefined
                                                                ? PeerData.PeerTypeUser : peerType
                                                    })
            test.window = windowComponent.createObject(host, {
                                                           "peer": peer,
                                                           "sessionId": "s1",
                                                           "isIncoming": isIncoming
                                                       })
            tryVerify(() => test.window.visible, 20000, "the page connected and showed the window")
            return test.window
        }

        function page(script) {
            findChild(test.window.contentItem, "webView").runJavaScript(script)
        }

        function pageValue(script) {
            let result = undefined
            let done = false
            findChild(test.window.contentItem, "webView").runJavaScript(script, value => {
                result = value
                done = true
            })
            tryVerify(() => done, 10000)
            return result
        }

        function item(name) {
            return findChild(test.window.contentItem, name)
        }

        function test_channelReadySendsTheStartOnce() {
            const window = open(false)
            const events = pageValue("JSON.stringify(window.events)")
            const list = JSON.parse(events)
            compare(list.filter(e => e[0] === "initializeLocalStream").length, 1)
            // Participant 1 and 2 got their details.
            verify(list.some(e => e[0] === "participantNameChanged" && e[1] === 2))
            verify(list.some(e => e[0] === "participantColorsChanged" && e[1] === 1))
            page("local.channelReady()")
            compare(JSON.parse(pageValue("JSON.stringify(window.events)"))
                    .filter(e => e[0] === "initializeLocalStream").length, 1)
            verify(window.pageLocal.initialized)
        }

        // The page learns the interface's direction, and its changes, over the channel.
        function test_pageFollowsTheDirection() {
            Rig.setLanguage("ar")
            open(false)
            compare(pageValue("local.rightToLeft"), true)
            Rig.setLanguage("en")
            tryVerify(() => pageValue("local.rightToLeft") === false, 5000)
        }

        function test_endings_data() {
            return [{
                    "tag": "busy",
                    "incoming": false,
                    "steps": ["busy"],
                    "label": "User is busy",
                    "error": true,
                    "sound": "busy.mp3"
                }, {
                    "tag": "outgoing ended before active",
                    "incoming": false,
                    "steps": ["ended"],
                    "label": "Call declined",
                    "error": true,
                    "sound": "declined.mp3"
                }, {
                    "tag": "incoming ended before answering",
                    "incoming": true,
                    "steps": ["ended"],
                    "label": "Call ended",
                    "error": false,
                    "sound": ""
                }, {
                    "tag": "connected then ended",
                    "incoming": false,
                    "steps": ["started", "stream2", "ended"],
                    "label": "Call ended",
                    "error": false,
                    "sound": "ended.mp3"
                }, {
                    // The caller hangs up an answered call: the end screen of a call that came in.
                    "tag": "answered, connected, ended by the caller",
                    "incoming": true,
                    "steps": ["started", "stream2", "ended"],
                    "label": "Call ended",
                    "error": false,
                    "sound": "ended.mp3"
                }, {
                    // The page's web engine process ends: the window hangs up itself.
                    "tag": "ringing, page stopped",
                    "incoming": true,
                    "steps": ["pageStopped"],
                    "label": "Call failed",
                    "error": true,
                    "sound": "",
                    "hangsUp": true
                }, {
                    "tag": "connected, page stopped",
                    "incoming": false,
                    "steps": ["started", "stream2", "pageStopped"],
                    "label": "Call failed",
                    "error": true,
                    "sound": "",
                    "hangsUp": true
                }]
        }

        function test_endings(data) {
            const window = open(data.incoming)
            const peer = window.peer
            // The record of an answered call is closed when its end is announced.
            Messenger.calls.recordedDuration = 80400
            for (const step of data.steps) {
                if (step === "busy")
                    Messenger.calls.outgoingCallSessionUserBusy(peer, "s1")
                else if (step === "ended")
                    Messenger.calls.callSessionEnded(peer, "s1")
                else if (step === "started")
                    Messenger.calls.activeCallStarted(peer, "s1")
                else if (step === "pageStopped") {
                    ignoreWarning(/the call page cannot run/)
                    item("webView").renderProcessTerminated(
                                WebEngineView.CrashedTerminationStatus, 139)
                } else if (step === "stream2") {
                    page("stub.stream(2)")
                    tryVerify(() => window.isConnected)
                }
            }
            tryVerify(() => window.ending)
            const label = item("callEndLabel")
            verify(label.visible)
            compare(label.text, data.label)
            compare(Qt.colorEqual(label.color, Theme.textErrorColor), data.error)
            // An incoming call ended before answering, and a failed call, only fall silent.
            if (data.sound === "") {
                verify(!window.soundPlaying)
            } else {
                verify(String(window.soundSource).endsWith(data.sound), String(window.soundSource))
                compare(window.soundLoops, 1)
            }
            // The end screen: the call's direction over the name, no answer, nothing to press.
            verify(item("incomingScreen").visible)
            compare(item("directionLabel").text, data.incoming ? "Incoming call" : "Outgoing call")
            // An answered call that ended tells how long it lasted, as its record does.
            const answeredEnd = data.steps.indexOf("started") >= 0 && data.steps.indexOf("ended") >= 0
            compare(item("callEndDuration").visible, answeredEnd)
            if (answeredEnd)
                compare(item("callEndDuration").text, "1 min 20 sec")
            verify(!item("incomingAcceptButton").visible)
            verify(!item("incomingDeclineButton").enabled)
            verify(!item("inCallScreen").visible)
            verify(!window.webViewShown)
            compare(Journal.count("calls", "hangActiveCall"), data.hangsUp === true ? 1 : 0)
        }

        // A window that would sound its tones makes no player while the system has no output:
        // the tone is still chosen, and nothing holds the window when it changes.
        function test_noPlayerWithoutAnOutput() {
            const window = open(false)
            window.audioDevices = {
                "audioOutputs": []
            }
            verify(!window.hasAudioOutput)
            window.playsSound = true
            window.playIncomingRingtone()
            verify(window.soundPlaying)
            verify(String(window.soundSource).endsWith("ringtone.mp3"))
            compare(window.__player, null)
            window.stopAllSounds()
            verify(!window.soundPlaying)
        }

        function test_otherSessionsAreIgnored() {
            const window = open(false)
            Messenger.calls.outgoingCallSessionUserBusy(window.peer, "other")
            Messenger.calls.callSessionEnded(window.peer, "other")
            Messenger.calls.activeCallStarted(window.peer, "other")
            Messenger.calls.transportReady(host, "other")
            verify(!window.ending)
            verify(!window.isActive)
            compare(window.webRtc, null)
        }

        function test_reconnectingKeepsTheStart() {
            const window = open(false)
            Messenger.calls.activeCallStarted(window.peer, "s1")
            page("stub.stream(1)")
            page("stub.connection('connected')")
            tryCompare(window, "connectionState", "connected")
            verify(!window.isConnected, "the own stream marks nothing")
            page("stub.stream(2)")
            tryVerify(() => window.isConnected)
            compare(Journal.count("calls", "callConnected"), 1)
            verify(String(window.soundSource).endsWith("connected.mp3"))
            const started = window.startedAt.getTime()
            page("stub.connection('disconnected')")
            tryVerify(() => String(window.soundSource).endsWith("reconnecting.mp3"))
            verify(window.haveDisconnected)
            page("stub.connection('connected')")
            tryVerify(() => String(window.soundSource).endsWith("connected.mp3"))
            verify(!window.haveDisconnected)
            page("stub.stream(2)")
            page("stub.connection('checking')")
            tryCompare(window, "connectionState", "checking")
            compare(window.startedAt.getTime(), started)
            compare(Journal.count("calls", "callConnected"), 1)
        }

        function test_devices() {
            const window = open(false)
            page("stub.devices([" +
                 "{deviceId: 'default', kind: 'audioinput', label: 'Default', groupId: 'g'}," +
                 "{deviceId: 'communications', kind: 'audiooutput', label: 'C', groupId: 'g'}," +
                 "{deviceId: 'mic1', kind: 'audioinput', label: 'USB mic', groupId: 'g1'}," +
                 "{deviceId: 'cam1', kind: 'videoinput', label: 'Camera', groupId: 'g2'}," +
                 "{deviceId: 'spk1', kind: 'audiooutput', label: 'Speakers', groupId: 'g3'}," +
                 "{deviceId: '', kind: 'audioinput', label: 'hidden', groupId: ''}," +
                 "{deviceId: 'x', kind: 'other', label: 'other', groupId: ''}])")
            tryCompare(window.audioInputDevicesModel, "count", 1)
            compare(window.audioInputDevicesModel.get(0).deviceId, "mic1")
            compare(window.videoDevicesModel.count, 1)
            compare(window.audioOutputDevicesModel.count, 2)
            compare(window.audioOutputDevicesModel.get(0).deviceId, "")
            compare(window.audioOutputDevicesModel.get(1).label, "Speakers")
        }

        function test_deviceNotice() {
            const window = open(false)
            page("stub.resetAudio('')")
            tryCompare(window.notifications.rows, "count", 1)
            compare(window.notifications.rows.get(0).text,
                    "Your microphone switched to Default Device")
            window.notificationInterval = 10
            page("stub.resetAudio('USB mic')")
            tryCompare(window.notifications.rows, "count", 0)
        }

        function test_navigationIsRefused() {
            const window = open(false)
            const view = item("webView")
            const spy = createTemporaryObject(spyComponent, test, {
                                                  "target": view,
                                                  "signalName": "navigationRequested"
                                              })
            ignoreWarning(/navigation refused/)
            page("location.href = 'qrc:/webrtc.html'")
            tryCompare(spy, "count", 1)
            compare(pageValue("location.href"), "qrc:/callwindow/stub.html")
            compare(String(view.url), "qrc:/callwindow/stub.html")
        }

        function test_desktopCaptureIsRefused() {
            open(false)
            page("stub.desktop()")
            tryVerify(() => String(pageValue("window.desktopResult")).startsWith("refused"), 10000)
        }

        function test_syncLossEndsOnlyALinkedCall_data() {
            return [{
                    "tag": "linked device loses its link",
                    "from": SyncManager.Completed,
                    "ends": true
                }, {
                    "tag": "device that was not linked",
                    "from": SyncManager.Ready,
                    "ends": false
                }]
        }

        function test_syncLossEndsOnlyALinkedCall(data) {
            Messenger.sync.status = data.from
            const window = open(false)
            const spy = createTemporaryObject(spyComponent, test, {
                                                  "target": window,
                                                  "signalName": "callEnded"
                                              })
            if (data.ends)
                ignoreWarning("Sync removed, closing call")
            Messenger.sync.status = SyncManager.Error
            compare(spy.count, data.ends ? 1 : 0)
            compare(Journal.count("calls", "hangActiveCall"), data.ends ? 1 : 0)
        }

        function test_counts_data() {
            return [{
                    "tag": "one-to-one ringing",
                    "oneToOne": true,
                    "active": false,
                    "joined": 0,
                    "members": 0,
                    "count": 1,
                    "total": 2
                }, {
                    "tag": "one-to-one active",
                    "oneToOne": true,
                    "active": true,
                    "joined": 0,
                    "members": 0,
                    "count": 2,
                    "total": 2
                }, {
                    "tag": "group of four, nobody joined",
                    "oneToOne": false,
                    "active": true,
                    "joined": 0,
                    "members": 3,
                    "count": 1,
                    "total": 4
                }, {
                    "tag": "group of four, two joined",
                    "oneToOne": false,
                    "active": true,
                    "joined": 3,
                    "members": 3,
                    "count": 3,
                    "total": 4
                }]
        }

        function test_counts(data) {
            compare(Rules.participantsCount(data.oneToOne, data.active, data.joined), data.count)
            compare(Rules.totalMembersCount(data.oneToOne, data.members), data.total)
        }

        function test_durations_data() {
            return [{
                    "tag": "0",
                    "seconds": 0,
                    "text": "00:00:00"
                }, {
                    "tag": "3661",
                    "seconds": 3661,
                    "text": "01:01:01"
                }, {
                    "tag": "360000",
                    "seconds": 360000,
                    "text": "100:00:00"
                }]
        }

        function test_durations(data) {
            compare(Format.getBeautifullDurationFromSeconds(data.seconds), data.text)
        }

        function test_toggleSplit_data() {
            const screen = {
                "x": 0,
                "width": 1440
            }
            return [{
                    "tag": "fits at x 100",
                    "screen": screen,
                    "win": { "x": 100, "width": 800, "maximised": false },
                    "open": false,
                    "expected": { "x": 100, "width": 1120, "panelVisible": true }
                }, {
                    "tag": "moves left at x 600",
                    "screen": screen,
                    "win": { "x": 600, "width": 800, "maximised": false },
                    "open": false,
                    "expected": { "x": 280, "width": 1120, "panelVisible": true }
                }, {
                    "tag": "wider than the screen",
                    "screen": screen,
                    "win": { "x": 50, "width": 1300, "maximised": false },
                    "open": false,
                    "expected": { "x": 0, "width": 1440, "panelVisible": true }
                }, {
                    "tag": "within 20 px of the screen",
                    "screen": screen,
                    "win": { "x": 0, "width": 1425, "maximised": false },
                    "open": true,
                    "expected": { "x": 0, "width": 1425, "panelVisible": false }
                }, {
                    "tag": "maximised",
                    "screen": screen,
                    "win": { "x": 0, "width": 1000, "maximised": true },
                    "open": false,
                    "expected": { "x": 0, "width": 1000, "panelVisible": true }
                }, {
                    "tag": "second screen",
                    "screen": { "x": 1440, "width": 1440 },
                    "win": { "x": 2040, "width": 800, "maximised": false },
                    "open": false,
                    "expected": { "x": 1720, "width": 1120, "panelVisible": true }
                }, {
                    "tag": "closing narrows by the dragged width",
                    "screen": screen,
                    "win": { "x": 100, "width": 1200, "maximised": false },
                    "open": true,
                    "expected": { "x": 100, "width": 790, "panelVisible": false }
                }]
        }

        function test_toggleSplit(data) {
            compare(Rules.toggledSplit(data.screen, data.win, data.open, 410, 320, 320),
                    data.expected)
        }
    }
}
