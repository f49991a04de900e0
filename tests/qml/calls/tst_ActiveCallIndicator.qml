import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The active-call bar: its status text by precedence, the two slots with a third window, the
// display-sleep flag, the running time at a fixed clock, and what its controls ask.
TestHost {
    id: host

    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    readonly property string groupUuid: "{6f1c3a52-0000-4000-8000-00000000000a}"

    ActiveCallIndicator {
        id: bar

        width: 800
        height: 48
    }

    Component {
        id: windowComponent

        FakeCallWindow {}
    }

    TestCase {
        name: "ActiveCallIndicator"
        when: windowShown

        property var made: []

        function init() {
            Rig.reset()
            Rig.now = host.noon
            SleepManager.enabled = false
            Calls.storePeople(Records, Fixture, [[1, "Ann Lee"], [2, "Ben"], [3, "Cid"]])
            Records.store("groups", {
                              "groupId": 1,
                              "uuid": host.groupUuid,
                              "name": "Crew"
                          })
            Journal.clear()
        }
        function cleanup() {
            for (const w of [bar.callWindow1, bar.callWindow2])
                if (w)
                    bar.removeCallWindow(w, w.sessionId, false)
            for (const w of made)
                w.destroy()
            made = []
        }
        function makeWindow(props) {
            const w = windowComponent.createObject(host, props)
            made.push(w)
            return w
        }
        function peer(id) {
            return {
                "peerId": id,
                "type": id === host.groupUuid ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser
            }
        }
        function item(name) {
            return findChild(bar, name)
        }

        function test_statusPrecedence_data() {
            const ann = Fixture.keyHash(1)
            return [{
                    "tag": "ended, the call page failed",
                    "window": {
                        "peer": peer(ann),
                        "isIncoming": true
                    },
                    "timer": {
                        "running": true,
                        "declined": true,
                        "failed": true
                    },
                    "text": "Call failed"
                }, {
                    "tag": "ended, had come in",
                    "window": {
                        "peer": peer(ann),
                        "isIncoming": true
                    },
                    "timer": {
                        "running": true,
                        "declined": true,
                        "userBusy": true
                    },
                    "text": "Call ended"
                }, {
                    "tag": "ended, busy",
                    "window": {
                        "peer": peer(ann)
                    },
                    "timer": {
                        "running": true,
                        "userBusy": true
                    },
                    "text": "User is busy"
                }, {
                    "tag": "ended, declined by the peer",
                    "window": {
                        "peer": peer(ann)
                    },
                    "timer": {
                        "running": true
                    },
                    "text": "Call declined"
                }, {
                    "tag": "running",
                    "window": {
                        "peer": peer(ann),
                        "isActive": true,
                        "isConnected": true
                    },
                    "text": "Ann Lee"
                }, {
                    "tag": "running group call of this user",
                    "window": {
                        "peer": peer(host.groupUuid),
                        "isActive": true,
                        "isConnected": true
                    },
                    "text": ""
                }, {
                    "tag": "running group call that came in",
                    "window": {
                        "peer": peer(host.groupUuid),
                        "isActive": true,
                        "isIncoming": true,
                        "isConnected": true
                    },
                    "text": "Crew"
                }, {
                    "tag": "connecting",
                    "window": {
                        "peer": peer(ann),
                        "isActive": true
                    },
                    "text": "Establishing secured connection"
                }, {
                    "tag": "ringing",
                    "window": {
                        "peer": peer(ann),
                        "isIncoming": true
                    },
                    "text": "Calling: Ann Lee",
                    "accept": "Accept"
                }, {
                    "tag": "ringing group",
                    "window": {
                        "peer": peer(host.groupUuid),
                        "isIncoming": true
                    },
                    "text": "Calling: Crew",
                    "accept": "Join"
                }, {
                    "tag": "ringing, unknown peer",
                    "window": {
                        "peer": peer(Fixture.keyHash(8)),
                        "isIncoming": true
                    },
                    "text": "Calling",
                    "accept": "Accept"
                }, {
                    "tag": "ringing, no peer id",
                    "window": {
                        "peer": peer(""),
                        "isIncoming": true
                    },
                    "text": "Calling",
                    "accept": "Accept"
                }, {
                    "tag": "calling out",
                    "window": {
                        "peer": peer(ann)
                    },
                    "text": "Calling..."
                }, {
                    "tag": "calling out to a group",
                    "window": {
                        "peer": peer(host.groupUuid)
                    },
                    "text": "Waiting for members"
                }]
        }
        function test_statusPrecedence(data) {
            const w = makeWindow(data.window)
            for (const key in data.timer ?? {})
                w.destroyTimer[key] = data.timer[key]
            bar.addCallWindow(w, w.sessionId)
            tryCompare(item("statusLabel"), "text", data.text)
            // An ended call keeps the controls it had.
            const ringing = w.isDialing
            compare(item("answerButton").visible, ringing)
            compare(item("acceptLabel").visible, ringing)
            compare(item("microphoneButton").visible, !ringing)
            compare(item("dialingIndicator").visible, !w.isActive && !w.isConnected)
            compare(item("timeLabel").visible, w.isConnected)
            if (data.accept !== undefined)
                compare(item("acceptLabel").text, data.accept)
        }

        function test_twoSlotsAndAThird() {
            const w1 = makeWindow({
                                      "sessionId": "{s1}",
                                      "peer": peer(Fixture.keyHash(1))
                                  })
            const w2 = makeWindow({
                                      "sessionId": "{s2}",
                                      "peer": peer(Fixture.keyHash(2)),
                                      "isIncoming": true
                                  })
            const w3 = makeWindow({
                                      "sessionId": "{s3}",
                                      "peer": peer(Fixture.keyHash(3)),
                                      "isIncoming": true
                                  })
            compare(SleepManager.enabled, false)
            bar.addCallWindow(w1, "{s1}")
            compare(SleepManager.enabled, true)
            compare(bar.callWindow, w1)
            compare(bar.waitingCall, false)
            bar.addCallWindow(w2, "{s2}")
            compare([bar.callWindow1, bar.callWindow2, bar.callWindow], [w2, w1, w2])
            compare(bar.waitingCall, true)
            bar.addCallWindow(w3, "{s3}")
            compare([bar.callWindow1, bar.callWindow2], [w3, w2])
            // The oldest is no longer tracked: its end changes nothing.
            bar.removeCallWindow(w1, "{s1}", false)
            compare([bar.callWindow1, bar.callWindow2], [w3, w2])
            compare(SleepManager.enabled, true)
            // The newest ends: the older stays in its slot and is shown.
            bar.removeCallWindow(w3, "{s3}", false)
            compare([bar.callWindow1, bar.callWindow2, bar.callWindow], [null, w2, w2])
            compare(bar.waitingCall, false)
            compare(SleepManager.enabled, true)
            // A new window fills the first slot and leaves the second.
            bar.addCallWindow(w1, "{s1}")
            compare([bar.callWindow1, bar.callWindow2], [w1, w2])
            bar.removeCallWindow(w2, "{s2}", true)
            bar.removeCallWindow(w1, "{s1}", false)
            compare(bar.callWindow, null)
            compare(SleepManager.enabled, false)
            compare(bar.isActive || bar.isIncoming || bar.isCalling || bar.isDialing, false)
        }

        function test_runningTime() {
            const w = makeWindow({
                                     "peer": peer(Fixture.keyHash(1)),
                                     "startedAt": new Date(host.noon - 65000)
                                 })
            bar.addCallWindow(w, w.sessionId)
            w.isActive = true
            w.isConnected = true
            tryCompare(item("timeLabel"), "text", "00:01:05")
            Rig.now = host.noon + (100 * 3600 - 65) * 1000
            tryCompare(item("timeLabel"), "text", "100:00:00")
        }

        function test_muteFollowsTheWindow() {
            const w = makeWindow({
                                     "peer": peer(Fixture.keyHash(1)),
                                     "isActive": true
                                 })
            bar.addCallWindow(w, w.sessionId)
            const mic = item("microphoneButton")
            verify(String(mic.icon.source).endsWith("icon/28/fill/microphone.svg"))
            mouseClick(mic)
            compare(w.muted, true)
            verify(String(mic.icon.source).endsWith("icon/28/fill/not_microphone.svg"))
            w.muted = false
            compare(mic.checked, false)
            w.muted = true
            compare(mic.checked, true)
        }

        function test_answerAsksForTheMicrophone_data() {
            return [{
                    "tag": "button, granted",
                    "control": "answerButton",
                    "granted": true
                }, {
                    "tag": "label, granted",
                    "control": "acceptLabel",
                    "granted": true
                }, {
                    "tag": "button, denied",
                    "control": "answerButton",
                    "granted": false
                }]
        }
        function test_answerAsksForTheMicrophone(data) {
            const w = makeWindow({
                                     "sessionId": "{ring}",
                                     "peer": peer(Fixture.keyHash(1)),
                                     "isIncoming": true
                                 })
            bar.addCallWindow(w, w.sessionId)
            mouseClick(item(data.control), 5, 5)
            compare(Journal.count("host", "checkMicrophonePermission"), 1)
            compare(Journal.count("calls"), 0)
            const callbacks = Journal.last("host", "checkMicrophonePermission").arguments
            Journal.clear()
            callbacks[data.granted ? 0 : 1]()
            const calls = Journal.entries.filter(e => e.target !== "messenger").map(e => e.target + "." + e.name)
            compare(calls, data.granted ? ["calls.pickActiveCall", "callWindow.stopAllSounds"]
                                        : ["calls.hangActiveCall", "callWindow.destroyWindow",
                                           "host.showMicrophonePermissionWarning"])
        }

        function test_endCallOnlyHangsUp() {
            const w = makeWindow({
                                     "sessionId": "{end}",
                                     "peer": peer(Fixture.keyHash(1)),
                                     "isActive": true
                                 })
            bar.addCallWindow(w, w.sessionId)
            mouseClick(item("endCallButton"))
            compare(Journal.entries.filter(e => e.target === "calls" || e.target === "callWindow")
                    .map(e => e.target + "." + e.name + ":" + e.arguments),
                    ["calls.hangActiveCall:{end}"])
        }

        function test_pressBringsForward_data() {
            return [{
                    "tag": "minimised",
                    "visibility": Window.Minimized,
                    "calls": ["show", "raise", "requestActivate"]
                }, {
                    "tag": "hidden",
                    "visibility": Window.Hidden,
                    "calls": ["show", "raise", "requestActivate"]
                }, {
                    "tag": "behind others",
                    "visibility": Window.Windowed,
                    "calls": ["raise", "requestActivate"]
                }]
        }
        function test_pressBringsForward(data) {
            const w = makeWindow({
                                     "peer": peer(Fixture.keyHash(1)),
                                     "isActive": true,
                                     "visibility": data.visibility
                                 })
            bar.addCallWindow(w, w.sessionId)
            mousePress(item("infoItem"), 10, 10)
            compare(Journal.names("callWindow"), data.calls)
            mouseRelease(item("infoItem"), 10, 10)
        }

        function test_emptyBarDoesNothing() {
            mousePress(bar, 400, 24)
            mouseRelease(bar, 400, 24)
            bar.updateTime()
            compare(Journal.entries.filter(e => e.target !== "messenger").length, 0)
        }
    }
}
