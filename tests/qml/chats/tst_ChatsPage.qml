import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The chats tab: moving through the chats from the keyboard (one step per request, from no chat,
// from the first, a middle and the last, from a profile whose peer is or is not listed, never in
// search mode, behind a PIN), opening by index, the empty list, the hidden chats the hiding
// password reveals under their section, and the search's modes, debounce, clearing and closing.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    // The right pane's stand-in: what openChat() shows is the current page.
    readonly property QtObject pane: QtObject {
        property var currentItem: null
    }
    property var hashes: ({})

    function peerPage(peerId) {
        return peerPageComponent.createObject(host, {
                                                  "peerId": peerId
                                              })
    }

    Component {
        id: peerPageComponent

        QtObject {
            property string peerId: ""
            property QtObject peer: QtObject {
                property string peerId: ""
            }
            Component.onCompleted: peer.peerId = peerId
        }
    }
    Component {
        id: plainPageComponent

        QtObject {}
    }

    // The main window's openChat shows the chat at once, and its focusToRightPane takes the focus
    // away from the page.
    Connections {
        target: Journal

        function onEntriesChanged() {
            const last = Journal.entries[Journal.entries.length - 1]
            if (!last || last.target !== "host")
                return
            if (last.name === "openChat" && last.arguments[2])
                host.pane.currentItem = host.peerPage(last.arguments[0])
            else if (last.name === "focusToRightPane")
                rightPaneFocus.forceActiveFocus()
        }
    }

    Item {
        id: rightPaneFocus

        x: 400
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    StackLayout {
        id: tabs

        width: 360
        height: 700

        ChatsPage {
            id: page

            rightPaneStackView: host.pane
            // Long enough that keystrokes typed in a row never straddle it, even under sanitizers.
            searchDelay: 600
        }
        Item {}
    }

    TestCase {
        name: "ChatsPage"
        when: windowShown

        // Chats Ann, Ben, Cid (newest first), Cid's with a PIN when pinned.
        function fill(pinned) {
            const set = Fixture.records()
            host.hashes = {
                "ann": Fixture.addContactChat(set, 1, "Ann", host.own, 3000),
                "ben": Fixture.addContactChat(set, 2, "Ben", host.own, 2000),
                "cid": Fixture.addContactChat(set, 3, "Cid", host.own, 1000, {}, pinned ? {
                                                                                      "pinPass": "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="
                                                                                  } : {})
            }
            compare(Fixture.store(Records, set), "")
            tryCompare(page.chatList, "count", 3)
            waitForRendering(page)
        }

        function openChats() {
            const opened = []
            for (const entry of Journal.entries) {
                if (entry.target === "host" && entry.name === "openChat")
                    opened.push(entry.arguments[0])
            }
            return opened
        }

        function init() {
            Rig.reset()
            GroupRefresh.reset()
            tabs.currentIndex = 0
            page.searchField.hideSearch()
            // A menu window that was open took the activation.
            host.Window.window.requestActivate()
            tryVerify(() => host.Window.window.active)
            rightPaneFocus.forceActiveFocus()
            tryVerify(() => rightPaneFocus.activeFocus)
            host.pane.currentItem = plainPageComponent.createObject(host)
            Messenger.activeChat = ""
            Journal.clear()
        }

        function test_emptyListSaysNoResults() {
            tryCompare(page.chatList, "count", 0)
            verify(findChild(page, "noResultsLabel").visible)
            compare(findChild(page, "noResultsLabel").text, "No results")
            verify(!page.activeSearch)
        }

        // open: the peer the right pane shows before the request ("" for a page without a peer,
        // "other" for one whose peer has no row); opened: the chats that open, in order.
        function test_navigation_data() {
            return [{
                    "tag": "next, no chat open",
                    "open": "",
                    "request": "next",
                    "opened": ["ann"]
                }, {
                    "tag": "previous, no chat open",
                    "open": "",
                    "request": "prev",
                    "opened": ["ann"]
                }, {
                    "tag": "next from the first",
                    "open": "ann",
                    "request": "next",
                    "opened": ["ben"]
                }, {
                    "tag": "previous from the first",
                    "open": "ann",
                    "request": "prev",
                    "opened": []
                }, {
                    "tag": "next from the middle",
                    "open": "ben",
                    "request": "next",
                    "opened": ["cid"]
                }, {
                    "tag": "previous from the middle",
                    "open": "ben",
                    "request": "prev",
                    "opened": ["ann"]
                }, {
                    "tag": "next from the last",
                    "open": "cid",
                    "request": "next",
                    "opened": []
                }, {
                    "tag": "previous from the last",
                    "open": "cid",
                    "request": "prev",
                    "opened": ["ben"]
                }, {
                    "tag": "next from a profile of an unlisted peer",
                    "open": "other",
                    "request": "next",
                    "opened": []
                }, {
                    "tag": "previous from a profile of an unlisted peer",
                    "open": "other",
                    "request": "prev",
                    "opened": []
                }]
        }

        function test_navigation(data) {
            fill(false)
            if (data.open !== "")
                host.pane.currentItem = host.peerPage(data.open === "other" ? Fixture.keyHash("Zoe")
                                                                            : host.hashes[data.open])
            if (data.request === "next")
                page.selectNextChat()
            else
                page.selectPrevChat()
            compare(openChats(), data.opened.map(name => host.hashes[name]))
        }

        function test_navigationStepsOnceAtATime() {
            fill(false)
            page.selectNextChat()
            page.selectNextChat()
            page.selectPrevChat()
            compare(openChats(), [host.hashes.ann, host.hashes.ben, host.hashes.ann])
        }

        function test_profileOfAListedContactCountsAsCurrent() {
            fill(false)
            // A contact page has the contact as its peer, as the chat does.
            host.pane.currentItem = host.peerPage(host.hashes.ann)
            page.selectNextChat()
            compare(openChats(), [host.hashes.ben])
        }

        function test_selectByIndex() {
            fill(false)
            page.selectByIndex(2)
            compare(openChats(), [host.hashes.cid])
            page.selectByIndex(3)
            page.selectByIndex(-1)
            compare(openChats(), [host.hashes.cid])
        }

        function test_searchModeIgnoresNavigation() {
            fill(false)
            page.focusToSearch()
            verify(page.activeSearch)
            page.selectNextChat()
            page.selectPrevChat()
            page.selectByIndex(0)
            compare(openChats(), [])
        }

        function test_pinGate() {
            fill(true)
            host.pane.currentItem = host.peerPage(host.hashes.ben)
            page.selectNextChat()
            compare(openChats(), [])
            const asked = Journal.last("host", "showPinPopup").arguments
            compare(asked[0].pkHash, host.hashes.cid)
            verify(asked[0] instanceof UserInfo)
            // The popup lets the row go on once the PIN was right.
            asked[1]()
            compare(openChats(), [host.hashes.cid])
        }

        function test_openChatIsNotOpenedAgain() {
            fill(false)
            Messenger.activeChat = host.hashes.ann
            mouseClick(findChild(page, "chatName"))
            compare(openChats(), [])
            Messenger.activeChat = ""
            mouseClick(findChild(page, "chatName"))
            compare(openChats(), [host.hashes.ann])
        }

        function test_keyboardOpensTheChosenRow() {
            fill(false)
            page.focusToSearch()
            keyClick(Qt.Key_Escape)
            // Down from the search field reaches the list; arrows choose, Return opens.
            page.focusToSearch()
            keyClick(Qt.Key_Down)
            verify(page.chatList.activeFocus)
            compare(page.chatList.currentIndex, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(openChats(), [host.hashes.ben])
            // Opening from the search closed it and handed the focus on.
            verify(!page.activeSearch)
            compare(Journal.count("host", "focusToRightPane") > 0, true)
        }

        function test_hiddenChatsUnderTheirSection() {
            const set = Fixture.records()
            const ann = Fixture.addContactChat(set, 1, "Ann", host.own, 3000)
            Fixture.addContactChat(set, 2, "Wombat Ben", host.own, 2000)
            Fixture.addContactChat(set, 3, "Zed", host.own, 1000, {
                                       "hidden": true
                                   }, {
                                       "hidden": true
                                   })
            compare(Fixture.store(Records, set), "")
            tryCompare(page.chatList, "count", 2)
            AppSettings.setHidePassword("wombat")
            page.focusToSearch()
            keyClick("w")
            keyClick("o")
            tryCompare(page.chatList, "count", 1)
            verify(!page.chatsModel.showHidden)
            for (const key of "mbat")
                keyClick(key)
            verify(page.chatsModel.showHidden)
            // The hidden chat first under its heading, then the chats the text names.
            tryCompare(page.chatList, "count", 2)
            compare(Rig.modelData(page.chatsModel, 0, "name"), "Zed")
            compare(Rig.modelData(page.chatsModel, 1, "name"), "Wombat Ben")
            waitForRendering(page.chatList)
            const sections = []
            const children = page.chatList.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                const label = findChild(child, "sectionLabel")
                if (label && child.height > 0)
                    sections.push(label.text)
            }
            compare(sections.sort(), ["Chats", "Hidden Chats"])
            keyClick("s")
            verify(!page.chatsModel.showHidden)
            tryCompare(page.chatList, "count", 0)
            keyClick(Qt.Key_Backspace)
            verify(page.chatsModel.showHidden)
            // Without a password no text reveals them.
            AppSettings.setHidePassword("")
            verify(!page.chatsModel.showHidden)
            verify(ann !== "")
        }

        function test_searchModeAndDebounce() {
            fill(false)
            mouseClick(page.searchField)
            verify(page.activeSearch)
            compare(page.searchTabBar.currentIndex, 0)
            compare(page.messageTabs.length, 4)
            keyClick("b")
            keyClick("e")
            keyClick(Qt.Key_Backspace)
            keyClick("e")
            verify(page.searching)
            // The list follows every keystroke; the message tabs the settled text only.
            compare(page.chatsModel.nameFilter, "be")
            compare(page.searchFilter, "")
            tryCompare(page, "searchFilter", "be")
            tryCompare(page, "searching", false)
            for (const tab of page.messageTabs)
                compare(tab.textFilter, "be")
            // Editing back to the searched text within the pause ends the spinner without a query.
            keyClick("n")
            keyClick(Qt.Key_Backspace)
            verify(page.searching)
            tryCompare(page, "searching", false)
            compare(page.searchFilter, "be")
        }

        function test_escapeClearsThenCloses() {
            fill(false)
            mouseClick(page.searchField)
            page.searchTabBar.setCurrentIndex(3)
            keyClick("c")
            keyClick(Qt.Key_Escape)
            compare(page.searchField.text, "")
            verify(page.activeSearch)
            compare(page.searchTabBar.currentIndex, 0)
            keyClick(Qt.Key_Escape)
            verify(!page.activeSearch)
            compare(page.searchTabBar.currentIndex, 0)
            compare(Journal.count("host", "focusToRightPane"), 1)
            compare(page.messageTabs.length, 0)
        }

        // However the text is cleared, the search stays open on the chat list, every chat listed,
        // not on the message tab that would list every message.
        function test_clearingReturnsToTheChatList_data() {
            return [{
                    "tag": "clear button"
                }, {
                    "tag": "backspace"
                }]
        }

        function test_clearingReturnsToTheChatList(data) {
            fill(false)
            mouseClick(page.searchField)
            keyClick("b")
            mouseClick(findChild(page, "messagesTabButton"))
            compare(page.searchTabBar.currentIndex, 1)
            tryCompare(page, "searchFilter", "b")
            tryCompare(page, "searching", false)
            if (data.tag === "backspace")
                keyClick(Qt.Key_Backspace)
            else
                mouseClick(page.searchField.clearButton)
            compare(page.searchField.text, "")
            verify(page.activeSearch)
            compare(page.searchTabBar.currentIndex, 0)
            verify(findChild(page, "chatsTabButton").checked)
            tryCompare(page.chatList, "count", 3)
            verify(findChild(page, "chatListPage").visible)
            verify(!findChild(page, "messagesTab").visible)
            tryCompare(page, "searching", false)
        }

        function test_leavingTheTab() {
            fill(false)
            mouseClick(page.searchField)
            keyClick("b")
            page.searchTabBar.setCurrentIndex(1)
            tabs.currentIndex = 1
            // The search stays for the return, with its text and tab.
            verify(page.activeSearch)
            compare(page.searchField.text, "b")
            compare(page.searchTabBar.currentIndex, 1)
            tabs.currentIndex = 0
            page.focusToSearch()
            keyClick(Qt.Key_Escape)
            compare(page.searchField.text, "")
            tabs.currentIndex = 1
            verify(!page.activeSearch)
            verify(Journal.count("host", "focusToRightPane") >= 2)
        }

        function test_tabButtons() {
            fill(false)
            mouseClick(page.searchField)
            waitForRendering(page)
            const media = findChild(page, "mediaTabButton")
            mouseClick(media)
            compare(page.searchTabBar.currentIndex, 2)
            verify(media.checked)
            mouseClick(media)
            compare(page.searchTabBar.currentIndex, 2)
            verify(media.checked)
            verify(!findChild(page, "chatsTabButton").checked)
            compare(findChild(media, "tabLabel").color, Theme.textAccentColor)
            compare(findChild(findChild(page, "linksTabButton"), "tabLabel").color, Theme.textSecondaryColor)
        }

        function test_createGroupChat() {
            const button = findChild(page, "createChatButton")
            mouseClick(button)
            // Made at its first opening.
            const menu = page.createChatMenu
            verify(menu)
            tryCompare(menu.menu, "isOpen", true)
            const item = findChild(menu, "createGroupItem")
            compare(item.text, "Create a group chat")
            mouseClick(item)
            const call = Journal.last("host", "changeView").arguments
            compare(call[0], "ContactsPage.qml")
            compare(call[1].title, "Members")
            compare(call[1].pageChain, "newchat")
            compare(call[1].mode, 1)
            tryCompare(menu.menu, "isOpen", false)
        }
    }
}
