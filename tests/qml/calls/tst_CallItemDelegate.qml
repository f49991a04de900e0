import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// One call history row: the kind and outcome table, the unknown-group fallback, the time and
// duration texts at a fixed clock, and what a click asks before a call.
TestHost {
    id: host

    // Tuesday 10 March 2026, 12:00 UTC (the rig's time zone).
    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    readonly property string groupUuid: "{6f1c3a52-0000-4000-8000-00000000000a}"

    Component {
        id: rowComponent

        CallItemDelegate {
            width: 400
            onOpenContextMenu: mouse => Journal.record("row", "openContextMenu", [mouse.x, mouse.y])
        }
    }

    TestCase {
        name: "CallItemDelegate"
        when: windowShown

        function init() {
            Rig.reset()
            Rig.now = host.noon
            Messenger.calls.activeCall = ""
            Messenger.calls.waitingCall = ""
            Calls.storePeople(Records, Fixture, [[1, "Ann Lee"]])
            Records.store("groups", {
                              "groupId": 1,
                              "uuid": host.groupUuid,
                              "name": "Crew"
                          })
        }

        property var row: null

        // A new row for a record, as the list makes one per record.
        function show(fields) {
            row = createTemporaryObject(rowComponent, host, {
                                            "record": Calls.roles(Object.assign({
                                                                                    "startedAt": host.noon - 3600000
                                                                                }, fields))
                                        })
        }
        function text(name) {
            return findChild(row, name).text
        }

        function test_statusTable_data() {
            return [{
                    "tag": "conference",
                    "fields": {
                        "groupUuid": host.groupUuid,
                        "duration": 65000,
                        "incoming": true
                    },
                    "icon": "icon/16/fill/group_call.svg",
                    "iconColor": "textSecondaryColor",
                    "text": "Conference (1 min 05 sec)",
                    "textColor": "textSecondaryColor",
                    "name": "Crew"
                }, {
                    "tag": "incoming, connected",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1),
                        "incoming": true,
                        "voiceStartedAt": 5,
                        "duration": 59999
                    },
                    "icon": "icon/16/line/incoming.svg",
                    "iconColor": "textAccentColor",
                    "text": "Incoming (59 sec)",
                    "textColor": "textSecondaryColor",
                    "name": "Ann Lee"
                }, {
                    "tag": "outgoing, connected",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1),
                        "voiceStartedAt": 5,
                        "duration": 3605000
                    },
                    "icon": "icon/16/line/outgoing.svg",
                    "iconColor": "textAccentColor",
                    "text": "Outgoing (1 h 5 sec)",
                    "textColor": "textSecondaryColor",
                    "name": "Ann Lee"
                }, {
                    "tag": "missed",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1),
                        "incoming": true
                    },
                    "icon": "icon/16/line/missed.svg",
                    "iconColor": "textErrorColor",
                    "text": "Missed",
                    "textColor": "textErrorColor",
                    "name": "Ann Lee"
                }, {
                    "tag": "cancelled",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1)
                    },
                    "icon": "icon/16/line/no answer.svg",
                    "iconColor": "textSecondaryColor",
                    "text": "Cancelled",
                    "textColor": "textSecondaryColor",
                    "name": "Ann Lee"
                }, {
                    "tag": "unknown group, drawn by its outcome",
                    "fields": {
                        "groupUuid": "{6f1c3a52-0000-4000-8000-0000000000ff}",
                        "incoming": true,
                        "duration": 65000
                    },
                    "icon": "icon/16/line/missed.svg",
                    "iconColor": "textErrorColor",
                    "text": "Missed",
                    "textColor": "textErrorColor",
                    "name": "Unknown contact"
                }]
        }
        function test_statusTable(data) {
            show(data.fields)
            tryCompare(findChild(row, "callName"), "text", data.name)
            const icon = findChild(row, "callStatusIcon")
            verify(String(icon.source).endsWith(data.icon), String(icon.source))
            verify(Qt.colorEqual(icon.color, Theme[data.iconColor]), String(icon.color))
            compare(text("callStatusText"), data.text)
            verify(Qt.colorEqual(findChild(row, "callStatusText").color, Theme[data.textColor]))
            compare(findChild(row, "callAvatar").name, data.name)
        }

        function test_durations_data() {
            return [[0, "0 sec"], [5000, "5 sec"], [59999, "59 sec"], [60000, "1 min 00 sec"],
                    [65000, "1 min 05 sec"], [3605000, "1 h 5 sec"], [3725000, "1 h 02 min 05 sec"]]
            .map(c => ({
                           "tag": String(c[0]),
                           "ms": c[0],
                           "text": "Outgoing (" + c[1] + ")"
                       }))
        }
        function test_durations(data) {
            show({
                     "contactPkHash": Fixture.keyHash(1),
                     "voiceStartedAt": 5,
                     "duration": data.ms
                 })
            compare(text("callStatusText"), data.text)
        }

        // Now is 12:00 on Tuesday 10 March 2026.
        function test_timeOrDate_data() {
            return [{
                    "tag": "midnight today",
                    "at": Date.UTC(2026, 2, 10, 0, 0),
                    "text": "00:00"
                }, {
                    "tag": "a minute before midnight",
                    "at": Date.UTC(2026, 2, 9, 23, 59),
                    "text": "Yesterday"
                }, {
                    "tag": "yesterday morning",
                    "at": Date.UTC(2026, 2, 9, 0, 1),
                    "text": "Yesterday"
                }, {
                    "tag": "six days back",
                    "at": Date.UTC(2026, 2, 4, 0, 1),
                    "text": "Wed"
                }, {
                    "tag": "more than six days back",
                    "at": Date.UTC(2026, 2, 3, 23, 59),
                    "text": "03.03.2026"
                }, {
                    "tag": "in the future",
                    "at": Date.UTC(2026, 2, 10, 18, 30),
                    "text": "18:30"
                }]
        }
        function test_timeOrDate(data) {
            show({
                     "contactPkHash": Fixture.keyHash(1),
                     "startedAt": data.at
                 })
            compare(text("callTime"), data.text)
        }

        // The row in the translated interfaces: the outcome and unit words of the language, and
        // times with Latin digits, as the conversation shows them.
        function test_languages_data() {
            const one = (fields) => Object.assign({
                                                      "contactPkHash": Fixture.keyHash(1)
                                                  }, fields)
            return [{
                    "tag": "ar, incoming today",
                    "language": "ar",
                    "fields": one({
                                      "incoming": true,
                                      "voiceStartedAt": 5,
                                      "duration": 65000,
                                      "startedAt": Date.UTC(2026, 2, 10, 9, 5)
                                  }),
                    "status": "واردة (1 د 05 ث)",
                    "time": "09:05"
                }, {
                    "tag": "ar, conference six days back",
                    "language": "ar",
                    "fields": {
                        "groupUuid": host.groupUuid,
                        "duration": 3725000,
                        "startedAt": Date.UTC(2026, 2, 4, 8, 0)
                    },
                    "status": "مؤتمر (1 س 02 د 05 ث)",
                    "time": "الأربعاء"
                }, {
                    "tag": "ar, missed yesterday",
                    "language": "ar",
                    "fields": one({
                                      "incoming": true,
                                      "startedAt": Date.UTC(2026, 2, 9, 20, 0)
                                  }),
                    "status": "فائتة",
                    "time": "أمس"
                }, {
                    "tag": "ar, cancelled long ago",
                    "language": "ar",
                    "fields": one({
                                      "startedAt": Date.UTC(2026, 1, 3, 20, 0)
                                  }),
                    "status": "ملغاة",
                    "time": "03.02.2026"
                }, {
                    "tag": "ru, outgoing today",
                    "language": "ru",
                    "fields": one({
                                      "voiceStartedAt": 5,
                                      "duration": 3605000,
                                      "startedAt": Date.UTC(2026, 2, 10, 11, 59)
                                  }),
                    "status": "Исходящий (1 ч 5 сек)",
                    "time": "11:59"
                }, {
                    "tag": "ru, missed six days back",
                    "language": "ru",
                    "fields": one({
                                      "incoming": true,
                                      "startedAt": Date.UTC(2026, 2, 4, 8, 0)
                                  }),
                    "status": "Пропущенный",
                    "time": "ср"
                }]
        }
        function test_languages(data) {
            Rig.setLanguage(data.language)
            show(data.fields)
            compare(text("callStatusText"), data.status)
            compare(text("callTime"), data.time)
        }

        function test_clickAsksThenCalls_data() {
            return [{
                    "tag": "friend",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1)
                    },
                    "friend": true,
                    "title": "Call Ann Lee?",
                    "call": [Fixture.keyHash(1), true, false, ""]
                }, {
                    "tag": "not a friend",
                    "fields": {
                        "contactPkHash": Fixture.keyHash(1)
                    },
                    "friend": false,
                    "title": "Call Ann Lee?",
                    "call": [Fixture.keyHash(1), false, false, ""]
                }, {
                    "tag": "group",
                    "fields": {
                        "groupUuid": host.groupUuid
                    },
                    "friend": false,
                    "title": "Call Crew?",
                    "call": [host.groupUuid, true, true, ""]
                }]
        }
        function test_clickAsksThenCalls(data) {
            if (data.friend)
                Records.store("friend_requests", Fixture.request(1, Messenger.myPkHash(true), true, "accepted"))
            show(data.fields)
            if (data.friend)
                tryCompare(row.friendInfo, "isFriend", true)
            tryCompare(findChild(row, "callName"), "text", data.title.slice(5, -1))
            mouseClick(row)
            const dialog = Journal.last("host", "showConfirmationDialog").arguments
            compare(dialog.slice(0, 4), [data.title, "Call", "Cancel", false])
            compare(Journal.count("host", "makeCall"), 0)
            dialog[4]()
            compare(Journal.last("host", "makeCall").arguments, data.call)
        }

        function test_busyConfirmationDoesNothing_data() {
            return [{
                    "tag": "active",
                    "property": "activeCall"
                }, {
                    "tag": "waiting",
                    "property": "waitingCall"
                }]
        }
        function test_busyConfirmationDoesNothing(data) {
            show({
                     "contactPkHash": Fixture.keyHash(1)
                 })
            mouseClick(row)
            Messenger.calls[data.property] = Fixture.keyHash(7)
            Journal.last("host", "showConfirmationDialog").arguments[4]()
            compare(Journal.count("host", "makeCall"), 0)
        }

        // A group not known here and no contact: nobody to call, nothing asked.
        function test_unknownGroupWithoutContactDoesNothing() {
            show({
                     "groupUuid": "{6f1c3a52-0000-4000-8000-0000000000ff}"
                 })
            mouseClick(row)
            compare(Journal.count("host"), 0)
        }

        function test_rightClickAsksForMenu() {
            show({
                     "contactPkHash": Fixture.keyHash(1)
                 })
            mouseClick(row, 30, 20, Qt.RightButton)
            compare(Journal.last("row", "openContextMenu").arguments, [30, 20])
            compare(Journal.count("host", "showConfirmationDialog"), 0)
        }

        function test_geometry() {
            show({
                     "contactPkHash": Fixture.keyHash(1)
                 })
            compare(row.height, 72)
            const avatar = findChild(row, "callAvatar")
            const a = avatar.mapToItem(row, 0, 0)
            compare([a.x, a.y, avatar.width, avatar.height], [16, 8, 56, 56])
            const line = findChild(row, "callSeparator")
            compare(line.mapToItem(row, 0, 0).x, 80)
            compare(line.mapToItem(row, 0, 0).y + line.height, 72)
        }
    }
}
