import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The message actions on the fakes: the message menu's entries by kind, direction, status and
// selection; the removal dialog's offer of "Delete for all" and what each choice removes; the
// selection footer's buttons, copy and forward; the system notices' texts with markup-laden
// names; the call cards.
TestHost {
    id: host

    width: 900
    height: 600

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5u-2tleS1o_XNoLWZvci10aGUtcGFnZS10ZXN0cw=="
    readonly property var entries: ["copySelectedItem", "copyItem", "saveItem", "replyItem", "forwardItem",
        "editItem", "selectItem", "deleteItem"]

    ChatMessageMenu {
        id: menu
    }

    DeleteMessageDialog {
        id: dialog
    }

    MessageSelectionFooter {
        id: footer

        width: 900
        y: 500
    }

    // A stand-in for a message item: what the menu reads when it opens.
    QtObject {
        id: clicked

        property var message: ({})
        property string selectedText: ""
        property bool canForward: true
        property bool canReply: true
        property bool canSave: true
    }

    Component {
        id: friendAccepted

        FriendAcceptedMessage {
            width: 600
        }
    }
    Component {
        id: memberChange

        GroupMemberChangeMessage {
            width: 600
        }
    }
    Component {
        id: screenshot

        ScreenshotMessage {
            width: 600
        }
    }
    Component {
        id: callCard

        CallMessage {
            width: 600
        }
    }
    Component {
        id: conferenceCard

        ConferenceCallMessage {
            width: 600
        }
    }

    TestCase {
        name: "MessageActions"
        when: windowShown

        function row(type, incoming, extra) {
            const message = {
                "messageId": "5",
                "messageType": type,
                "incoming": incoming,
                "status": "sent",
                "attachmentId": "77",
                "forwardMessageId": "0",
                "text": "hello",
                "senderPkHash": incoming ? host.ann : host.own
            }
            return Object.assign(message, extra ?? {})
        }

        function openMenu(message, flags, selected) {
            tryCompare(menu.menu, "isOpen", false)
            clicked.message = message
            clicked.selectedText = flags.selectedText ?? ""
            clicked.canForward = flags.canForward ?? true
            clicked.canReply = flags.canReply ?? true
            clicked.canSave = flags.canSave ?? true
            menu.selectedMessages = selected ?? {}
            menu.openMessageMenu(clicked, Qt.point(40, 40))
            tryCompare(menu.menu, "isOpen", true)
        }

        function shown() {
            return host.entries.filter(name => findChild(menu, name).visible)
        }

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 9,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
        }

        function cleanup() {
            menu.close()
            tryCompare(menu.menu, "isOpen", false)
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function test_menuEntries_data() {
            const one = {
                "9": "copy"
            }
            const two = {
                "9": "a",
                "12": "b"
            }
            return [{
                    "tag": "own sent text",
                    "message": row("text", false),
                    "flags": {},
                    "shown": ["copyItem", "replyItem", "forwardItem", "editItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "own text not yet sent: no edit",
                    "message": row("text", false, {
                                       "status": "persisted"
                                   }),
                    "flags": {},
                    "shown": ["copyItem", "replyItem", "forwardItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "incoming text",
                    "message": row("text", true),
                    "flags": {},
                    "shown": ["copyItem", "replyItem", "forwardItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "own forwarded copy",
                    "message": row("text", false, {
                                       "forwardMessageId": "31"
                                   }),
                    "flags": {},
                    "shown": ["copyItem", "replyItem", "forwardItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "image loaded",
                    "message": row("image", true),
                    "flags": {},
                    "shown": ["saveItem", "replyItem", "forwardItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "voice loading",
                    "message": row("voice", false),
                    "flags": {
                        "canSave": false
                    },
                    "shown": ["replyItem", "forwardItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "document failed",
                    "message": row("document", false),
                    "flags": {
                        "canSave": false,
                        "canForward": false
                    },
                    "shown": ["replyItem", "selectItem", "deleteItem"]
                }, {
                    "tag": "call",
                    "message": row("call", false),
                    "flags": {
                        "canForward": false,
                        "canReply": false
                    },
                    "shown": ["selectItem", "deleteItem"]
                }, {
                    "tag": "text with one other selection",
                    "message": row("text", false),
                    "flags": {},
                    "selected": one,
                    "shown": ["copySelectedItem", "replyItem", "forwardItem", "editItem", "selectItem",
                        "deleteItem"]
                }, {
                    "tag": "image with one other selection",
                    "message": row("image", true),
                    "flags": {},
                    "selected": one,
                    "shown": ["copySelectedItem", "saveItem", "replyItem", "forwardItem", "selectItem",
                        "deleteItem"]
                }, {
                    "tag": "two selections",
                    "message": row("text", false),
                    "flags": {},
                    "selected": two,
                    "shown": ["copySelectedItem", "forwardItem", "selectItem"]
                }]
        }

        function test_menuEntries(data) {
            openMenu(data.message, data.flags, data.selected)
            compare(shown(), data.shown)
        }

        function test_menuSignals() {
            const message = row("image", true)
            openMenu(message, {})
            const spy = signalSpy.createObject(host, {
                                                   "target": menu,
                                                   "signalName": "saveFile"
                                               })
            mouseClick(findChild(menu, "saveItem"))
            tryCompare(spy, "count", 1)
            compare(spy.signalArguments[0][0], "77")
            spy.destroy()
        }

        function test_removal_data() {
            return [{
                    "tag": "for all, kept ticked",
                    "forAll": true,
                    "untick": false,
                    "self": 0,
                    "remote": true
                }, {
                    "tag": "for all offered, unticked",
                    "forAll": true,
                    "untick": true,
                    "self": 1,
                    "remote": false
                }, {
                    "tag": "not offered",
                    "forAll": false,
                    "untick": false,
                    "self": 1,
                    "remote": false
                }]
        }

        function test_removal(data) {
            dialog.messageIds = ["12", "9"]
            dialog.canDeleteForAll = data.forAll
            dialog.open()
            tryCompare(dialog, "opened", true)
            const box = findChild(dialog, "checkBoxRemoveForAll")
            compare(box.visible, data.forAll)
            compare(box.checked, data.forAll)
            if (data.untick)
                mouseClick(box)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(Journal.count("messages", "sendMessagesRemovedSelf"), data.self)
            compare(Journal.count("messages", "removeMessages"), 1)
            compare(Journal.last("messages", "removeMessages").arguments[0], ["12", "9"])
            compare(Journal.last("messages", "removeMessages").arguments[1], data.remote)
        }

        function test_removalCancelled() {
            dialog.messageIds = ["4"]
            dialog.canDeleteForAll = true
            dialog.open()
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(Journal.count("messages", "removeMessages"), 0)
        }

        function test_footerButtons_data() {
            return [{
                    "tag": "nothing selected",
                    "records": [],
                    "copy": false,
                    "forward": false,
                    "remove": false
                }, {
                    "tag": "texts",
                    "records": [{
                            "messageId": "12",
                            "messageType": "text"
                        }, {
                            "messageId": "9",
                            "messageType": "text"
                        }],
                    "copy": true,
                    "forward": true,
                    "remove": true
                }, {
                    "tag": "a photo",
                    "records": [{
                            "messageId": "12",
                            "messageType": "image"
                        }],
                    "copy": false,
                    "forward": true,
                    "remove": true
                }, {
                    "tag": "a call",
                    "records": [{
                            "messageId": "12",
                            "messageType": "text"
                        }, {
                            "messageId": "3",
                            "messageType": "call"
                        }],
                    "copy": false,
                    "forward": false,
                    "remove": true
                }]
        }

        function test_footerButtons(data) {
            footer.selectedMessages = data.records.map(r => r.messageId)
            footer.selectedMessagesData = data.records
            footer.canCopy = MessageActionRules.selectionCanCopy(data.records)
            footer.canForward = MessageActionRules.selectionCanForward(data.records)
            compare(footer.copyButton.enabled, data.copy)
            compare(footer.forwardButton.enabled, data.forward)
            compare(footer.deleteButton.enabled, data.remove)
            compare(footer.cancelButton.enabled, true)
        }

        // Ticked 12 then 9: the clipboard gets 9 first; the forward hands the ids to the page as
        // they are (the service orders them).
        function test_footerCopyAndForward() {
            const closes = signalSpy.createObject(host, {
                                                      "target": footer,
                                                      "signalName": "close"
                                                  })
            footer.selectedMessages = ["12", "9"]
            footer.selectedMessagesData = [{
                                               "messageId": "12",
                                               "messageType": "text",
                                               "text": "t12"
                                           }, {
                                               "messageId": "9",
                                               "messageType": "text",
                                               "text": "t9"
                                           }]
            footer.canCopy = true
            footer.canForward = true
            mouseClick(footer.copyButton)
            compare(clipboard.text, "t9\n\nt12")
            compare(Journal.last("host", "showSnackbar").arguments[0], "Copied")
            compare(closes.count, 1)
            const forwards = signalSpy.createObject(host, {
                                                        "target": footer,
                                                        "signalName": "forward"
                                                    })
            mouseClick(footer.forwardButton)
            compare(forwards.count, 1)
            compare(forwards.signalArguments[0][0], ["12", "9"])
            compare(closes.count, 2)
            closes.destroy()
            forwards.destroy()
        }

        // Narrower than its texts need: icons only and the short counter; back when wider than
        // where it turned narrow.
        function test_footerNarrow() {
            footer.selectedMessages = ["1", "2", "3"]
            footer.width = 900
            tryCompare(footer, "wideView", true)
            compare(footer.counter.text, "Messages selected: 3")
            footer.width = 380
            tryCompare(footer, "wideView", false)
            compare(footer.counter.text, "Selected: 3")
            compare(footer.deleteButton.text, "")
            // The buttons' rows lay out in the next frame.
            tryVerify(() => footer.counter.x + footer.counter.width + 16 <= footer.deleteButton.x, 1000,
                      [footer.counter.x, footer.counter.width, footer.deleteButton.x].join())
            footer.width = footer.wideViewWidth + 1
            tryCompare(footer, "wideView", true)
            footer.width = 900
        }

        function storeUser(id, pkHash, name) {
            verify(Records.store("users", {
                                     "userId": id,
                                     "pkHash": pkHash,
                                     "name": name
                                 }), Records.error)
            verify(Records.store("contacts", {
                                     "contactId": id,
                                     "pkHash": pkHash,
                                     "name": name
                                 }), Records.error)
        }

        function plain(item) {
            const label = findChild(item, "systemMessageText")
            return label.text.replace(/<[^>]*>/g, "")
        }

        // Names with markup and placeholders are shown as typed, each once in its place.
        function test_systemTexts() {
            const actor = "QWN0b3ItMmtleS1vZi10aGUtYWN0aW9ucy10ZXN0cz0="
            const target = "VGFyZ2V0LWtleS1vZi10aGUtYWN0aW9ucy10ZXN0cw=="
            storeUser(1, actor, "A&B <i>%@</i>")
            storeUser(2, target, "\"T\" > %1")
            const change = createTemporaryObject(memberChange, host, {
                                                     "message": {
                                                         "messageId": "1",
                                                         "senderPkHash": actor,
                                                         "receiverPkHash": target,
                                                         "text": "invite",
                                                         "incoming": true
                                                     }
                                                 })
            const label = findChild(change, "systemMessageText")
            tryVerify(() => label.text.indexOf("A&amp;B &lt;i&gt;%@&lt;/i&gt;") >= 0, 5000, label.text)
            verify(label.text.indexOf("&quot;T&quot; &gt; %1") >= 0, label.text)
            compare((label.text.match(/<a /g) || []).length, 2)
            verify(label.text.indexOf("href=\"actor\"") < label.text.indexOf("href=\"target\""))
            compare(label.textFormat, Text.RichText)

            const accepted = createTemporaryObject(friendAccepted, host, {
                                                       "message": {
                                                           "messageId": "2",
                                                           "senderPkHash": actor,
                                                           "incoming": true
                                                       }
                                                   })
            const acceptedLabel = findChild(accepted, "systemMessageText")
            verify(acceptedLabel.text.indexOf("href=\"" + actor + "\"") >= 0, acceptedLabel.text)
            verify(acceptedLabel.text.endsWith(" added to contacts"), acceptedLabel.text)

            const own = createTemporaryObject(screenshot, host, {
                                                  "message": {
                                                      "messageId": "3",
                                                      "senderPkHash": host.own,
                                                      "incoming": false
                                                  }
                                              })
            compare(findChild(own, "systemMessageText").text, "I made a screenshot")
            compare(own.multiSelectAvailable, false)
        }

        // A name link opens what the user is: a friend's chat, the own profile, a stored user's
        // page, and nothing for an unknown user.
        function test_linkRouting() {
            const friend = "RnJpZW5kLWtleS1vZi10aGUtYWN0aW9ucy10ZXN0cw=="
            const stored = "U3RvcmVkLWtleS1vZi10aGUtYWN0aW9ucy10ZXN0cw=="
            storeUser(3, friend, "Friend")
            storeUser(4, stored, "Stored")
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 3,
                                     "inviterPkHash": friend,
                                     "receiverPkHash": host.own,
                                     "name": "Friend",
                                     "status": "accepted"
                                 }), Records.error)
            const cases = [[friend, "openChat"], [host.own, "changeView"], [stored, "changeView"],
                           ["VW5rbm93bi1rZXktb2YtdGhlLWFjdGlvbnMtdGVzdA==", ""]]
            for (const [pkHash, call] of cases) {
                Journal.clear()
                const item = createTemporaryObject(memberChange, host, {
                                                       "message": {
                                                           "messageId": "4",
                                                           "senderPkHash": pkHash,
                                                           "receiverPkHash": pkHash,
                                                           "text": "leave",
                                                           "incoming": true
                                                       }
                                                   })
                findChild(item, "systemMessageText").linkActivated("actor")
                compare(Journal.names("host").filter(n => n === "openChat" || n === "changeView"),
                        call === "" ? [] : [call], pkHash)
                if (pkHash === host.own)
                    compare(Journal.last("host", "changeView").arguments[0], "MyProfilePage.qml")
                if (pkHash === stored)
                    compare(Journal.last("host", "changeView").arguments[0], "ContactPage.qml")
                item.destroy()
            }
        }

        function test_callCards_data() {
            return [{
                    "tag": "incoming connected",
                    "incoming": true,
                    "start": 1700000000000,
                    "direction": "Incoming",
                    "result": "1 min 35 sec",
                    "icon": "incoming"
                }, {
                    "tag": "outgoing connected",
                    "incoming": false,
                    "start": 1700000000000,
                    "direction": "Outgoing",
                    "result": "1 min 35 sec",
                    "icon": "outgoing"
                }, {
                    "tag": "incoming missed",
                    "incoming": true,
                    "start": 0,
                    "direction": "Incoming",
                    "result": "Missed",
                    "icon": "missed"
                }, {
                    "tag": "outgoing not answered",
                    "incoming": false,
                    "start": 0,
                    "direction": "Outgoing",
                    "result": "No answer",
                    "icon": "no answer"
                }]
        }

        function test_callCards(data) {
            verify(Records.store("calls", {
                                     "callId": 40,
                                     "contactPkHash": host.ann,
                                     "incoming": data.incoming,
                                     "voiceStartedAt": data.start,
                                     "duration": data.start ? 95000 : 0
                                 }), Records.error)
            const item = createTemporaryObject(callCard, host, {
                                                   "message": {
                                                       "messageId": "40",
                                                       "messageType": "call",
                                                       "incoming": data.incoming,
                                                       "senderPkHash": data.incoming ? host.ann : host.own
                                                   }
                                               })
            tryCompare(item.callInfo, "valid", true)
            compare(findChild(item, "callDirection").text, data.direction)
            compare(findChild(item, "callResult").text, data.result)
            verify(decodeURIComponent(String(findChild(item, "callStatusIcon").source)).indexOf("/" + data.icon + ".svg") >= 0)
            compare(item.canForward, false)
            compare(item.canReply, false)
        }

        // The conference card's time and duration are joined with the language's own comma.
        function test_conferenceDetails_data() {
            return [{
                    "tag": "en",
                    "comma": ", "
                }, {
                    "tag": "ru",
                    "comma": ", "
                }, {
                    "tag": "ar",
                    "comma": "\u060C "
                }]
        }

        function test_conferenceDetails(data) {
            const started = Date.UTC(2024, 2, 5, 14, 5, 0)
            verify(Records.store("calls", {
                                     "callId": 41,
                                     "contactPkHash": "",
                                     "groupUuid": "6f1c2e0a-4444-4a2b-9c3d-000000000009",
                                     "startedAt": started,
                                     "duration": 95000
                                 }), Records.error)
            Rig.setLanguage(data.tag)
            const item = createTemporaryObject(conferenceCard, host, {
                                                   "message": row("conference", false, {
                                                                      "messageId": "41"
                                                                  })
                                               })
            tryCompare(item.callInfo, "valid", true)
            const details = findChild(item, "conferenceDetails").text
            const expected = Format.messageClock(new Date(started)) + data.comma
                           + Format.displayDuration(95000)
            Rig.setLanguage("en")
            compare(details, expected)
        }

        function test_durations() {
            compare(Format.displayDuration(45000), "45 sec")
            compare(Format.displayDuration(60000), "1 min 00 sec")
            compare(Format.displayDuration(95000), "1 min 35 sec")
            compare(Format.displayDuration(3725000), "1 h 02 min 05 sec")
        }

        // Confirming a call-back starts a call only while none is active or waiting.
        function test_callBack() {
            verify(Records.store("calls", {
                                     "callId": 41,
                                     "contactPkHash": host.ann,
                                     "incoming": false,
                                     "voiceStartedAt": 0,
                                     "duration": 0
                                 }), Records.error)
            const item = createTemporaryObject(callCard, host, {
                                                   "message": {
                                                       "messageId": "41",
                                                       "messageType": "call",
                                                       "incoming": false,
                                                       "senderPkHash": host.own
                                                   }
                                               })
            tryCompare(item.callInfo, "valid", true)
            mouseClick(findChild(item, "callBackArea"))
            const request = Journal.last("host", "showConfirmationDialog").arguments
            Messenger.calls.waitingCall = "other"
            request[4]()
            compare(Journal.count("host", "makeCall"), 0)
            Messenger.calls.waitingCall = ""
            request[4]()
            compare(Journal.count("host", "makeCall"), 1)
            compare(Journal.last("host", "makeCall").arguments[0], host.ann)
        }
    }

    Component {
        id: signalSpy

        SignalSpy {}
    }
}
