import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The joined participants' details reach the call page under each one's tile id: all of them as
// the participant joins, the name and initials again as the stored name changes, the speaking
// state as it changes; a participant who left reports nothing more.
TestHost {
    id: host

    property var sent: []

    CallPageLocal {
        id: page

        onParticipantNameChanged: (id, name) => host.sent.push(["name", id, name])
        onParticipantInitialsChanged: (id, initials) => host.sent.push(["initials", id, initials])
        onParticipantColorsChanged: (id, colors) => host.sent.push(["colors", id])
        onParticipantAvatarChanged: (id, avatar) => host.sent.push(["avatar", id])
        onParticipantSpeakingChanged: (id, speaking) => host.sent.push(["speaking", id, speaking])
    }
    ListModel {
        id: joined
    }
    CallParticipantsFeed {
        id: feed

        model: joined
        page: page
    }

    TestCase {
        name: "CallParticipantsFeed"
        when: windowShown

        function init() {
            joined.clear()
            Records.clear("contacts")
            Records.clear("users")
            host.sent = []
        }

        function sentFor(tileId) {
            return host.sent.filter(e => e[1] === tileId)
        }

        function join(tileId, n) {
            joined.append({
                              "id": tileId,
                              "pkHash": Fixture.keyHash(n),
                              "speaking": false
                          })
        }

        function test_detailsUnderTheTileId() {
            Calls.storePeople(Records, Fixture, [[1, "Olga Brandt"], [2, "Nina"]])
            join("tile-a", 1)
            join("tile-b", 2)
            for (const [tileId, name, initials] of [["tile-a", "Olga Brandt", "OB"], ["tile-b", "Nina", "N"]]) {
                const mine = sentFor(tileId)
                for (const kind of ["name", "initials", "colors", "avatar"])
                    verify(mine.some(e => e[0] === kind), tileId + " " + kind)
                compare(mine.filter(e => e[0] === "name").pop()[2], name)
                compare(mine.filter(e => e[0] === "initials").pop()[2], initials)
            }

            host.sent = []
            Calls.storePeople(Records, Fixture, [[1, "Vera Ott"]])
            tryVerify(() => sentFor("tile-a").some(e => e[0] === "name" && e[2] === "Vera Ott"))
            verify(sentFor("tile-a").some(e => e[0] === "initials" && e[2] === "VO"))
            compare(sentFor("tile-b").filter(e => e[0] === "name").length, 0)
        }

        function test_speakingAndLeaving() {
            Calls.storePeople(Records, Fixture, [[1, "Olga Brandt"], [2, "Nina"]])
            join("tile-a", 1)
            join("tile-b", 2)
            host.sent = []
            joined.setProperty(1, "speaking", true)
            joined.setProperty(1, "speaking", false)
            compare(host.sent.filter(e => e[0] === "speaking"), [["speaking", "tile-b", true],
                                                                 ["speaking", "tile-b", false]])

            // The one still in the call reports its rename: by then the one who left would have.
            joined.remove(0)
            host.sent = []
            Calls.storePeople(Records, Fixture, [[1, "Vera Ott"], [2, "Ida Sand"]])
            tryVerify(() => sentFor("tile-b").some(e => e[0] === "name" && e[2] === "Ida Sand"))
            compare(sentFor("tile-a"), [])
        }
    }
}
