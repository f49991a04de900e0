import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The composer and the chat page's send on the fakes: the key table, when a send is allowed,
// the growing field, the double-space full stop on the interface clock, Backspace over whole
// graphemes, emoji appended at the end; the quote bar's modes and lines; new messages, replies,
// edits and forwards (for this chat, for another one, for several receivers) as they reach the
// message manager.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="
    readonly property string bob: "Ym9iLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 600
    height: 500

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    ChatHarness {
        id: page

        anchors.fill: parent
        peer: annPeer
    }

    SignalSpy {
        id: sends

        target: page.footer
        signalName: "send"
    }

    SignalSpy {
        id: attached

        target: page.footer
        signalName: "filesAttached"
    }

    TestCase {
        name: "Composer"
        when: windowShown

        readonly property var field: page.footer.textField

        // A preview popup opened by a test would take the next test's clicks.
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function init() {
            Rig.reset()
            Journal.clear()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            page.editMessageId = ""
            page.replyMessageId = ""
            page.footer.permissionAllowed = true
            page.footer.textRequired = true
            Messenger.forwarding.messagesCount = 0
            Messenger.forwarding.chatHash = ""
            Messenger.forwarding.messageIds = []
            Messenger.forwarding.setReceiverIds([], 1)
            field.clear()
            field.lastSpacePress = 0
            sends.clear()
            // A menu window of the test before may hold the focus.
            host.Window.window.requestActivate()
            field.forceActiveFocus()
            tryVerify(() => field.activeFocus)
        }

        function typeText(text) {
            field.forceActiveFocus()
            for (const c of text)
                keyClick(c)
        }

        function storeAnnMessage(id, text, type) {
            verify(Records.store("messages", {
                                     "messageId": id,
                                     "remoteMessageId": 1000 + id,
                                     "time": 5000 + id,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": Messenger.ownPkHash,
                                     "text": text,
                                     "messageType": type ?? "text",
                                     "status": "sent",
                                     "incoming": true
                                 }), Records.error)
        }

        function sentData() {
            verify(Journal.count("messages", "sendMessage") > 0, "nothing sent")
            return Journal.last("messages", "sendMessage").arguments[0]
        }

        function receiverIds(data) {
            return Array.from(data.receivers, receiver => receiver.peerId)
        }

        function test_keys_data() {
            return [{
                    "tag": "Return sends",
                    "text": "hello",
                    "key": Qt.Key_Return,
                    "modifiers": Qt.NoModifier,
                    "sent": "hello",
                    "after": ""
                }, {
                    "tag": "Return with Alt sends",
                    "text": "hello",
                    "key": Qt.Key_Return,
                    "modifiers": Qt.AltModifier,
                    "sent": "hello",
                    "after": ""
                }, {
                    "tag": "keypad Enter makes a new line",
                    "text": "hello",
                    "key": Qt.Key_Enter,
                    "modifiers": Qt.KeypadModifier,
                    "sent": null,
                    "after": "hello\n"
                }, {
                    "tag": "Shift+Return makes a new line",
                    "text": "hello",
                    "key": Qt.Key_Return,
                    "modifiers": Qt.ShiftModifier,
                    "sent": null,
                    "after": "hello\n"
                }, {
                    "tag": "Control+Return makes a new line at the cursor",
                    "text": "hello",
                    "cursor": 2,
                    "key": Qt.Key_Return,
                    "modifiers": Qt.ControlModifier,
                    "sent": null,
                    "after": "he\nllo"
                }, {
                    "tag": "Return on blank text is consumed",
                    "text": "  ",
                    "key": Qt.Key_Return,
                    "modifiers": Qt.NoModifier,
                    "sent": null,
                    "after": "  "
                }, {
                    "tag": "Escape leaves the text",
                    "text": "hello",
                    "key": Qt.Key_Escape,
                    "modifiers": Qt.NoModifier,
                    "sent": null,
                    "after": "hello"
                }, {
                    "tag": "Escape leaves an open reply",
                    "text": "hello",
                    "reply": "7",
                    "key": Qt.Key_Escape,
                    "modifiers": Qt.NoModifier,
                    "sent": null,
                    "after": "hello"
                }]
        }
        function test_keys(data) {
            if (data.reply) {
                storeAnnMessage(7, "quoted")
                page.replyMessageId = data.reply
                tryCompare(page.quoteItem.quotedMessage, "valid", true)
            }
            typeText(data.text)
            if (data.cursor !== undefined)
                field.cursorPosition = data.cursor
            keyClick(data.key, data.modifiers)
            compare(field.text, data.after)
            compare(page.footer.text, data.after)
            if (data.sent === null) {
                compare(sends.count, 0)
                compare(Journal.count("messages", "sendMessage"), 0)
            } else {
                compare(sends.count, 1)
                compare(sends.signalArguments[0][0], data.sent)
                compare(sends.signalArguments[0][2], false)
                compare(sentData().content.text, data.sent)
            }
            if (data.reply) {
                compare(page.replyMessageId, data.reply)
                tryVerify(() => page.quoteItem.visible)
            }
        }

        function test_canSend_data() {
            return [{
                    "tag": "text",
                    "text": "hi",
                    "canSend": true
                }, {
                    "tag": "blank",
                    "text": "",
                    "canSend": false
                }, {
                    "tag": "spaces and line breaks",
                    "text": " \n \n",
                    "canSend": false
                }, {
                    "tag": "a caption needs no text",
                    "text": "",
                    "textRequired": false,
                    "canSend": true
                }, {
                    "tag": "no permission",
                    "text": "hi",
                    "permission": false,
                    "canSend": false
                }, {
                    "tag": "a forward for this chat",
                    "text": "",
                    "forwardTo": "ann",
                    "canSend": true
                }, {
                    "tag": "a forward for another chat",
                    "text": "",
                    "forwardTo": "bob",
                    "canSend": false
                }, {
                    "tag": "blank edit with a forward for this chat",
                    "text": " ",
                    "forwardTo": "ann",
                    "edit": true,
                    "canSend": false
                }]
        }
        function test_canSend(data) {
            page.footer.textRequired = data.textRequired ?? true
            page.footer.permissionAllowed = data.permission ?? true
            if (data.forwardTo) {
                Messenger.forwarding.chatHash = host[data.forwardTo]
                Messenger.forwarding.messagesCount = 1
            }
            if (data.edit) {
                storeAnnMessage(8, "mine")
                page.editMessageId = "8"
            }
            page.footer.text = data.text
            compare(page.footer.canSend, data.canSend)
            mouseClick(page.footer.sendButton)
            compare(sends.count, data.canSend ? 1 : 0)
            compare(field.text, data.canSend ? "" : data.text)
        }

        function openSendMenu(how) {
            const menu = findChild(page.footer, "sendMenu")
            const button = page.footer.sendButton
            if (how === "right click") {
                mouseClick(button, 14, 14, Qt.RightButton)
            } else {
                mousePress(button, 14, 14)
                wait(500)
                mouseRelease(button, 14, 14)
            }
            return menu
        }

        function test_silentSend_data() {
            return [{
                    "tag": "right click"
                }, {
                    "tag": "held press"
                }]
        }
        function test_silentSend(data) {
            page.footer.text = "quiet"
            const menu = openSendMenu(data.tag)
            tryCompare(menu.menu, "isOpen", true)
            compare(sends.count, 0, "a held press is no click")
            const item = findChild(menu.menu.contentItem, "silentItem")
            mouseClick(item)
            compare(sends.count, 1)
            compare(sends.signalArguments[0][0], "quiet")
            compare(sends.signalArguments[0][2], true)
            compare(sentData().silent, true)
            tryCompare(menu.menu, "isOpen", false)
        }

        function test_sendMenuNeedsCanSend() {
            page.footer.text = "   "
            const menu = openSendMenu("right click")
            wait(50)
            verify(!menu.menu.isOpen)
        }

        function test_pasteKey_data() {
            return [{
                    "tag": "files",
                    "urls": [String(Qt.resolvedUrl("tst_Composer.qml"))],
                    "text": "",
                    "after": "",
                    "files": [String(Qt.resolvedUrl("tst_Composer.qml"))]
                }, {
                    "tag": "text",
                    "urls": [],
                    "text": "pasted",
                    "after": "pasted",
                    "files": null
                }]
        }
        function test_pasteKey(data) {
            // A text on the clipboard replaces its files, so the text goes first.
            clipboard.text = data.text
            if (data.urls.length > 0)
                clipboard.urls = data.urls
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(field.text, data.after)
            if (data.files === null) {
                compare(Journal.count("host", "pushPopup"), 0)
            } else {
                const push = Journal.last("host", "pushPopup").arguments
                compare(push[0], "AttachmentPreviewPopup.qml")
                compare(Array.from(push[1].paths), data.files)
                compare(push[1].isMedia, true)
            }
            clipboard.text = ""
        }

        function test_draftFollowsTheText() {
            const draft = page.draftSaver.draft
            page.footer.text = "abc"
            compare(draft.text, "abc")
            page.footer.text = "  \n "
            compare(draft.text, "abc", "blank text keeps the draft")
            page.footer.text = ""
            compare(draft.text, "")
            page.footer.text = "before the edit"
            storeAnnMessage(15, "mine")
            page.sender.startEdit("15", "mine")
            compare(draft.edit, "15")
            page.footer.text = "mine, changed"
            compare(draft.editedText, "mine, changed")
            compare(draft.text, "before the edit")
            page.quoteItem.close()
            compare(page.footer.text, "before the edit")
            compare(field.cursorPosition, "before the edit".length)
            compare(draft.editedText, "")
            compare(draft.edit, "")
        }

        function test_sentTextIsTrimmed() {
            page.footer.text = " \n a  b\n\n c \n"
            keyClick(Qt.Key_Return)
            compare(sends.signalArguments[0][0], "a  b\n\n c")
            compare(field.text, "")
        }

        function test_fieldGrowsToItsCap() {
            const box = findChild(page.footer, "textBox")
            for (let lines = 1; lines <= 12; ++lines) {
                page.footer.text = Array(lines).fill("line").join("\n")
                compare(field.lineCount, lines)
                const fieldHeight = 18 * lines + field.font.pixelSize
                compare(field.height, fieldHeight, "lines " + lines)
                tryCompare(box, "height", Math.max(36, Math.min(fieldHeight, 200)),
                           1000, "lines " + lines)
            }
            compare(page.footer.implicitHeight, 200)
            // The cursor at the end of the last line stays in view.
            const flickable = findChild(page.footer, "textFlickable")
            field.cursorPosition = field.length
            verify(flickable.contentY > 0)
        }

        function test_doubleSpace_data() {
            return [{
                    "tag": "150 ms apart",
                    "text": "word",
                    "gaps": [150],
                    "after": "word. "
                }, {
                    "tag": "250 ms apart",
                    "text": "word",
                    "gaps": [250],
                    "after": "word  "
                }, {
                    "tag": "a third quick space starts a new pair",
                    "text": "word",
                    "gaps": [150, 100],
                    "after": "word.  "
                }, {
                    "tag": "four quick spaces",
                    "text": "word",
                    "gaps": [100, 100, 100],
                    "after": "word. . "
                }, {
                    "tag": "a blank field",
                    "text": "",
                    "gaps": [100],
                    "after": "  "
                }]
        }
        function test_doubleSpace(data) {
            typeText(data.text)
            let now = 1700000000000
            Rig.now = now
            keyClick(" ")
            for (const gap of data.gaps) {
                now += gap
                Rig.now = now
                keyClick(" ")
            }
            compare(field.text, data.after)
            compare(field.cursorPosition, data.after.length)
        }

        // A quick typist's keys 30 ms apart: a space after a one-letter word lies within the
        // window of the space before it, yet only two spaces in a row make a full stop.
        function test_typedAtThirtyMs_data() {
            return [{
                    "tag": "one-letter words",
                    "typed": "Meet at 5 or 6 a b c",
                    "after": "Meet at 5 or 6 a b c"
                }, {
                    "tag": "a sentence",
                    "typed": "Hello from B and a link",
                    "after": "Hello from B and a link"
                }, {
                    "tag": "two spaces after a word",
                    "typed": "Done  next",
                    "after": "Done. next"
                }, {
                    "tag": "Shift between the spaces",
                    "typed": "Done \u21e7 next",
                    "after": "Done. next"
                }]
        }
        function test_typedAtThirtyMs(data) {
            field.forceActiveFocus()
            let now = 1700000000000
            for (const c of data.typed) {
                now += 30
                Rig.now = now
                if (c === "\u21e7")
                    keyClick(Qt.Key_Shift)
                else
                    keyClick(c)
            }
            compare(field.text, data.after)
            compare(field.cursorPosition, data.after.length)
        }

        function test_backspaceRemovesOneGrapheme_data() {
            return [{
                    "tag": "family",
                    "before": "a\u{1F468}\u200D\u{1F469}\u200D\u{1F467}"
                }, {
                    "tag": "flag",
                    "before": "a\u{1F1E9}\u{1F1EA}"
                }, {
                    "tag": "keycap",
                    "before": "a1\uFE0F\u20E3"
                }, {
                    "tag": "skin tone",
                    "before": "a\u{1F44D}\u{1F3FD}"
                }, {
                    "tag": "letter",
                    "before": "ab"
                }]
        }
        function test_backspaceRemovesOneGrapheme(data) {
            page.footer.text = data.before
            field.cursorPosition = field.length
            keyClick(Qt.Key_Backspace)
            compare(page.footer.text, "a")
            keyClick(Qt.Key_Backspace)
            compare(page.footer.text, "")
            keyClick(Qt.Key_Backspace)
            compare(page.footer.text, "")
        }

        function test_sourceTextKeepsTheCursor() {
            page.footer.text = "hello world"
            field.cursorPosition = 5
            page.footer.text = "hi"
            compare(field.cursorPosition, 2)
            field.cursorPosition = 1
            page.footer.text = "hello again"
            compare(field.cursorPosition, 1)
        }

        function test_emojiLandsAtTheEnd() {
            page.footer.text = "hello world"
            field.cursorPosition = 3
            field.addEmoji("\u{1F44D}")
            compare(page.footer.text, "hello world\u{1F44D}")
            compare(field.cursorPosition, field.length)
        }

        function test_newMessage() {
            typeText("hello")
            keyClick(Qt.Key_Return)
            const data = sentData()
            compare(data.content.text, "hello")
            compare(data.content.replyMessageId, "0")
            compare(data.content.forwardMessageObjects.length, 0)
            compare(data.content.attachments.length, 0)
            compare(receiverIds(data), [host.ann])
            compare(data.silent, false)
            compare(data.compressionQuality, 0)
            compare(page.reloads > 0, true)
            compare(Journal.count("forwarding", "reset"), 0)
        }

        function test_reply() {
            storeAnnMessage(9, "question")
            page.sender.startReply("9")
            tryCompare(page.quoteItem.quotedMessage, "valid", true)
            verify(field.activeFocus)
            typeText("answer")
            keyClick(Qt.Key_Return)
            compare(sentData().content.replyMessageId, "1009")
            compare(page.replyMessageId, "")
        }

        function test_replyToAGoneMessageHasNoReplyId() {
            page.replyMessageId = "404"
            typeText("answer")
            keyClick(Qt.Key_Return)
            compare(sentData().content.replyMessageId, "0")
        }

        function test_edit() {
            storeAnnMessage(10, "old text")
            page.sender.startEdit("10", "old text")
            tryCompare(page.quoteItem.quotedMessage, "valid", true)
            compare(field.cursorPosition, 8)
            compare(page.footer.hasEdit, true)
            page.footer.text = "new text"
            const reloads = page.reloads
            keyClick(Qt.Key_Return)
            compare(Journal.count("messages", "editMessage"), 1)
            compare(Journal.last("messages", "editMessage").arguments, ["10", "new text"])
            compare(Journal.count("messages", "sendMessage"), 0)
            compare(page.editMessageId, "")
            compare(page.reloads, reloads)
            compare(field.text, "")
        }

        function test_editOfAGoneMessageIsSentAsNew() {
            page.editMessageId = "404"
            page.footer.text = "text"
            keyClick(Qt.Key_Return)
            compare(Journal.count("messages", "editMessage"), 0)
            compare(sentData().content.text, "text")
        }

        function test_closingTheQuoteDropsEverything() {
            storeAnnMessage(11, "to edit")
            page.sender.startEdit("11", "to edit")
            page.replyMessageId = "11"
            page.quoteItem.close()
            compare(page.editMessageId, "")
            compare(page.replyMessageId, "")
            compare(Journal.count("forwarding", "reset"), 1)
            compare(field.text, "")
            verify(field.activeFocus)
        }

        function test_forwardForThisChat() {
            Messenger.forwarding.chatHash = host.ann
            Messenger.forwarding.messagesCount = 2
            Messenger.forwarding.setReceiverIds([host.ann], 1)
            verify(page.sender.hasForward)
            verify(page.quoteItem.forward)
            keyClick(Qt.Key_Return)
            const data = sentData()
            compare(data.content.text, "")
            compare(receiverIds(data), [host.ann])
            compare(Journal.count("forwarding", "reset"), 1)
        }

        function test_forwardForAnotherChatLeavesThisSendAlone() {
            Messenger.forwarding.chatHash = host.bob
            Messenger.forwarding.messagesCount = 2
            Messenger.forwarding.setReceiverIds([host.bob], 1)
            verify(!page.sender.hasForward)
            verify(!page.quoteItem.forward)
            tryCompare(page.quoteItem, "implicitHeight", 0)
            typeText("only for ann")
            keyClick(Qt.Key_Return)
            const data = sentData()
            compare(receiverIds(data), [host.ann])
            compare(Journal.count("forwarding", "reset"), 0)
        }

        function test_forwardToSeveralReceivers() {
            storeAnnMessage(12, "being edited")
            page.sender.startEdit("12", "being edited")
            storeAnnMessage(13, "replied")
            page.replyMessageId = "13"
            Messenger.forwarding.messagesCount = 2
            Messenger.forwarding.setReceiverIds([host.ann, host.bob], 1)
            page.sender.receiversChosen("caption", true)
            const data = sentData()
            compare(data.content.text, "caption")
            compare(data.content.replyMessageId, "0")
            compare(data.silent, true)
            compare(receiverIds(data), [host.ann, host.bob])
            compare(Journal.count("messages", "editMessage"), 0)
            compare(page.editMessageId, "12")
            compare(page.replyMessageId, "13")
            compare(field.text, "being edited")
            compare(page.draftSaver.draft.edit, "12")
            compare(page.draftSaver.draft.reply, "13")
            compare(Journal.count("forwarding", "reset"), 1)
        }

        function test_forwardToOneOtherChatOpensIt() {
            Messenger.activeChat = host.ann
            Messenger.forwarding.setReceiverIds([host.bob], 1)
            page.sender.receiversChosen("caption", false)
            compare(Journal.last("host", "openChat").arguments, [host.bob, 1, true, "", "caption"])
            compare(Journal.count("messages", "sendMessage"), 0)
        }

        function test_contactCards() {
            storeAnnMessage(14, "which contact?")
            page.replyMessageId = "14"
            tryCompare(page.quoteItem.quotedMessage, "valid", true)
            page.footer.contactsAttached([host.bob])
            compare(Journal.last("messages", "sendContactMessage").arguments,
                    [[host.bob], host.ann, "1014"])
            compare(page.replyMessageId, "")
        }

        // A press on the paperclip opens the attachment menu; what it picks comes out of the
        // composer: files with their media flag, contacts as cards.
        function test_attachmentMenu() {
            const menu = findChild(page.footer, "attachmentsMenu")
            mousePress(findChild(page.footer, "attachmentButtonArea"))
            tryCompare(menu.menu, "isOpen", true)
            mouseRelease(findChild(page.footer, "attachmentButtonArea"))
            menu.close()
            tryCompare(menu.menu, "isOpen", false)
            attached.clear()
            menu.isMedia = false
            menu.acceptFiles(["file:///tmp/x.pdf"])
            compare(attached.count, 1)
            compare(Array.from(attached.signalArguments[0][0]), ["file:///tmp/x.pdf"])
            compare(attached.signalArguments[0][1], false)
            menu.contactsSelected([host.bob])
            compare(Journal.last("messages", "sendContactMessage").arguments[0], [host.bob])
        }

        function test_filesOpenThePreviewWithTheText() {
            page.footer.text = "caption"
            page.footer.filesAttached(["file:///tmp/a.png"], true)
            const push = Journal.last("host", "pushPopup").arguments
            compare(push[0], "AttachmentPreviewPopup.qml")
            compare(push[1].textMessage, "caption")
            compare(push[1].isMedia, true)
            compare(push[1].visible, false)
        }
    }
}
