import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The count bubble's text and shape, and the last-seen label's text, colour and refresh on the
// interface clock, with and without a connection.
TestHost {
    id: host

    Column {
        x: 20
        y: 20
        spacing: 10

        NumberBubble {
            id: bubble
        }
        LastSeenLabel {
            id: lastSeen
        }
    }

    TestCase {
        name: "Labels"
        when: windowShown

        readonly property real now: Date.UTC(2024, 2, 15, 12, 0, 0)

        function init() {
            Rig.reset()
            Messenger.net.ready = true
            bubble.maxNumber = 99
            bubble.number = 0
        }

        function test_bubble_data() {
            return [{
                    "tag": "0",
                    "number": 0,
                    "visible": false
                }, {
                    "tag": "1",
                    "number": 1,
                    "text": "1"
                }, {
                    "tag": "98",
                    "number": 98,
                    "text": "98"
                }, {
                    "tag": "99",
                    "number": 99,
                    "text": "99+"
                }, {
                    "tag": "150",
                    "number": 150,
                    "text": "99+"
                }, {
                    "tag": "998 under the cap 999",
                    "number": 998,
                    "max": 999,
                    "text": "998"
                }, {
                    "tag": "999 under the cap 999",
                    "number": 999,
                    "max": 999,
                    "text": "999+"
                }, {
                    "tag": "1000 under the cap 999",
                    "number": 1000,
                    "max": 999,
                    "text": "999+"
                }]
        }

        function test_bubble(data) {
            bubble.maxNumber = data.max ?? 99
            bubble.number = data.number
            compare(bubble.visible, data.visible ?? true)
            if (!bubble.visible)
                return
            compare(bubble.text, data.text)
            compare(bubble.color, Theme.textAlwaysWhiteColor)
            const pill = findChild(bubble, "numberBubblePill")
            compare(pill.color, Theme.surfaceAccentColor)
            compare(pill.height, bubble.height)
            compare(pill.x, 0)
            // One digit is narrower than high: a disc as wide as the label is high.
            compare(pill.width, Math.max(bubble.width, bubble.height))
            if (data.text.length === 1)
                compare(pill.width, bubble.height)
            else
                compare(pill.width, bubble.width)
            verify(pill.radius >= pill.height / 2)
        }

        function test_lastSeen_data() {
            return [{
                    "tag": "59 s ago",
                    "seen": new Date(now - 59000),
                    "online": true,
                    "text": "online"
                }, {
                    "tag": "in the future",
                    "seen": new Date(now + 30000),
                    "online": true,
                    "text": "online"
                }, {
                    "tag": "61 s ago",
                    "seen": new Date(now - 61000),
                    "online": false,
                    "text": "last seen 1 min. ago"
                }, {
                    "tag": "0",
                    "seen": 0,
                    "online": false,
                    "text": "Last seen a long time ago"
                }, {
                    "tag": "invalid",
                    "seen": new Date(NaN),
                    "online": false,
                    "text": "Last seen a long time ago"
                }, {
                    "tag": "unset",
                    "seen": undefined,
                    "online": false,
                    "text": "Last seen a long time ago"
                }]
        }

        function test_lastSeen(data) {
            Rig.now = now
            lastSeen.lastSeen = data.seen
            compare(lastSeen.isOnline, data.online)
            compare(lastSeen.color, data.online ? Theme.textAccentColor : Theme.textSecondaryColor)
            compare(lastSeen.text, data.text)
            compare(lastSeen.font.pixelSize, Theme.regularFootnoteFont.pixelSize)
        }

        // Online turns into the minutes text within a second of the minute passing.
        function test_onlineRunsOut() {
            Rig.now = now
            lastSeen.lastSeen = new Date(now - 59000)
            verify(lastSeen.isOnline)
            Rig.now = now + 2000
            tryCompare(lastSeen, "isOnline", false, 1500)
            compare(lastSeen.text, "last seen 1 min. ago")
            compare(lastSeen.color, Theme.textSecondaryColor)
            // A new moment from the owner shows at once, between ticks.
            lastSeen.lastSeen = new Date(now + 1000)
            verify(lastSeen.isOnline)
            compare(lastSeen.text, "online")
        }

        // Without a connection nobody reads as online: a moment within the minute is "just
        // now", in the secondary colour, older ones as ever; connected again, online shows at
        // once.
        function test_lastSeenWithoutConnection() {
            Rig.now = now
            lastSeen.lastSeen = new Date(now - 10000)
            verify(lastSeen.isOnline)
            Messenger.net.ready = false
            verify(!lastSeen.isOnline)
            compare(lastSeen.text, "last seen just now")
            compare(lastSeen.color, Theme.textSecondaryColor)
            lastSeen.lastSeen = new Date(now - 5 * 60000)
            compare(lastSeen.text, "last seen 5 min. ago")
            lastSeen.lastSeen = new Date(now - 10000)
            Messenger.net.ready = true
            verify(lastSeen.isOnline)
            compare(lastSeen.text, "online")
            compare(lastSeen.color, Theme.textAccentColor)
        }

        // A change of language shows at once, not at the next tick.
        function test_retranslatedAtOnce() {
            Rig.now = now
            lastSeen.lastSeen = new Date(now - 5 * 60000)
            Rig.setLanguage("ru")
            compare(lastSeen.text, "был(а) в сети 5 мин. назад")
            Rig.setLanguage("en")
            compare(lastSeen.text, "last seen 5 min. ago")
        }

        // Offline, the label looks again once a minute: the minutes text moves on at the tick.
        function test_offlineTicksByTheMinute() {
            Rig.now = now
            lastSeen.lastSeen = new Date(now - 5 * 60000)
            compare(lastSeen.text, "last seen 5 min. ago")
            compare(findChild(lastSeen, "lastSeenTimer").interval, 60000)
            Rig.now = now + 60000
            compare(lastSeen.text, "last seen 5 min. ago")
            findChild(lastSeen, "lastSeenTimer").triggered()
            compare(lastSeen.text, "last seen 6 min. ago")
        }
    }
}
