import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The main window on the fakes: start-up, tab switching and the right pane, the navigation
// functions, the popup stack, the dialog slot, the shortcuts, the server-settings gesture and
// the undo toast.
TestCase {
    id: testCase

    property var window: null
    // Calls recorded by the stub pages: "<objectName>.<call>" with the arguments.
    property var stubCalls: []
    property var kept: null

    name: "Main"

    SignalSpy {
        id: chatsReset

        signalName: "modelReset"
    }

    function init() {
        Rig.reset()
        Messenger.sync.status = SyncManager.Completed
        testCase.stubCalls = []
        testCase.kept = null
        // The peers the tests open chats with are stored users, and the user is a member of the
        // groups they open, as for chats the window lists.
        for (const [id, pkHash] of [[1, "chat-Q=="], [2, "chat-w=="]])
            verify(Records.store("users", {
                                     "userId": id,
                                     "pkHash": pkHash,
                                     "name": "Peer " + id
                                 }), Records.error)
        for (const [id, uuid] of [[1, "support-group"], [2, "group-b"]])
            verify(Records.store("groupMember", {
                                     "groupMemberId": id,
                                     "groupUuid": uuid,
                                     "contactPkHash": Messenger.myPkHash(true)
                                 }), Records.error)
    }

    function cleanup() {
        if (testCase.window) {
            testCase.window.destroy()
            testCase.window = null
        }
    }

    function createWindow(): var {
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const window = component.createObject(null)
        verify(window !== null)
        testCase.window = window
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        // The chat list's moves, as the window asks them.
        const chats = item("chatView")
        chats.nextChatRequested.connect(() => testCase.stubCalls.push("chatView.selectNextChat []"))
        chats.prevChatRequested.connect(() => testCase.stubCalls.push("chatView.selectPrevChat []"))
        chats.selectByIndex.connect(index => testCase.stubCalls.push(
                                        "chatView.selectByIndex " + JSON.stringify([index])))
        return window
    }

    function item(name: string): var {
        return findChild(testCase.window.contentItem, name)
    }

    function pane(): var {
        return item("rightPane")
    }

    // The objectNames of the right pane's pages, bottom first.
    function pages(): var {
        const names = []
        for (let i = 0; i < pane().depth; ++i)
            names.push(pane().get(i).objectName)
        return names
    }

    function activate(): void {
        testCase.window.requestActivate()
        tryVerify(() => testCase.window.active)
    }

    function userPeer(peerId: string): var {
        return createTemporaryQmlObject("import dwel.vorlane; Peer { peerId: \"" + peerId
                                        + "\"; type: PeerData.PeerTypeUser }", testCase)
    }

    // First start with the default settings.
    function test_firstStart() {
        const window = createWindow()
        compare(Theme.currentTheme, "dark")
        compare(window.width, 960)
        compare(window.height, 600)
        compare(window.minimumWidth, 747)
        compare(window.minimumHeight, 520)
        compare(item("splitViewLeft").width, 300)
        compare(item("stackLayout").currentIndex, 1)
        compare(item("navigationBar").currentIndex, 1)
        compare(pages(), ["placeholderPage"])
        compare(item("placeholderPageHint").label, "Choose who you would like to write to")
        verify(!item("syncSplash"))
        compare(window.popups.length, 0)
    }

    function test_startWithStoredState() {
        AppSettings.appearanceDarkMode = false
        AppSettings.appWindowGeometryX = 30
        AppSettings.appWindowGeometryY = 40
        AppSettings.appWindowGeometryWidth = 800
        AppSettings.appWindowGeometryHeight = 560
        AppSettings.appWindowSplitViewLeft = 340
        const window = createWindow()
        compare(Theme.currentTheme, "light")
        compare(window.width, 800)
        compare(window.height, 560)
        tryCompare(item("splitViewLeft"), "width", 340)
        Theme.changeTheme("dark")
    }

    // Every close request stores the window's state; an ordinary close quits.
    function test_closeStoresTheState() {
        const window = createWindow()
        window.width = 900
        window.height = 580
        App.quitting = true
        window.close()
        compare(AppSettings.appWindowGeometryWidth, 900)
        compare(AppSettings.appWindowGeometryHeight, 580)
        compare(AppSettings.appWindowSplitViewLeft, 300)
        verify(!AppSettings.appWindowFullscreen)
    }

    function test_titleNamesTheInstance() {
        const window = createWindow()
        compare(window.isProfileDefault, false)
        compare(window.title, "Vorlane (" + Qt.application.name + ")")
    }

    function test_hardUpdate() {
        App.updater.needHardUpdate = true
        const window = createWindow()
        compare(window.popups.length, 1)
        compare(window.popups[0].objectName, "hardUpdatePopup")
        App.updater.needHardUpdate = false
        compare(window.popups.length, 1)
        App.updater.needHardUpdate = true
        compare(window.popups.length, 2)
    }

    // The right pane's pages after each tab click, in this order.
    function test_tabSwitching_data() {
        return [{
                "tag": "contacts",
                "button": "contactsButton",
                "index": 0,
                "pages": ["contactsPlaceholderPage"]
            }, {
                "tag": "home pushes the own profile",
                "button": "centralButton",
                "index": 2,
                "pages": ["contactsPlaceholderPage", "myProfilePage"]
            }, {
                "tag": "home again pushes nothing",
                "button": "centralButton",
                "index": 2,
                "pages": ["contactsPlaceholderPage", "myProfilePage"]
            }, {
                "tag": "calls leaves the pane",
                "button": "callsButton",
                "index": 3,
                "pages": ["contactsPlaceholderPage", "myProfilePage"]
            }, {
                "tag": "settings keeps the own profile",
                "button": "settingsButton",
                "index": 4,
                "pages": ["contactsPlaceholderPage", "myProfilePage"]
            }, {
                "tag": "chats removes the settings chain",
                "button": "chatsButton",
                "index": 1,
                "pages": ["placeholderPage"]
            }, {
                "tag": "settings pushes the own profile",
                "button": "settingsButton",
                "index": 4,
                "pages": ["placeholderPage", "myProfilePage"]
            }, {
                "tag": "contacts removes the settings chain",
                "button": "contactsButton",
                "index": 0,
                "pages": ["contactsPlaceholderPage"]
            }]
    }

    function test_tabSwitching() {
        const window = createWindow()
        for (const row of test_tabSwitching_data()) {
            mouseClick(item(row.button))
            compare(item("stackLayout").currentIndex, row.index, row.tag)
            tryCompare(pane(), "busy", false)
            compare(pages(), row.pages, row.tag)
        }
        compare(item("settingsView").currentTab, SettingsPage.SettingsTab.MyProfile)
    }

    // A chat page stays when the Contacts or Chats tab comes.
    function test_tabSwitchKeepsAChat() {
        const window = createWindow()
        window.openChat("chat-a", PeerData.PeerTypeUser)
        mouseClick(item("contactsButton"))
        compare(pages(), ["placeholderPage", "chatPage"])
        mouseClick(item("chatsButton"))
        compare(pages(), ["placeholderPage", "chatPage"])
    }

    // A click on the selected tab scrolls its list to the top; Home always refreshes the flags.
    function test_clicksOnTheSelectedTab() {
        createWindow()
        // The chat list goes back to its first page with each scroll to the top, in order.
        chatsReset.target = item("chatView").chatsModel
        chatsReset.clear()
        mouseClick(item("chatsButton"))
        tryCompare(chatsReset, "count", 1)
        mouseClick(item("contactsButton"))
        mouseClick(item("chatsButton"))
        mouseClick(item("chatsButton"))
        tryCompare(chatsReset, "count", 2)
        compare(chatsReset.count, 2, "a switch does not scroll")
        mouseClick(item("contactsButton"))
        // The contacts tab's scroll while its requests tab shows brings the contact list back.
        item("contactsView").openContactsPage(1)
        verify(item("contactsView").isRequestsVisible)
        mouseClick(item("contactsButton"))
        verify(!item("contactsView").isRequestsVisible)
        mouseClick(item("centralButton"))
        mouseClick(item("centralButton"))
        compare(Journal.count("api", "updateFeatureFlags"), 2)
    }

    function test_shortcuts_data() {
        return [{
                "tag": "Alt+Down on Chats",
                "tab": "chatsButton",
                "key": Qt.Key_Down,
                "modifiers": Qt.AltModifier,
                "calls": ["chatView.selectNextChat []"]
            }, {
                "tag": "Alt+Up on Chats",
                "tab": "chatsButton",
                "key": Qt.Key_Up,
                "modifiers": Qt.AltModifier,
                "calls": ["chatView.selectPrevChat []"]
            }, {
                "tag": "Ctrl+1 on Chats",
                "tab": "chatsButton",
                "key": Qt.Key_1,
                "modifiers": Qt.ControlModifier,
                "calls": ["chatView.selectByIndex [0]"]
            }, {
                "tag": "Ctrl+9 on Chats",
                "tab": "chatsButton",
                "key": Qt.Key_9,
                "modifiers": Qt.ControlModifier,
                "calls": ["chatView.selectByIndex [8]"]
            }, {
                "tag": "Ctrl+0 on Chats",
                "tab": "chatsButton",
                "key": Qt.Key_0,
                "modifiers": Qt.ControlModifier,
                "calls": []
            }, {
                "tag": "Alt+Down on Contacts",
                "tab": "contactsButton",
                "key": Qt.Key_Down,
                "modifiers": Qt.AltModifier,
                "calls": []
            }, {
                "tag": "Ctrl+3 on Calls",
                "tab": "callsButton",
                "key": Qt.Key_3,
                "modifiers": Qt.ControlModifier,
                "calls": []
            }]
    }

    function test_shortcuts(data) {
        createWindow()
        if (data.tab !== "chatsButton")
            mouseClick(item(data.tab))
        testCase.stubCalls = []
        activate()
        keyClick(data.key, data.modifiers)
        compare(testCase.stubCalls, data.calls)
    }

    // The new-group picker opens over whatever the pane shows, in its own chain.
    function test_newGroupShortcut() {
        createWindow()
        mouseClick(item("settingsButton"))
        activate()
        keyClick(Qt.Key_N, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(pane(), "busy", false)
        compare(pages(), ["placeholderPage", "myProfilePage", "contactsPage"])
        const picker = pane().currentItem
        compare(picker.mode, ContactsPage.Mode.ModeCreateGroup)
        compare(picker.pageChain, "newchat")
        compare(picker.title, "Members")
    }

    // Keyboard alone: Tab walks the five tabs in order, Return selects one, Escape hands the
    // focus back to the right pane.
    function test_navigationBarByKeyboard() {
        const window = createWindow()
        activate()
        item("contactsButton").forceActiveFocus(Qt.TabFocusReason)
        verify(findChild(item("contactsButton"), "navigationFocusRing").visible)
        const order = ["contactsButton", "chatsButton", "centralButton", "callsButton", "settingsButton"]
        for (let i = 1; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            verify(item(order[i]).activeFocus, order[i])
        }
        keyClick(Qt.Key_Backtab)
        verify(item("callsButton").activeFocus)
        keyClick(Qt.Key_Return)
        compare(item("navigationBar").currentIndex, 3)
        verify(item("callsButton").activeFocus)
        keyClick(Qt.Key_Escape)
        verify(pane().currentItem.activeFocus, "the right pane's page has the focus")
        compare(pages(), ["placeholderPage"], "Escape only moved the focus")
        // A tab that opens a page hands the focus to it.
        item("centralButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Enter)
        compare(item("navigationBar").currentIndex, 2)
        tryCompare(pane(), "busy", false)
        verify(pane().currentItem.activeFocus)
    }

    function test_openChat() {
        const window = createWindow()
        window.changeView("MyProfilePage.qml")
        const page = window.openChat("chat-a", PeerData.PeerTypeUser)
        compare(pages(), ["placeholderPage", "chatPage"], "replace clears the pane")
        compare(page.peer.peerId, "chat-a")
        compare(page.peer.type, PeerData.PeerTypeUser)
        compare(page.pageChain, "chat-a")
        compare(Messenger.activeChat, "chat-a")
        verify(page.activeFocus)
        const second = window.openChat("group-b", PeerData.PeerTypeGroup, false, "", "draft $& text")
        compare(pages(), ["placeholderPage", "chatPage", "chatPage"], "no replace keeps it")
        compare(second.peer.type, PeerData.PeerTypeGroup)
        compare(second.messageField.text, "draft $& text")
        compare(Messenger.activeChat, "group-b")
    }

    // A search hit of the chat on top shows it there: no second page of the same chat, whatever
    // the alphabet of its key hash. Another chat still goes on top, and a hit of that one again
    // reuses it.
    function test_openChatReusesTheChatOnTop() {
        const window = createWindow()
        const page = window.openChat("chat-Q==", PeerData.PeerTypeUser)
        compare(window.openChat("chat-Q==", PeerData.PeerTypeUser, false), page)
        compare(window.openChat("chat+Q==", PeerData.PeerTypeUser, false, "", "hi"), page)
        compare(pages(), ["placeholderPage", "chatPage"])
        compare(page.messageField.text, "hi")
        verify(page.activeFocus)
        const group = window.openChat("group-b", PeerData.PeerTypeGroup, false)
        verify(group !== page)
        compare(window.openChat("group-b", PeerData.PeerTypeGroup, false), group)
        compare(pages(), ["placeholderPage", "chatPage", "chatPage"])
        compare(Messenger.activeChat, "group-b")
    }

    // The pane keeps one chat page: each chat opened in place of another is shown in it, a chat
    // opened over it gets a page of its own, and the kept page outlives its removal from the pane.
    function test_openChatKeepsOnePage() {
        const window = createWindow()
        const page = window.openChat("chat-a", PeerData.PeerTypeUser)
        const first = page.peer
        compare(window.openChat("group-b", PeerData.PeerTypeGroup), page)
        compare(pages(), ["placeholderPage", "chatPage"])
        compare(page.peer.peerId, "group-b")
        compare(page.peer.type, PeerData.PeerTypeGroup)
        compare(page.pageChain, "group-b")
        compare(Messenger.activeChat, "group-b")
        verify(page.activeFocus)
        // The chat shown before goes with its page's change (a gone object reads undefined).
        tryVerify(() => first.peerId === undefined)
        const over = window.openChat("chat-c", PeerData.PeerTypeUser, false)
        verify(over !== page)
        compare(pages(), ["placeholderPage", "chatPage", "chatPage"])
        window.removeViews("chat-c")
        window.removeViews("group-b")
        tryCompare(pane(), "busy", false)
        compare(pages(), ["placeholderPage"])
        compare(window.openChat("chat-a", PeerData.PeerTypeUser), page)
        compare(page.peer.peerId, "chat-a")
        compare(pages(), ["placeholderPage", "chatPage"])
        verify(page.visible)
    }

    // A message that cannot be shown still opens the chat, with a snackbar without its icon.
    function test_openChatWithAGoneMessage() {
        const window = createWindow()
        const page = window.openChat("chat-a", PeerData.PeerTypeUser, false, "17")
        compare(pages(), ["placeholderPage", "chatPage"])
        const snackbar = findChild(window.contentItem, "snackbar")
        verify(snackbar !== null)
        compare(snackbar.text, "Original message deleted")
        compare(snackbar.showIcon, false)
    }

    function test_supportRedirects() {
        const window = createWindow()
        Messenger.support.supportGroup.peerId = "support-group"
        Messenger.support.supportGroup.type = PeerData.PeerTypeGroup
        Messenger.support.supportPkHash = Messenger.supportPkHash
        ignoreWarning("Replacing open private chat with open support chat operation")
        const chat = window.openChat(Messenger.supportPkHash, PeerData.PeerTypeUser)
        compare(chat.peer.peerId, "support-group")
        compare(chat.peer.type, PeerData.PeerTypeGroup)
        compare(Messenger.activeChat, "support-group")
        // The URL-safe form of the support key hash is the same account.
        const urlSafe = Messenger.supportPkHash.replace(/\+/g, "-").replace(/\//g, "_")
        ignoreWarning("Replacing open profile with open support chat operation")
        compare(window.changeView("ContactPage.qml", {"peer": userPeer(urlSafe)}), null)
        compare(pages(), ["placeholderPage", "chatPage"], "the support chat on top is shown again")
        const profile = window.changeView("ContactPage.qml", {"peer": userPeer("someone")})
        compare(profile.objectName, "contactPage")
        compare(Messenger.activeChat, "", "a profile over the chat is no open chat")
        pane().pop(null, 1)
        tryCompare(pane(), "busy", false)
        compare(Messenger.activeChat, "", "returning to the chat does not set it again")
    }

    function test_replaceView() {
        const window = createWindow()
        window.changeView("MyProfilePage.qml")
        window.changeView("settings/AppUpdatePage.qml")
        tryCompare(pane(), "busy", false)
        const page = window.replaceView("ContactsPage.qml")
        compare(pages(), ["placeholderPage", "contactsPage"], "the whole settings run goes")
        window.replaceView("PlaceholderPage.qml")
        compare(pages(), ["placeholderPage", "placeholderPage"], "a page without a chain alone")
    }

    // Removing a chain that lies under another page marks it; it goes when it comes on top.
    function test_removeViews() {
        const window = createWindow()
        window.openChat("chat-x", PeerData.PeerTypeUser)
        window.changeView("ContactPage.qml", {"peer": userPeer("chat-x")})
        tryCompare(pane(), "busy", false)
        window.removeViews("chat-x")
        compare(pages(), ["placeholderPage"])
        window.openChat("chat-x", PeerData.PeerTypeUser)
        window.changeView("settings/AppUpdatePage.qml")
        tryCompare(pane(), "busy", false)
        window.removeViews("chat-x")
        compare(pages(), ["placeholderPage", "chatPage", "appUpdatePage"])
        pane().pop()
        tryCompare(pane(), "busy", false)
        compare(pages(), ["placeholderPage"])
    }

    // Back on the second page of the Contacts tab shows the contacts placeholder.
    function test_back() {
        const window = createWindow()
        window.openChat("chat-a", PeerData.PeerTypeUser)
        pane().currentItem.back()
        tryCompare(pane(), "busy", false)
        compare(pages(), ["placeholderPage"])
        mouseClick(item("contactsButton"))
        window.changeView("ContactPage.qml", {"peer": userPeer("someone")})
        tryCompare(pane(), "busy", false)
        pane().currentItem.back()
        tryCompare(pane(), "busy", false)
        compare(pages(), ["contactsPlaceholderPage"])
    }

    function test_openSettings() {
        const window = createWindow()
        window.openSettings("settings/AppUpdatePage.qml")
        tryCompare(pane(), "busy", false)
        compare(item("navigationBar").currentIndex, 4)
        compare(pages(), ["placeholderPage", "appUpdatePage"], "replaces the own profile")
        compare(item("settingsView").currentTab, SettingsPage.SettingsTab.AppUpdate)
    }

    function test_addContact_data() {
        const good = "c29tZW9uZS1lbHNlLWtleS1oYXNoLTAxMjM0NTY3ODk="
        return [{
                "tag": "own link",
                "card": {"pkHash": good},
                "mine": true,
                "error": "You can’t add yourself in contacts!"
            }, {
                "tag": "bad key hash",
                "card": {"pkHash": "nothing"},
                "error": "An error occurred while adding the contact"
            }, {
                "tag": "known contact",
                "card": {"pkHash": good},
                "known": true,
                "popup": "sameContactAdditionWarningPopup"
            }, {
                "tag": "new contact",
                "card": {"pkHash": good},
                "page": "contactPage"
            }]
    }

    function test_addContact(data) {
        const window = createWindow()
        Messenger.contacts.linkCard = data.card
        Messenger.contacts.linkIsMine = data.mine ?? false
        Messenger.contacts.linkIsNew = !(data.known ?? false)
        window.addContact("vorlane://link")
        const dialog = item("dialogLoader").item
        if (data.error) {
            compare(dialog.objectName, "errorDialog")
            compare(dialog.message, data.error)
            compare(dialog.title, "Error")
        } else {
            verify(!dialog)
        }
        compare(window.popups.length, data.popup ? 1 : 0)
        if (data.popup)
            compare(window.popups[0].contactImportCard.pkHash, data.card.pkHash)
        tryCompare(pane(), "busy", false)
        compare(pane().currentItem.objectName, data.page ?? "placeholderPage")
        if (data.page)
            compare(pane().currentItem.peer.peerId, data.card.pkHash)
    }

    // Push A, push B, close A: B stays on top and open, A is gone, B is seen.
    function test_popupStack() {
        const window = createWindow()
        const a = window.pushPopup("ServerSettingsPopup.qml")
        const b = window.pushPopup("./app_update/HardUpdatePopup.qml")
        compare(window.popups.length, 2)
        verify(window.popups[0] === a && window.popups[1] === b)
        compare(a.opacity, 0)
        compare(b.opacity, 1)
        verify(a.opened && b.opened)
        testCase.kept = a
        a.close()
        tryVerify(() => testCase.kept === null, 1000, "A is destroyed")
        compare(window.popups.length, 1)
        verify(window.popups[0] === b)
        verify(b.opened)
        compare(b.opacity, 1)
        const c = window.pushPopup("BetaPopup.qml")
        compare(b.opacity, 0)
        c.close()
        tryCompare(window.popups, "length", 1)
        compare(b.opacity, 1, "the new top is seen again")
        window.popPopup()
        compare(window.popups.length, 0)
    }

    // A push that fails leaves the popup below it seen.
    function test_failedPush() {
        const window = createWindow()
        const a = window.pushPopup("ServerSettingsPopup.qml")
        ignoreWarning(/Push popup error .*/)
        compare(window.pushPopup("NoSuchPopup.qml"), null)
        compare(window.popups.length, 1)
        compare(a.opacity, 1)
    }

    // The slot holds one dialog: a second error dialog replaces the first, still open, and an
    // inline dialog replaces a loaded one.
    function test_dialogSlot() {
        const window = createWindow()
        window.showErrorDialog("first", "One")
        testCase.kept = item("dialogLoader").item
        verify(testCase.kept.opened)
        window.showErrorDialog("second")
        tryVerify(() => testCase.kept === null, 1000, "the first dialog is gone")
        const error = item("dialogLoader").item
        compare(error.message, "second")
        compare(error.title, "")
        let confirmed = 0
        window.showConfirmationDialog("Sure?", "Yes", "No", true, () => confirmed += 1)
        const confirmation = item("dialogLoader").item
        compare(confirmation.objectName, "confirmationDialog")
        tryVerify(() => confirmation.opened)
        activate()
        keyClick(Qt.Key_Return)
        compare(confirmed, 1)
        tryVerify(() => !confirmation.visible)
        keyClick(Qt.Key_Return)
        compare(confirmed, 1, "only while visible")
        window.showConfirmationDialogMessage("Sure?", "Really", "Yes", "", false)
        verify(item("dialogLoader").item === confirmation, "the inline dialog is reused")
        compare(confirmation.message, "Really")
        compare(findChild(confirmation.footer, "confirmationCancelButton").visible, false)
        compare(findChild(confirmation.footer, "confirmationConfirmButton").width, 280)
    }

    function test_error404_data() {
        return [{
                "tag": "received",
                "incoming": true,
                "message": "Ask the user to send it again",
                "title": "This attachment is no longer available"
            }, {
                "tag": "sent",
                "incoming": false,
                "message": "This attachment is no longer available",
                "title": ""
            }]
    }

    function test_error404(data) {
        const window = createWindow()
        window.showError404(data.incoming)
        const dialog = item("dialogLoader").item
        compare(dialog.message, data.message)
        compare(dialog.title, data.title)
        activate()
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Enter)
        tryVerify(() => !dialog.visible)
    }

    // The records a linking's import left out are told once the linking has completed, when the
    // window opens or while it is open, once: the count is forgotten as it is told.
    function test_importLeftOutTold_data() {
        return [{
                "tag": "at the start of a linked desktop",
                "atStart": SyncManager.Completed,
                "then": SyncManager.Completed,
                "leftOut": 3,
                "message": "3 items from your phone were left out: they could not be saved here"
            }, {
                "tag": "as the linking completes",
                "atStart": SyncManager.Finished,
                "then": SyncManager.Completed,
                "leftOut": 1,
                "message": "1 item from your phone was left out: it could not be saved here"
            }, {
                "tag": "not before",
                "atStart": SyncManager.Importing,
                "then": SyncManager.Finished,
                "leftOut": 2,
                "message": ""
            }, {
                "tag": "nothing left out",
                "atStart": SyncManager.Finished,
                "then": SyncManager.Completed,
                "leftOut": 0,
                "message": ""
            }]
    }

    function test_importLeftOutTold(data) {
        Messenger.sync.status = data.atStart
        Messenger.sync.importLeftOut = data.leftOut
        const window = createWindow()
        Messenger.sync.status = data.then
        const dialog = item("dialogLoader").item
        if (data.message === "") {
            verify(!dialog || !dialog.visible)
            compare(Journal.count("sync", "acknowledgeImportLeftOut"), 0)
            compare(Messenger.sync.importLeftOut, data.leftOut)
            return
        }
        verify(dialog)
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Chat history transferred")
        compare(dialog.message, data.message)
        compare(Journal.count("sync", "acknowledgeImportLeftOut"), 1)
        compare(Messenger.sync.importLeftOut, 0)
        activate()
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        Messenger.sync.status = SyncManager.Finished
        Messenger.sync.status = SyncManager.Completed
        verify(!dialog.visible, "told once")
    }

    // After a save the person learns where the copy went when no file manager shows it, and when
    // no copy could be made; the dialog closes with the keyboard.
    function test_saveFeedback_data() {
        return [{
                "tag": "saved, not shown",
                "outcome": "notShown",
                "path": "/home/ann/Downloads/report (1).pdf",
                "title": "File saved",
                "message": "No file manager could be opened to show it. It is saved here:\n\u2066/home/ann/Downloads/report (1).pdf\u2069"
            }, {
                "tag": "saved before, not shown",
                "outcome": "savedBefore",
                "path": "/home/ann/Downloads/report.pdf",
                "title": "Already saved",
                "message": "It was saved before, and no file manager could be opened to show it. It is here:\n\u2066/home/ann/Downloads/report.pdf\u2069"
            }, {
                "tag": "not saved",
                "outcome": "failed",
                "path": "/home/ann/Downloads",
                "title": "File not saved",
                "message": "It could not be written to this folder:\n\u2066/home/ann/Downloads\u2069"
            }, {
                "tag": "shown by the file manager",
                "outcome": "",
                "path": "/home/ann/Downloads/report.pdf"
            }]
    }

    function test_saveFeedback(data) {
        const window = createWindow()
        Messenger.files.saveOutcome = data.outcome
        Messenger.files.savedPath = data.path
        // As the document item, the message menu or the media viewer ask it.
        Messenger.files.saveFile("70")
        Messenger.files.saveOutcome = ""
        const dialog = item("dialogLoader").item
        if (!data.title) {
            verify(!dialog || !dialog.visible, "the file manager's window is the answer")
            return
        }
        compare(dialog.objectName, "errorDialog")
        compare(dialog.title, data.title)
        compare(dialog.message, data.message)
        activate()
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
    }

    function test_cleanChat_data() {
        return [{
                "tag": "one-to-one, for both",
                "pkHash": "ann",
                "checkbox": true,
                "shown": true,
                "forEveryone": true
            }, {
                "tag": "one-to-one, only here",
                "pkHash": "ann",
                "checkbox": false,
                "shown": false,
                "forEveryone": false
            }, {
                "tag": "group without the permission",
                "group": "group-a",
                "checkbox": true,
                "shown": false,
                "forEveryone": false
            }]
    }

    function test_cleanChat(data) {
        const window = createWindow()
        window.showCleanChatDialog(data.pkHash ?? "", data.group ?? "", data.checkbox)
        const dialog = item("dialogLoader").item
        const box = findChild(dialog.contentItem, "cleanChatForEveryone")
        compare(box.visible, data.shown)
        compare(box.checked, data.shown)
        dialog.clean()
        compare(Journal.last("messages", "clearChat").arguments,
                [data.pkHash ?? "", data.group ?? "", data.forEveryone, false])
    }

    function test_deleteGroup() {
        const window = createWindow()
        window.showDeleteGroupDialog("group-a")
        const dialog = item("dialogLoader").item
        compare(dialog.title, "Are you sure you want to delete the group?")
        verify(dialog.danger)
        findChild(dialog.footer, "confirmationCancelButton").clicked()
        compare(Journal.count("groups", "removeGroup"), 0)
        window.showDeleteGroupDialog("group-a")
        dialog.confirm()
        compare(Journal.last("groups", "removeGroup").arguments, ["group-a"])
    }

    function test_hiddenChatSnackbars_data() {
        return [{
                "tag": "first hiding",
                "value": true,
                "password": "",
                "text": "Hiding password was set"
            }, {
                "tag": "hiding",
                "value": true,
                "password": "set",
                "text": "Chat was hidden"
            }, {
                "tag": "showing",
                "value": false,
                "password": "set",
                "text": "Chat is no longer hidden"
            }]
    }

    function test_hiddenChatSnackbars(data) {
        const window = createWindow()
        AppSettings.hidePasswordValue = data.password
        const hidden = createTemporaryQmlObject(
                         "import QtQuick; QtObject { property bool valid: false; function updateHidden(v) { console.info(v) } }",
                         testCase)
        window.updateChatHidden(hidden, data.value)
        compare(findChild(window.contentItem, "snackbar").text, data.text)
    }

    // Transient popups go once they have closed.
    function test_transientPopups() {
        const window = createWindow()
        for (let i = 0; i < 3; ++i) {
            window.photoPreviewPopupShow("qrc:/images/loader.svg", true)
            const preview = findChild(window, "photoPreviewPopup")
            testCase.kept = preview
            compare(preview.rounded, true)
            preview.close()
            tryVerify(() => testCase.kept === null)
        }
        window.openMedia("message", null)
        const viewer = item("mediaViewerLoader").item
        compare(viewer.selectedMessage, "message")
        verify(viewer.opened)
        viewer.close()
        tryVerify(() => item("mediaViewerLoader").item === null)
        window.showDeleteContactAndChatPopup("ann", true)
        const deletion = findChild(window, "deleteContactAndChatPopup")
        compare(deletion.pkHash, "ann")
        testCase.kept = deletion
        deletion.close()
        tryVerify(() => testCase.kept === null)
    }

    // The window's media players are documents of their own, made on first use (not here: a
    // player without an audio device warns): both are ready to be made.
    function test_mediaPlayerDocuments_data() {
        return [{"tag": "shared player", "file": "SharedMediaPlayer.qml"},
                {"tag": "notification sound", "file": "NotificationSound.qml"}]
    }

    function test_mediaPlayerDocuments(data) {
        const component = Qt.createComponent("qrc:/dwel/vorlane/" + data.file)
        compare(component.status, Component.Ready, component.errorString())
    }

    // A message id that names no stored message opens nothing.
    function test_openChatWithAnUnknownMessage() {
        const window = createWindow()
        window.openChatWithMessageId("404")
        compare(pages(), ["placeholderPage"])
        compare(window.popups.length, 0)
    }

    // The activation pulse keeps the window on top for 100 ms.
    function test_activationPulse() {
        const window = createWindow()
        window.forceActive = true
        verify(window.flags & Qt.WindowStaysOnTopHint)
        tryCompare(window, "forceActive", false, 1000)
        compare(window.flags, Qt.Window)
    }

    // The rejections sent, in order.
    function rejections(): var {
        return Journal.entries.filter(entry => entry.target === "contacts" && entry.name === "replyToFriendRequest")
                .map(entry => entry.arguments[0] + " " + entry.arguments[1])
    }

    function test_friendRejection() {
        const window = createWindow()
        window.showFriendRejectDialog("ann-hash", "Ann $& Co")
        const dialog = item("dialogLoader").item
        compare(dialog.title, "Decline request from Ann $& Co?")
        verify(dialog.danger)
        mouseClick(findChild(dialog.footer, "confirmationConfirmButton"))
        const toast = item("cancellableActionLoader").item
        verify(toast !== null)
        compare(findChild(toast, "cancellableActionText").text, "Request declined")
        compare(toast.action.pkHash, "ann-hash")
        // The toast holds the focus once the dialog has closed, and nothing is sent yet.
        tryCompare(dialog, "visible", false)
        verify(toast.activeFocus)
        compare(rejections(), [])
        // A second rejection's dialog sends Ann's at once, whatever is answered to it.
        window.showFriendRejectDialog("bob-hash", "Bob")
        compare(rejections(), ["ann-hash reject"])
        verify(!item("cancellableActionLoader").item)
        mouseClick(findChild(item("dialogLoader").item.footer, "confirmationCancelButton"))
        compare(rejections(), ["ann-hash reject"])
        verify(!item("cancellableActionLoader").item)
        // Confirmed, the second counts down alone.
        window.showFriendRejectDialog("bob-hash", "Bob")
        item("dialogLoader").item.confirm()
        const next = item("cancellableActionLoader").item
        compare(next.action.pkHash, "bob-hash")
        compare(findChild(next, "secondsRemainingLabel").text, "5")
        // A popup opening takes the focus: Bob's is sent without waiting for the count.
        tryVerify(() => next.activeFocus)
        window.pushPopup("BetaPopup.qml")
        compare(rejections(), ["ann-hash reject", "bob-hash reject"])
        verify(!item("cancellableActionLoader").item)
    }

    // A click into a text field sends the pending rejection; the toast's Cancel takes it back.
    function test_friendRejectionFocus_data() {
        return [{"tag": "text field", "click": "field", "sent": ["ann-hash reject"]},
                {"tag": "cancel", "click": "cancel", "sent": []}]
    }
    function test_friendRejectionFocus(data) {
        const window = createWindow()
        window.showFriendRejectDialog("ann-hash", "Ann")
        item("dialogLoader").item.confirm()
        const toast = item("cancellableActionLoader").item
        tryVerify(() => toast.activeFocus)
        if (data.click === "field")
            mouseClick(findChild(item("chatView"), "searchField"))
        else
            mouseClick(findChild(toast, "cancelActionButton"))
        compare(rejections(), data.sent)
        verify(!item("cancellableActionLoader").item)
        compare(Journal.last("contacts", "aboutToRejectRequest").arguments, ["ann-hash", false])
    }

    // A second action handed over settles the first; the window's close settles the last.
    function test_cancellableActions() {
        const window = createWindow()
        const first = createTemporaryQmlObject("import dwel.vorlane; CancellableAction {}", testCase)
        const second = createTemporaryQmlObject("import dwel.vorlane; CancellableAction {}", testCase)
        let log = []
        first.execute.connect(() => log.push("first executed"))
        first.cancel.connect(() => log.push("first cancelled"))
        second.execute.connect(() => log.push("second executed"))
        window.addCancellableAction(first)
        const loader = item("cancellableActionLoader")
        verify(loader.item.action === first)
        window.addCancellableAction(second)
        compare(log, ["first executed"])
        verify(loader.item.action === second)
        compare(findChild(loader.item, "secondsRemainingLabel").text, "5")
        // The focus moving away from the toast executes the action, once.
        item("chatsButton").forceActiveFocus()
        compare(log, ["first executed", "second executed"])
        App.quitting = true
        window.close()
        compare(log, ["first executed", "second executed"])
    }

    function test_gesture_data() {
        return [{
                "tag": "ten quick shift-clicks",
                "clicks": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                "popup": true,
                "count": 0
            }, {
                "tag": "a plain click resets",
                "clicks": [0, 0, 0, 0, 0, 0, 0, 0, 0, "plain", 0],
                "popup": false,
                "count": 1
            }, {
                "tag": "a gap over a second resets",
                "clicks": [0, 0, 0, 0, 0, 1100, 0, 0, 0, 0],
                "popup": false,
                "count": 5
            }]
    }

    function test_gesture(data) {
        const window = createWindow()
        Messenger.net.ready = false
        Messenger.net.api.wsConnected = false
        const area = item("serverSettingsGesture")
        tryVerify(() => area.visible && area.enabled)
        for (const click of data.clicks) {
            if (click === "plain") {
                mouseClick(area)
                continue
            }
            if (click > 0)
                wait(click)
            mouseClick(area, area.width / 2, area.height / 2, Qt.LeftButton, Qt.ShiftModifier)
        }
        compare(area.clickCount, data.count)
        compare(window.popups.length, data.popup ? 1 : 0)
        if (data.popup)
            compare(window.popups[0].objectName, "serverSettingsPopup")
    }

    function test_gestureNeedsTheChannelDown() {
        createWindow()
        Messenger.net.ready = false
        const area = item("serverSettingsGesture")
        verify(!area.enabled, "the event channel is up")
        Messenger.net.ready = true
        Messenger.net.api.wsConnected = false
        verify(!item("connectionStatus").visible)
        verify(!area.enabled, "the banner is hidden")
    }

    function test_updateBanner_data() {
        return [{
                "tag": "latest",
                "status": 0,
                "tab": "chatsButton",
                "shown": false
            }, {
                "tag": "available on chats",
                "status": 2,
                "tab": "chatsButton",
                "shown": true
            }, {
                "tag": "available on contacts",
                "status": 2,
                "tab": "contactsButton",
                "shown": true
            }, {
                "tag": "available on home",
                "status": 2,
                "tab": "centralButton",
                "shown": false
            }, {
                "tag": "download error",
                "status": 6,
                "tab": "chatsButton",
                "shown": false
            }]
    }

    function test_updateBanner(data) {
        createWindow()
        App.updater.status = data.status
        mouseClick(item(data.tab))
        compare(item("appUpdateNotification").visible, data.shown)
    }

    // The banner lives as long as the window: the download's progress stays across a tab
    // switch, and back on the chats tab it says the update is being prepared.
    function test_updateBannerKeepsItsProgress() {
        createWindow()
        App.updater.status = ApplicationUpdater.Downloading
        mouseClick(item("chatsButton"))
        const banner = item("appUpdateNotification")
        verify(banner.visible)
        App.updater.progressChanged(27 * 1024 * 1024, 80 * 1024 * 1024)
        compare(findChild(banner, "progressAmounts").text, "27 MB / 80 MB")
        mouseClick(item("centralButton"))
        verify(!banner.visible)
        App.updater.status = ApplicationUpdater.Extracting
        mouseClick(item("chatsButton"))
        compare(item("appUpdateNotification"), banner)
        verify(banner.visible)
        compare(findChild(banner, "progressAmounts").text, "Preparing update...")
    }

    // The splash covers a desktop not yet linked; coming back, it returns to the Chats tab.
    function test_syncSplash() {
        Messenger.sync.status = 0
        const window = createWindow()
        verify(item("syncSplash") !== null)
        verify(!item("splitView").enabled)
        Messenger.sync.status = SyncManager.Completed
        verify(!item("syncSplash"))
        verify(item("splitView").enabled)
        window.openSettings("settings/AppUpdatePage.qml")
        tryCompare(pane(), "busy", false)
        Messenger.sync.status = SyncManager.Ready
        compare(item("navigationBar").currentIndex, 1)
        tryCompare(pane(), "busy", false)
        compare(pages(), ["placeholderPage"])
    }

    function test_sharedHelpers() {
        const window = createWindow()
        compare(window.px(10), 10)
        compare(window.messageStatusToIcon(MessageManager.MessageStatusRead),
                "qrc:/images/icon/12/fill/viewed_chatlist.svg")
        compare(window.messageStatusToIcon(7), "")
        compare(window.messageStatusToText(MessageManager.MessageStatusPersisted), "Sending")
        compare(window.messageStatusToText(-1), "")
        const colour = window.avatarColor()
        compare(colour.a, 1)
        window.showBusyOverlay()
        verify(item("loaderBusyOverlay").item !== null)
        window.hideBusyOverlay()
        verify(item("loaderBusyOverlay").item === null)
    }
}
