import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture

// Hidden chats and chat PINs in the main window, by clicks and keys: the PIN popup, the hiding
// popup and the chat menu keep acting on their chat when a message arriving while they are open
// moves the chat and rebuilds its row; hiding the open chat closes its page; the hiding password
// typed into the chat list's search is gone once the hidden chat it revealed was opened behind
// its PIN; the PIN and the hiding password are typed into password fields.
TestCase {
    id: testCase

    readonly property string password: "wombat"
    readonly property string pin: "2580"
    property var window: null
    property string ann: ""
    property string ben: ""
    // The chat records as stored, by chat id: a message arriving rewrites one of them.
    property var chats: ({})
    // A row held across a message's arrival; null once the row is destroyed.
    property var heldRow: null

    name: "HiddenChats"

    UserInfo {
        id: annInfo
    }

    function init() {
        Rig.reset()
        Messenger.sync.status = SyncManager.Completed
        testCase.heldRow = null
    }

    function cleanup() {
        annInfo.pkHash = ""
        if (testCase.window) {
            testCase.window.destroy()
            testCase.window = null
        }
    }

    // Ben's chat first, Ann's under it, both hidden when asked; Ann behind the PIN when asked.
    function fill(annPin, hidden) {
        const set = Fixture.records()
        const own = Messenger.myPkHash(true)
        const flag = {
            "hidden": hidden
        }
        testCase.ben = Fixture.addContactChat(set, 1, "Ben", own, 3000, flag, flag)
        testCase.ann = Fixture.addContactChat(set, 2, "Ann", own, 2000, flag, flag)
        compare(Fixture.store(Records, set), "")
        const chats = {}
        for (const chat of set.chats)
            chats[chat.chatId] = chat
        testCase.chats = chats
        annInfo.pkHash = testCase.ann
        tryVerify(() => annInfo.valid)
        if (annPin) {
            annInfo.updatePinPass(testCase.pin)
            tryVerify(() => annInfo.pinPass !== "")
        }
    }

    function createWindow(): var {
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        testCase.window = component.createObject(null)
        verify(testCase.window !== null)
        tryVerify(() => testCase.window.visible)
        testCase.window.requestActivate()
        tryVerify(() => testCase.window.active)
        waitForRendering(testCase.window.contentItem)
        return testCase.window
    }

    function item(name: string): var {
        return findChild(testCase.window.contentItem, name)
    }

    // The objectNames of the right pane's pages, bottom first.
    function pages(): var {
        const pane = item("rightPane")
        const names = []
        for (let i = 0; i < pane.depth; ++i)
            names.push(pane.get(i).objectName)
        return names
    }

    // The chat list's row of the chat with peerId, once laid out.
    function rowOf(peerId: string): var {
        const list = item("chatList")
        const entries = list.contentItem.children
        for (let i = 0; i < entries.length; ++i) {
            const row = entries[i].item
            if (row && row.contactPkHash === peerId && row.width > 0 && row.height > 0)
                return row
        }
        return null
    }

    function shownRow(peerId: string): var {
        tryVerify(() => rowOf(peerId) !== null, 5000, "no row of " + peerId)
        const row = rowOf(peerId)
        waitForItemPolished(item("chatList"))
        waitForRendering(row)
        return row
    }

    // A message from Ann arrives: her chat takes it as its newest and moves to the top, which
    // rebuilds its row. The row the test held goes.
    function annWrites(): void {
        testCase.heldRow = rowOf(testCase.ann)
        verify(testCase.heldRow !== null)
        const chat = Object.assign({}, testCase.chats[2], {
                                       "lmTime": 4000,
                                       "lmIncoming": true,
                                       "lmText": "are you there?",
                                       "unreadCount": 1
                                   })
        verify(Records.store("chats", chat), Records.error)
        tryCompare(testCase, "heldRow", null)
    }

    function openMenu(peerId: string): var {
        const row = shownRow(peerId)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = item("chatView").chatContextMenu
        tryCompare(menu.menu, "isOpen", true)
        waitForRendering(menu.menu.contentItem)
        return menu
    }

    function clickMenuItem(menu: var, name: string): void {
        const entry = findChild(menu, name)
        verify(entry && entry.visible, name)
        mouseClick(entry)
    }

    function topPopup(): var {
        const popups = testCase.window.popups
        tryVerify(() => popups.length > 0 && popups[popups.length - 1].opened)
        const popup = popups[popups.length - 1]
        waitForRendering(popup.contentItem)
        return popup
    }

    function type(text: string): void {
        for (const key of text)
            keyClick(key)
    }

    function stored(table: string, key: string, column: string): var {
        const rows = Records.query("SELECT " + column + " AS value FROM " + table + " WHERE "
                                   + (table === "chats" ? "contactPkHash" : "pkHash") + " = '" + key + "'")
        return rows.length === 1 ? rows[0].value : undefined
    }

    function snackbarText(): string {
        const snackbar = findChild(testCase.window.contentItem, "snackbar")
        return snackbar ? snackbar.text : ""
    }

    function annChatShown(): bool {
        const page = item("rightPane").currentItem
        return page instanceof ChatPage && !!page.peer && Messenger.compareBase64(page.peer.peerId, testCase.ann)
    }

    // open: how the popup (or the menu) is brought up on Ann's chat; act: what the person does
    // in it after the row was rebuilt; check: what must hold then.
    function test_rowRebuiltBehindAPopup_data() {
        return [{
                "tag": "PIN before opening",
                "pin": true,
                "password": false,
                "open": () => mouseClick(shownRow(testCase.ann)),
                "act": () => type(testCase.pin),
                "check": () => {
                    tryVerify(annChatShown)
                    compare(pages(), ["placeholderPage", "chatPage"])
                }
            }, {
                "tag": "a new PIN from the menu",
                "pin": false,
                "password": false,
                "open": () => clickMenuItem(openMenu(testCase.ann), "togglePinItem"),
                "act": () => type(testCase.pin + testCase.pin),
                "check": () => {
                    tryVerify(() => (stored("contacts", testCase.ann, "pinPass") ?? "") !== "")
                    verify(annInfo.checkPinPass(testCase.pin))
                }
            }, {
                "tag": "hiding behind the set password",
                "pin": false,
                "password": true,
                "open": () => clickMenuItem(openMenu(testCase.ann), "toggleHideChatItem"),
                "act": () => {
                    type(testCase.password)
                    keyClick(Qt.Key_Return)
                },
                "check": () => {
                    tryCompare(item("chatList"), "count", 1)
                    compare(stored("chats", testCase.ann, "hidden"), 1)
                    compare(stored("contacts", testCase.ann, "hidden"), 1)
                    compare(snackbarText(), "Chat was hidden")
                }
            }, {
                "tag": "hiding behind a new password",
                "pin": false,
                "password": false,
                "open": () => clickMenuItem(openMenu(testCase.ann), "toggleHideChatItem"),
                "act": () => {
                    for (let i = 0; i < 2; ++i) {
                        type(testCase.password)
                        keyClick(Qt.Key_Return)
                    }
                },
                "check": () => {
                    tryCompare(item("chatList"), "count", 1)
                    compare(stored("chats", testCase.ann, "hidden"), 1)
                    verify(AppSettings.verifyHidePassword(testCase.password))
                    compare(snackbarText(), "Chat was hidden")
                }
            }, {
                "tag": "muting from the menu",
                "pin": false,
                "password": false,
                "open": () => openMenu(testCase.ann),
                "act": () => clickMenuItem(item("chatView").chatContextMenu, "toggleMuteChatItem"),
                "check": () => tryVerify(() => stored("chats", testCase.ann, "muted") === 1)
            }]
    }

    function test_rowRebuiltBehindAPopup(data) {
        fill(data.pin, false)
        if (data.password)
            AppSettings.setHidePassword(testCase.password)
        createWindow()
        data.open()
        annWrites()
        // The chat moved to the top in a new row.
        tryVerify(() => rowOf(testCase.ann) !== null && rowOf(testCase.ben) !== null
                  && rowOf(testCase.ann).parent.y < rowOf(testCase.ben).parent.y)
        data.act()
        tryCompare(testCase.window.popups, "length", 0)
        data.check()
    }

    // Hiding from the chat menu closes the chat on top; hiding from the contact page over the
    // chat leaves the contact page and takes the chat away when Back uncovers it.
    function test_hidingTheOpenChatClosesIt_data() {
        return [{
                "tag": "chat on top",
                "fromContactPage": false
            }, {
                "tag": "under its contact page",
                "fromContactPage": true
            }]
    }

    function test_hidingTheOpenChatClosesIt(data) {
        fill(false, false)
        AppSettings.setHidePassword(testCase.password)
        createWindow()
        mouseClick(shownRow(testCase.ann))
        tryVerify(annChatShown)
        if (data.fromContactPage) {
            const header = findChild(item("rightPane").currentItem, "chatAreaHeader")
            mouseClick(findChild(header, "headerNameButton"))
            tryVerify(() => item("rightPane").currentItem.objectName === "contactPage")
            tryCompare(item("rightPane"), "busy", false)
            const hideRow = findChild(item("rightPane").currentItem, "hideRow")
            verify(hideRow, "the contact page's hide row")
            waitForRendering(hideRow)
            mouseClick(hideRow)
        } else {
            clickMenuItem(openMenu(testCase.ann), "toggleHideChatItem")
        }
        topPopup()
        type(testCase.password)
        keyClick(Qt.Key_Return)
        tryCompare(testCase.window.popups, "length", 0)
        tryCompare(annInfo, "hidden", true)
        if (data.fromContactPage) {
            compare(pages(), ["placeholderPage", "chatPage", "contactPage"])
            compare(Messenger.activeChat, "")
            keyClick(Qt.Key_Escape)
        }
        tryCompare(item("rightPane"), "depth", 1)
        compare(pages(), ["placeholderPage"])
        compare(Messenger.activeChat, "")
    }

    // The hidden chat revealed by the password in the search opens behind its PIN, with a
    // message arriving meanwhile: the search is closed and the password gone from the field.
    function test_passwordLeavesTheSearchOnceTheChatOpens() {
        fill(true, true)
        AppSettings.setHidePassword(testCase.password)
        createWindow()
        const search = item("chatView").searchField
        mouseClick(search)
        type(testCase.password)
        verify(item("chatView").chatsModel.showHidden)
        mouseClick(shownRow(testCase.ann))
        topPopup()
        annWrites()
        type(testCase.pin)
        tryVerify(annChatShown)
        compare(search.text, "")
        verify(!item("chatView").activeSearch)
    }

    // Both forms of the hiding password and the PIN: the input method is told to learn and
    // predict nothing, also while the characters are shown.
    function test_secretsTypedIntoPasswordFields_data() {
        return [{
                "tag": "PIN",
                "url": "PinEntryPopup.qml",
                "field": "fakeInput",
                "form": -1
            }, {
                "tag": "hiding password, free text",
                "url": "HideEntryPopup.qml",
                "field": "passwordInput",
                "form": 0
            }, {
                "tag": "hiding password, six digits",
                "url": "HideEntryPopup.qml",
                "field": "passwordInput",
                "form": 1
            }]
    }

    function test_secretsTypedIntoPasswordFields(data) {
        fill(false, false)
        createWindow()
        if (data.url === "PinEntryPopup.qml")
            testCase.window.showPinPopup(annInfo, undefined)
        else
            testCase.window.showHidePopup(annInfo)
        const popup = topPopup()
        if (data.form >= 0)
            popup.choosePasswordStrength(data.form)
        const field = findChild(popup, data.field)
        verify(field.activeFocus)
        const secret = Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        compare(field.echoMode, TextInput.Password)
        compare(field.inputMethodHints & secret, secret)
        if (data.form >= 0) {
            mouseClick(findChild(popup, "hideButton"))
            compare(field.echoMode, TextInput.Normal)
            compare(field.inputMethodHints & secret, secret)
        }
    }
}
