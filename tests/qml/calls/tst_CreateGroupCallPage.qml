import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The conference step: the participants (the user first), dropping one, the group asked for
// (its participants in order with the user last, its name at a fixed moment), the buttons held
// while a group is being made and with nobody chosen, and only its own group's answer leading to
// the call.
TestHost {
    id: host

    // Tuesday 3 March 2026, 14:05 UTC (the rig's time zone).
    readonly property real moment: Date.UTC(2026, 2, 3, 14, 5, 30)

    Component {
        id: pageComponent

        CreateGroupCallPage {
            width: 600
            height: 700
            pageChain: "new_call"
        }
    }
    Component {
        id: otherStructure

        NewGroupStructure {}
    }

    TestCase {
        name: "CreateGroupCallPage"
        when: windowShown

        property var page: null

        function open(participants) {
            page = createTemporaryObject(pageComponent, host, {
                                             "callParticipants": participants
                                         })
            tryCompare(findChild(page, "participantsList"), "count", participants.length)
        }
        function lastStructure() {
            return Journal.last("groups", "createGroup").arguments[0]
        }

        function init() {
            Rig.reset()
            Rig.now = host.moment
            Messenger.calls.activeCall = ""
            Messenger.calls.waitingCall = ""
            host.shouldEnableVideo = false
            Calls.storePeople(Records, Fixture, [[1, "Ann"], [2, "Ben"], [3, "Cid"]])
        }

        function test_participantsAndCount() {
            open([Fixture.keyHash(2), Fixture.keyHash(1), Fixture.keyHash(3)])
            compare(findChild(page, "pageSubtitle").text, "Participants: 3")
            const own = findChild(page, "ownParticipant")
            compare(own.pkHash, Messenger.myPkHash(true))
            compare(own.removeButton.visible, false)
            compare(findChild(own, "participantSeparator").visible, true)
            const list = findChild(page, "participantsList")
            compare(list.itemAt(0).name, "Ben")
            compare(findChild(list.itemAt(2), "participantSeparator").visible, false)
            compare(findChild(list.itemAt(1), "participantSeparator").visible, true)
            mouseMove(list.itemAt(1), 100, 20)
            tryCompare(list.itemAt(1).removeButton, "opacity", 1)
            mouseClick(list.itemAt(1).removeButton)
            compare(page.callParticipants, [Fixture.keyHash(2), Fixture.keyHash(3)])
            compare(findChild(page, "pageSubtitle").text, "Participants: 2")
        }

        function test_groupAsked_data() {
            return [{
                    "tag": "video",
                    "button": "videoCallButton",
                    "video": true
                }, {
                    "tag": "audio",
                    "button": "audioCallButton",
                    "video": false
                }]
        }
        function test_groupAsked(data) {
            open([Fixture.keyHash(3), Fixture.keyHash(1)])
            host.shouldEnableVideo = !data.video
            mouseClick(findChild(page, data.button))
            compare(host.shouldEnableVideo, data.video)
            const structure = lastStructure()
            compare(structure, page.newGroupStructure)
            compare(structure.name, "Group 03.03.2026 14:05")
            compare(structure.participants, [Fixture.keyHash(3), Fixture.keyHash(1), Messenger.myPkHash(true)])
            compare(page.callParticipants, [Fixture.keyHash(3), Fixture.keyHash(1)])
            compare(Journal.count("host", "makeCall"), 0)
        }

        // The group is named in the interface language.
        function test_groupNamedInTheLanguage() {
            Rig.setLanguage("ru")
            open([Fixture.keyHash(3)])
            mouseClick(findChild(page, "audioCallButton"))
            compare(lastStructure().name, "Группа 03.03.2026 14:05")
        }

        function test_onlyItsOwnGroupCalls() {
            open([Fixture.keyHash(1)])
            mouseClick(findChild(page, "audioCallButton"))
            const mine = lastStructure()
            const other = createTemporaryObject(otherStructure, host)
            other.uuid = "{other}"
            Messenger.groups.groupCreated(other, true)
            mine.uuid = "{mine}"
            Messenger.groups.groupCreated(mine, false)
            compare(Journal.count("host", "makeCall"), 0)
            // A failure frees the buttons for another try.
            verify(findChild(page, "audioCallButton").enabled)
            mouseClick(findChild(page, "audioCallButton"))
            const second = lastStructure()
            verify(second !== mine)
            second.uuid = "{second}"
            Messenger.groups.groupCreated(mine, true)
            compare(Journal.count("host", "makeCall"), 0)
            Messenger.groups.groupCreated(second, true)
            compare(Journal.names("host").filter(n => n === "makeCall" || n === "removeViews"),
                    ["makeCall", "removeViews"])
            compare(Journal.last("host", "makeCall").arguments, ["{second}", true, true, ""])
            compare(Journal.last("host", "removeViews").arguments, ["new_call"])
        }

        function test_buttonsHeldWhilePendingOrEmpty() {
            open([Fixture.keyHash(1)])
            const audio = findChild(page, "audioCallButton")
            const video = findChild(page, "videoCallButton")
            mouseClick(audio)
            compare(Journal.count("groups", "createGroup"), 1)
            compare(audio.enabled, false)
            compare(video.enabled, false)
            mouseClick(audio)
            compare(Journal.count("groups", "createGroup"), 1)
            page.removeParticipant(Fixture.keyHash(1))
            Messenger.groups.groupCreated(lastStructure(), false)
            compare(audio.enabled, false)
            page.startCall()
            compare(Journal.count("groups", "createGroup"), 1)
        }

        function test_nothingWhileACallRuns() {
            open([Fixture.keyHash(1)])
            Messenger.calls.activeCall = Fixture.keyHash(9)
            mouseClick(findChild(page, "videoCallButton"))
            compare(host.shouldEnableVideo, true)
            compare(Journal.count("groups"), 0)
        }
    }
}
