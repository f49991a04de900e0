import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The rows of the chat list: the preview by kind of last message (names filled in their order,
// markup shown as typed), the draft prefix, the call line, the status mark, the unread count,
// the badges (online until 60 s after last seen, group call, not a friend), names, the compact
// search row, opening behind a PIN, and the rate-limited group refresh.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    // 2026-03-10 12:00 UTC.
    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    property var row: null

    Component {
        id: fullRow

        ChatItemDelegate {
            width: 360
        }
    }
    Component {
        id: searchRow

        SearchChatItemDelegate {
            width: 360
        }
    }

    TestCase {
        name: "ChatRows"
        when: windowShown

        // A row of kind component over the chat record chat (the model row's fields).
        function makeRow(component, chat, properties) {
            if (host.row)
                host.row.destroy()
            host.row = component.createObject(host, Object.assign({
                                                                      "chat": chat
                                                                  }, properties ?? {}))
            verify(host.row)
            waitForRendering(host.row)
            return host.row
        }

        function child(name) {
            return findChild(host.row, name)
        }

        // Ann's and Ben's chats, a group with both; messages and calls as given.
        function fill(extra) {
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, host.noon, {}, extra.annContact ?? {})
            Fixture.addContactChat(set, 2, "Ben", host.own, host.noon)
            Fixture.addGroupChat(set, 3, "Team", host.own, host.noon)
            Fixture.addFavorites(set, 4, host.own, extra.favorites ?? {})
            set.messages = extra.messages ?? []
            set.calls = extra.calls ?? []
            if (extra.pending)
                set.friend_requests[0].status = "pending"
            compare(Fixture.store(Records, set), "")
        }

        function annChat(fields) {
            const chat = {
                "contactPkHash": Fixture.keyHash("Ann"),
                "groupUuid": "",
                "peerType": PeerData.PeerTypeUser,
                "lmMessageId": "0",
                "lmTime": host.noon,
                "lmIncoming": true,
                "lmStatus": "sent",
                "unreadCount": 0,
                "muted": false,
                "hasDraft": false,
                "draftText": "",
                "hidden": false,
                "isSupport": false
            }
            return Object.assign(chat, fields ?? {})
        }

        function groupChat(fields) {
            return annChat(Object.assign({
                                             "contactPkHash": Fixture.groupUuid(3),
                                             "groupUuid": Fixture.groupUuid(3),
                                             "peerType": PeerData.PeerTypeGroup
                                         }, fields ?? {}))
        }

        function init() {
            Rig.reset()
            Rig.now = host.noon
            GroupRefresh.reset()
            Messenger.activeChat = ""
            Messenger.net.ready = true
        }

        function cleanup() {
            if (host.row)
                host.row.destroy()
            host.row = null
        }

        // kind and text of the last message, whether Ann sent it (else the user did); in a
        // group when group is set, with Ben as the receiver of a membership change.
        function test_preview_data() {
            return [{
                    "tag": "text with markup",
                    "type": "text",
                    "text": "<b>5 < 6</b> & more",
                    "shown": "<b>5 < 6</b> & more"
                }, {
                    "tag": "photo",
                    "type": "image",
                    "text": "",
                    "shown": "<Photo>"
                }, {
                    "tag": "voice",
                    "type": "voice",
                    "text": "",
                    "shown": "<Voice Message>"
                }, {
                    "tag": "kind not known",
                    "type": "hologram",
                    "text": "",
                    "shown": "<>"
                }, {
                    "tag": "screenshot by the partner",
                    "type": "screenshot",
                    "text": "",
                    "shown": "<Ann made a screenshot>"
                }, {
                    "tag": "friend request accepted",
                    "type": "friend_request_accepted",
                    "text": "",
                    "shown": "Ann added to contacts",
                    "accent": true
                }, {
                    "tag": "member added, names in order",
                    "type": "group_member_change",
                    "text": "invite",
                    "group": true,
                    "shown": "Ann added Ben"
                }, {
                    "tag": "ownership given, the receiver named",
                    "type": "group_member_change",
                    "text": "transfer_ownership",
                    "group": true,
                    "shown": "Ben is now a group owner"
                }]
        }

        function test_preview(data) {
            const group = data.group ?? false
            const message = Fixture.message(7, Fixture.keyHash("Ann"), group ? Fixture.keyHash("Ben") : host.own,
                                            data.type, data.text, host.noon, {
                                                "incoming": true,
                                                "groupUuid": group ? Fixture.groupUuid(3) : ""
                                            })
            fill({
                     "messages": [message]
                 })
            makeRow(fullRow, (group ? groupChat : annChat)({
                                                              "lmMessageId": "7"
                                                          }))
            tryCompare(child("messageText"), "text", data.shown)
            compare(child("messageText").textFormat, Text.PlainText)
            compare(child("messageText").color, data.accent ? Theme.textAccentColor : Theme.textSecondaryColor)
            // A membership change takes the sender line's place.
            compare(child("groupChatSender").visible, group && data.type !== "group_member_change")
            compare(child("messageText").maximumLineCount, child("groupChatSender").visible ? 1 : 2)
        }

        function test_draftPrefixAndSenderLine() {
            fill({
                     "messages": [Fixture.message(7, host.own, Fixture.groupUuid(3), "text", "hello", host.noon, {
                                                      "groupUuid": Fixture.groupUuid(3)
                                                  })]
                 })
            makeRow(fullRow, groupChat({
                                           "lmMessageId": "7",
                                           "lmIncoming": false
                                       }))
            tryCompare(child("groupChatSender"), "text", "You")
            verify(child("groupChatSender").visible)
            makeRow(fullRow, groupChat({
                                           "lmMessageId": "7",
                                           "lmIncoming": false,
                                           "hasDraft": true,
                                           "draftText": "<i>x</i> & y"
                                       }))
            verify(!child("groupChatSender").visible)
            const text = child("messageText")
            compare(text.textFormat, Text.StyledText)
            compare(text.text, "<font color=\"" + Theme.textErrorColor + "\">Draft: </font>&lt;i&gt;x&lt;/i&gt; &amp; y")
        }

        function test_pinHidesThePreview() {
            fill({
                     "messages": [Fixture.message(7, Fixture.keyHash("Ann"), host.own, "text", "secret plans",
                                                  host.noon, {
                                                      "incoming": true
                                                  })],
                     "annContact": {
                         "pinPass": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="
                     }
                 })
            makeRow(fullRow, annChat({
                                         "lmMessageId": "7",
                                         "unreadCount": 3
                                     }))
            tryCompare(host.row, "isPinProtected", true)
            compare(child("messageText").text, "")
            compare(child("chatName").text, "Ann")
            verify(child("unreadCount").visible)
            verify(child("chatTime").visible)
        }

        // incoming, voice started, group: what the call line says and how.
        function test_callLine_data() {
            return [{
                    "tag": "received",
                    "incoming": true,
                    "connected": true,
                    "group": false,
                    "text": "Incoming (1 min 05 sec)",
                    "icon": "icon/16/line/incoming.svg",
                    "iconColor": "textAccentColor",
                    "textColor": "textSecondaryColor"
                }, {
                    "tag": "placed",
                    "incoming": false,
                    "connected": true,
                    "group": false,
                    "text": "Outgoing (1 min 05 sec)",
                    "icon": "icon/16/line/outgoing.svg",
                    "iconColor": "textAccentColor",
                    "textColor": "textSecondaryColor"
                }, {
                    "tag": "missed",
                    "incoming": true,
                    "connected": false,
                    "group": false,
                    "text": "Missed",
                    "icon": "icon/16/line/missed.svg",
                    "iconColor": "textErrorColor",
                    "textColor": "textErrorColor"
                }, {
                    "tag": "not answered",
                    "incoming": false,
                    "connected": false,
                    "group": false,
                    "text": "Cancelled",
                    "icon": "icon/16/line/no answer.svg",
                    "iconColor": "textSecondaryColor",
                    "textColor": "textSecondaryColor"
                }, {
                    "tag": "conference",
                    "incoming": true,
                    "connected": true,
                    "group": true,
                    "text": "Conference (1 min 05 sec)",
                    "icon": "icon/16/fill/group_call.svg",
                    "iconColor": "textSecondaryColor",
                    "textColor": "textSecondaryColor"
                }]
        }

        function test_callLine(data) {
            const uuid = data.group ? Fixture.groupUuid(3) : ""
            fill({
                     "messages": [Fixture.message(7, data.incoming ? Fixture.keyHash("Ann") : host.own,
                                                  data.incoming ? host.own : Fixture.keyHash("Ann"),
                                                  data.group ? "conference" : "call", "", host.noon, {
                                                      "incoming": data.incoming,
                                                      "groupUuid": uuid
                                                  })],
                     "calls": [{
                             "callId": 7,
                             "contactPkHash": Fixture.keyHash("Ann"),
                             "groupUuid": uuid,
                             "incoming": data.incoming,
                             "voiceStartedAt": data.connected ? host.noon - 65000 : 0,
                             "duration": data.connected ? 65000 : 0
                         }]
                 })
            makeRow(fullRow, (data.group ? groupChat : annChat)({
                                                                   "lmMessageId": "7",
                                                                   "lmIncoming": data.incoming
                                                               }))
            tryCompare(child("callText"), "text", data.text)
            verify(child("callMessageLayout").visible)
            verify(!child("messageText").visible)
            verify(!child("statusImage").visible)
            verify(String(child("callIcon").source).endsWith(data.icon))
            compare(child("callIcon").color, Theme[data.iconColor])
            compare(child("callText").color, Theme[data.textColor])
            // The conference hides the sender line too.
            verify(!child("groupChatSender").visible)
        }

        function test_statusMark_data() {
            return [{
                    "tag": "sending",
                    "status": "sending",
                    "icon": "sending_chatlist",
                    "color": "textSecondaryColor"
                }, {
                    "tag": "delivered",
                    "status": "delivered",
                    "icon": "delivered_chatlist",
                    "color": "textSecondaryColor"
                }, {
                    "tag": "read",
                    "status": "read",
                    "icon": "viewed_chatlist",
                    "color": "textAccentColor"
                }, {
                    "tag": "failed",
                    "status": "error",
                    "icon": "sending_chatlist",
                    "color": "textErrorColor"
                }]
        }

        function test_statusMark(data) {
            fill({
                     "messages": [Fixture.message(7, host.own, Fixture.keyHash("Ann"), "text", "hi", host.noon, {
                                                      "status": data.status
                                                  })]
                 })
            makeRow(fullRow, annChat({
                                         "lmMessageId": "7",
                                         "lmIncoming": false,
                                         "lmStatus": data.status,
                                         "unreadCount": 5
                                     }))
            const mark = child("statusImage")
            tryVerify(() => String(mark.source).indexOf(data.icon) >= 0)
            verify(mark.visible)
            compare(mark.color, Theme[data.color])
            // The user's own last message: no unread count.
            verify(!child("unreadCount").visible)
        }

        // The mark of a last message the row takes after it was laid out stands at the end of the
        // name line, clear of the name's text, mirrored in Arabic.
        function test_statusMarkClearOfTheName_data() {
            return [{
                    "tag": "en",
                    "language": "en",
                    "name": "Ann"
                }, {
                    "tag": "ar, a Latin name",
                    "language": "ar",
                    "name": "Ann"
                }, {
                    "tag": "ar, an Arabic name",
                    "language": "ar",
                    "name": "سارة الحسيني"
                }]
        }

        function test_statusMarkClearOfTheName(data) {
            Rig.setLanguage(data.language)
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, host.noon)
            set.users[0].name = data.name
            set.contacts[0].name = data.name
            set.messages.push(Fixture.message(7, host.own, Fixture.keyHash("Ann"), "text", "hi", host.noon, {
                                                  "status": "read"
                                              }))
            compare(Fixture.store(Records, set), "")
            makeRow(fullRow, annChat({}))
            const mark = child("statusImage")
            const name = child("chatName")
            tryCompare(name, "text", data.name)
            verify(!mark.visible)
            // The chat's row takes its last message, as when the user sends one.
            host.row.chat = annChat({
                                        "lmMessageId": "7",
                                        "lmIncoming": false,
                                        "lmStatus": "read"
                                    })
            tryVerify(() => mark.visible)
            waitForRendering(host.row)
            const markX = mark.mapToItem(host, 0, 0).x
            const textX = name.mapToItem(host, name.textX, 0).x
            const apart = markX >= textX + name.paintedW || markX + mark.width <= textX
            verify(apart, JSON.stringify([markX, mark.width, textX, name.paintedW]))
            compare(markX > textX, data.language !== "ar")
            Rig.setLanguage("en")
        }

        // The favourites chat before its first message shows no mark.
        function test_noMarkWithoutALastMessage() {
            fill({})
            makeRow(fullRow, annChat({
                                         "contactPkHash": host.own,
                                         "lmMessageId": "0",
                                         "lmIncoming": false
                                     }))
            tryCompare(child("chatName"), "text", "Favorites")
            wait(50)
            verify(!child("statusImage").visible)
        }

        function test_unreadCount_data() {
            return [{
                    "tag": "98",
                    "count": 98,
                    "text": "98"
                }, {
                    "tag": "99",
                    "count": 99,
                    "text": "99+"
                }, {
                    "tag": "1000",
                    "count": 1000,
                    "text": "99+"
                }]
        }

        function test_unreadCount(data) {
            fill({})
            makeRow(fullRow, annChat({
                                         "unreadCount": data.count
                                     }))
            verify(child("unreadCount").visible)
            compare(child("unreadCount").text, data.text)
            verify(!child("statusImage").visible)
            makeRow(searchRow, annChat({
                                           "unreadCount": data.count
                                       }))
            compare(child("unreadCount").text, data.text)
        }

        function test_timeOfTheLastMessage() {
            fill({})
            makeRow(fullRow, annChat({
                                         "lmMessageId": "7",
                                         "lmTime": Date.UTC(2026, 2, 10, 9, 5, 0)
                                     }))
            compare(child("chatTime").text, Qt.formatTime(new Date(Date.UTC(2026, 2, 10, 9, 5, 0)), "hh:mm"))
            makeRow(fullRow, annChat({
                                         "lmMessageId": "7",
                                         "lmTime": Date.UTC(2026, 2, 9, 9, 5, 0)
                                     }))
            compare(child("chatTime").text, "Yesterday")
            makeRow(fullRow, annChat({
                                         "lmMessageId": "0"
                                     }))
            verify(!child("chatTime").visible)
        }

        function test_onlineForSixtySeconds_data() {
            return [{
                    "tag": "chat row",
                    "component": fullRow
                }, {
                    "tag": "search row",
                    "component": searchRow
                }]
        }

        function test_onlineForSixtySeconds(data) {
            fill({
                     "annContact": {
                         "lastSeen": host.noon - 59000
                     }
                 })
            makeRow(data.component, annChat({}))
            tryVerify(() => child("lastSeenBadge").visible)
            Rig.now = host.noon + 1000
            // Within a tick of the row's timer.
            tryVerify(() => !child("lastSeenBadge").visible, 1500)
        }

        // The online dot holds only while connected: it goes with the connection and comes
        // back with it.
        function test_onlineOnlyWhileConnected() {
            fill({
                     "annContact": {
                         "lastSeen": host.noon - 10000
                     }
                 })
            makeRow(fullRow, annChat({}))
            tryVerify(() => child("lastSeenBadge").visible)
            Messenger.net.ready = false
            verify(!child("lastSeenBadge").visible)
            Messenger.net.ready = true
            verify(child("lastSeenBadge").visible)
        }

        function test_badges() {
            fill({
                     "pending": true
                 })
            makeRow(fullRow, annChat({
                                         "muted": true
                                     }))
            tryVerify(() => child("notFriendBadge").visible)
            verify(findChild(child("chatName"), "extraBadge").visible)
            makeRow(fullRow, annChat({
                                         "contactPkHash": Fixture.keyHash("Ben")
                                     }))
            tryVerify(() => host.row.user.valid)
            verify(!child("notFriendBadge").visible)
            verify(!findChild(child("chatName"), "extraBadge").visible)
            // A group call: ringing for the user, then joined.
            Messenger.calls.activeGroupCalls = [Fixture.groupUuid(3)]
            Messenger.calls.waitingCall = Fixture.groupUuid(3)
            makeRow(fullRow, groupChat({}))
            verify(child("groupCallBadge").visible)
            verify(child("groupCallPhone").visible)
            compare(child("groupCallCircle").color, Theme.textSuccessColor)
            Messenger.calls.waitingCall = ""
            Messenger.calls.activeCall = Fixture.groupUuid(3)
            verify(!child("groupCallPhone").visible)
            verify(child("groupCallBars").visible)
            compare(child("groupCallCircle").color, Theme.textAccentColor)
        }

        function test_names() {
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, host.noon)
            set.users[0].name = ""
            set.contacts[0].name = ""
            Fixture.addGroupChat(set, 3, "Support team", host.own, host.noon)
            set.groups[0].isSupport = true
            Fixture.addFavorites(set, 4, host.own)
            compare(Fixture.store(Records, set), "")
            makeRow(fullRow, annChat({}))
            tryCompare(child("chatName"), "text", "Unknown contact")
            makeRow(searchRow, groupChat({}))
            tryCompare(child("chatName"), "text", "Vorlane Support")
            makeRow(searchRow, annChat({
                                           "contactPkHash": host.own
                                       }))
            tryCompare(child("chatName"), "text", "Favorites")
            verify(host.row.isFavorites)
        }

        function test_favoritesAskForTheirOwnPin() {
            fill({
                     "favorites": {
                         "pinPass": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="
                     }
                 })
            makeRow(fullRow, annChat({
                                         "contactPkHash": host.own
                                     }))
            tryCompare(host.row, "isPinProtected", true)
            const opened = []
            host.row.chatOpened.connect(() => opened.push(true))
            mouseClick(host.row)
            const asked = Journal.last("host", "showPinPopup").arguments
            verify(asked[0] instanceof ChatInfo)
            verify(asked[0].isFavorites)
            compare(Journal.count("host", "openChat"), 0)
            compare(opened, [])
            asked[1]()
            compare(Journal.last("host", "openChat").arguments.slice(0, 2), [host.own, PeerData.PeerTypeUser])
            compare(opened, [true])
        }

        function test_rightClickReportsThePoint() {
            fill({})
            makeRow(searchRow, annChat({}))
            let point = null
            host.row.openContextMenu.connect(mouse => point = mouse)
            mouseClick(host.row, 30, 20, Qt.RightButton)
            compare(point, Qt.point(30, 20))
            compare(Journal.count("host", "openChat"), 0)
        }

        function test_groupRefreshOncePerInterval() {
            fill({})
            makeRow(fullRow, groupChat({}))
            tryVerify(() => host.row.group.valid)
            compare(Journal.count("groups", "getGroupInfo"), 1)
            // Rows of the same group come and go as the list scrolls.
            makeRow(searchRow, groupChat({}))
            makeRow(fullRow, groupChat({}))
            compare(Journal.count("groups", "getGroupInfo"), 1)
            GroupRefresh.reset()
            makeRow(fullRow, groupChat({}))
            tryCompare(host.row.group, "valid", true)
            compare(Journal.count("groups", "getGroupInfo"), 2)
            compare(Journal.last("groups", "getGroupInfo").arguments, [Fixture.groupUuid(3)])
        }

        function test_groupRefreshDue_data() {
            // Asked at 1000 with a 60 s interval, then asked again at "now".
            return [
                {"tag": "within the interval", "now": 60999, "due": false},
                {"tag": "at its end", "now": 61000, "due": true},
                {"tag": "the clock went back", "now": 999, "due": true},
                {"tag": "another group", "now": 1000, "due": true, "other": true}
            ]
        }
        function test_groupRefreshDue(data) {
            GroupRefresh.reset()
            verify(GroupRefresh.due("g", 1000, 60000))
            compare(GroupRefresh.due(data.other ? "h" : "g", data.now, 60000), data.due)
        }
    }
}
