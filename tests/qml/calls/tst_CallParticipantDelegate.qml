import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The participant tile: the microphone mark by haveMic, muted and speaking, the name test on
// the stored lower-cased name, and the geometry of its parts.
TestHost {
    id: host

    Column {
        width: 360

        CallParticipantDelegate {
            id: tile
        }
        CallParticipantDelegate {
            id: nameless
        }
    }

    TestCase {
        name: "CallParticipantDelegate"
        when: windowShown

        function init() {
            Records.clear("contacts")
            Records.clear("users")
            tile.pkHash = ""
            tile.haveMic = true
            tile.muted = true
            tile.speaking = false
            tile.searchText = ""
            tile.showSeparator = true
        }

        function test_microphone_data() {
            return [{
                    "tag": "no mic",
                    "haveMic": false,
                    "muted": true,
                    "speaking": true,
                    "icon": ""
                }, {
                    "tag": "muted",
                    "haveMic": true,
                    "muted": true,
                    "speaking": false,
                    "icon": "not_microphone",
                    "accent": false
                }, {
                    "tag": "muted, speaking",
                    "haveMic": true,
                    "muted": true,
                    "speaking": true,
                    "icon": "not_microphone",
                    "accent": true
                }, {
                    "tag": "open",
                    "haveMic": true,
                    "muted": false,
                    "speaking": false,
                    "icon": "microphone",
                    "accent": false
                }, {
                    "tag": "open, speaking",
                    "haveMic": true,
                    "muted": false,
                    "speaking": true,
                    "icon": "microphone",
                    "accent": true
                }]
        }
        function test_microphone(data) {
            tile.haveMic = data.haveMic
            tile.muted = data.muted
            tile.speaking = data.speaking
            const mic = findChild(tile, "participantMic")
            compare(mic.visible, data.icon !== "")
            if (data.icon === "")
                return
            verify(String(mic.source).endsWith("icon/28/fill/" + data.icon + ".svg"), String(mic.source))
            verify(Qt.colorEqual(mic.color, data.accent ? Theme.textAccentColor : Theme.textPrimaryColor))
        }

        function test_nameTest() {
            Calls.storePeople(Records, Fixture, [[1, "Olga Brandt"]])
            tile.pkHash = Fixture.keyHash(1)
            tryCompare(tile, "name", "olga brandt")
            compare(findChild(tile, "participantName").text, "Olga Brandt")
            const cases = [["", true], ["brandt", true], ["a b", true], ["Brandt", false], ["x", false]]
            for (const c of cases) {
                tile.searchText = c[0]
                compare(tile.visible, c[1], c[0])
            }
            // The stored name follows the record.
            Calls.storePeople(Records, Fixture, [[1, "Nina"]])
            tryCompare(tile, "name", "nina")
            tile.searchText = "nin"
            compare(tile.visible, true)
        }

        function test_namelessHiddenByAnySearch() {
            nameless.pkHash = Fixture.keyHash(9)
            compare(nameless.name, "")
            compare(findChild(nameless, "participantName").text, "Unknown contact")
            nameless.searchText = "unknown"
            compare(nameless.visible, false)
            nameless.searchText = ""
            compare(nameless.visible, true)
        }

        function test_geometry() {
            compare([tile.width, tile.height], [360, 56])
            const avatar = findChild(tile, "participantAvatar")
            compare([avatar.x + tile.leftPadding, avatar.width, avatar.height], [16, 40, 40])
            const label = findChild(tile, "participantName")
            compare(label.x + tile.leftPadding, 68)
            const mic = findChild(tile, "participantMic")
            compare([mic.width, mic.height], [24, 24])
            compare(mic.x + tile.leftPadding + mic.width, 360 - 16)
            const line = findChild(tile, "participantSeparator")
            compare([line.x, line.width, line.y, line.height], [68, 360 - 68, 55, 1])
            tile.showSeparator = false
            compare(line.visible, false)
        }
    }
}
