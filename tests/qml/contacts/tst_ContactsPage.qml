import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "ContactFixture.js" as Fixture

// The contact list in its four modes on the fakes: what each mode shows and does, the order of
// the checks, who may be picked, the sections, the sort menu, the hidden contacts, the empty
// state and the requests tab's bubble, dot, placeholders and notifications.
TestHost {
    id: host

    width: 420
    height: 760

    Component {
        id: pageComponent

        ContactsPage {
            width: host.width
            height: host.height
        }
    }

    // The main window's sections: the page as one item of a stack layout.
    Component {
        id: sectionsComponent

        StackLayout {
            property alias page: sectionPage

            width: host.width
            height: host.height

            ContactsPage {
                id: sectionPage
            }
            Item {
            }
        }
    }

    TestCase {
        id: testCase

        // A row held across a change that moves it; null once the row is destroyed.
        property var heldRow: null

        name: "ContactsPage"
        when: windowShown

        // Ann, Bob, Cid and Dora are friends; Eve's request is pending; Fay is hidden.
        function fill(): void {
            const names = ["Ann", "Bob", "Cid", "Dora", "Eve", "Fay"]
            const contacts = []
            const users = []
            const requests = []
            for (let n = 1; n <= names.length; ++n) {
                const hidden = names[n - 1] === "Fay"
                contacts.push(Fixture.contact(n, names[n - 1], {
                                                  "lastSeen": 1000 * n,
                                                  "hidden": hidden
                                              }))
                users.push(Fixture.user(n, names[n - 1]))
                requests.push(Fixture.request(n, Messenger.ownPkHash, n % 2 === 0,
                                              names[n - 1] === "Eve" ? "pending" : "accepted"))
            }
            Records.store("contacts", contacts)
            Records.store("users", users)
            Records.store("friend_requests", requests)
        }
        function makePage(properties: var): var {
            const page = createTemporaryObject(pageComponent, host, properties ?? {})
            verify(page !== null)
            return page
        }
        function list(page: var): var {
            return findChild(page, "contactsList")
        }
        // The rows of the list in list order, each the list's delegate with its content.
        function rows(page: var): var {
            const view = list(page)
            const result = []
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i)
                if (item)
                    result.push(item)
            }
            return result
        }
        function names(page: var): var {
            return rows(page).filter(row => row.content.visible).map(row => row.content.name)
        }
        function rowNamed(page: var, name: string): var {
            return rows(page).find(row => row.content.name === name)
        }
        function waitForRows(page: var, count: int): void {
            tryCompare(list(page), "count", count, 3000)
            tryVerify(() => rows(page).every(row => row.content.user.valid || row.content.pkHash === ""), 3000)
        }
        // The texts of the visible items named objectName below item, in the order of their place.
        function texts(item: var, objectName: string): var {
            const found = []
            const walk = node => {
                if (!node.visible)
                    return
                if (node.objectName === objectName)
                    found.push({"text": node.text, "y": node.mapToItem(null, 0, 0).y})
                for (let i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(item)
            return found.sort((a, b) => a.y - b.y).map(entry => entry.text)
        }
        function visibleNamed(page: var, names: var): var {
            return names.filter(name => {
                                    const item = findChild(page, name)
                                    return item !== null && item.visible
                                })
        }

        function init() {
            Rig.reset()
            AppSettings.contactsSortOrder = ContactListModel.ByName
            fill()
        }

        function test_modes_data() {
            const buttons = ["sortRightButton", "addContactButton", "nextButton", "doneButton",
                             "closeButton", "contactsTabBar", "sendContactsButton"]
            return [{
                    "tag": "view",
                    "mode": ContactsPage.Mode.ModeView,
                    "listMode": MultiSelectListView.ViewMode.ModeView,
                    "buttons": ["sortRightButton", "addContactButton", "contactsTabBar"],
                    "names": ["Ann", "Bob", "Cid", "Dora", "Eve"],
                    "all": buttons
                }, {
                    "tag": "create group",
                    "mode": ContactsPage.Mode.ModeCreateGroup,
                    "listMode": MultiSelectListView.ViewMode.ModeMultiSelect,
                    "buttons": ["sortRightButton", "nextButton"],
                    "names": ["Ann", "Bob", "Cid", "Dora", "Eve"],
                    "all": buttons
                }, {
                    "tag": "send contacts",
                    "mode": ContactsPage.Mode.ModeSendContacts,
                    "listMode": MultiSelectListView.ViewMode.ModeMultiSelect,
                    "buttons": ["sortRightButton", "closeButton", "sendContactsButton"],
                    "names": ["My contact", "Ann", "Bob", "Cid", "Dora", "Eve"],
                    "all": buttons
                }, {
                    "tag": "select members",
                    "mode": ContactsPage.Mode.ModeSelectGroupMembers,
                    "listMode": MultiSelectListView.ViewMode.ModeMultiSelect,
                    "buttons": ["sortRightButton", "doneButton"],
                    "names": ["Ann", "Cid", "Dora", "Eve"],
                    "all": buttons
                }]
        }
        // The exclusions hold Bob in every mode; only the member picker leaves him out.
        function test_modes(data) {
            const page = makePage({
                                      "mode": data.mode,
                                      "excludeContacts": [Fixture.keyHash(2)]
                                  })
            compare(list(page).mode, data.listMode)
            waitForRows(page, data.names.length)
            compare(visibleNamed(page, data.all), data.buttons)
            compare(names(page), data.names)
            compare(page.popupView, data.mode === ContactsPage.Mode.ModeSendContacts
                    || data.mode === ContactsPage.Mode.ModeSelectGroupMembers)
            // Any search text takes the own contact away.
            findChild(page, "searchField").text = "A"
            tryCompare(list(page), "count", 1)
            compare(names(page), ["Ann"])
        }

        function test_returnKey_data() {
            return [{
                    "tag": "view",
                    "mode": ContactsPage.Mode.ModeView,
                    "views": 0,
                    "selected": 0
                }, {
                    "tag": "create group",
                    "mode": ContactsPage.Mode.ModeCreateGroup,
                    "views": 1,
                    "selected": 0
                }, {
                    "tag": "send contacts",
                    "mode": ContactsPage.Mode.ModeSendContacts,
                    "views": 0,
                    "selected": 0
                }, {
                    "tag": "select members",
                    "mode": ContactsPage.Mode.ModeSelectGroupMembers,
                    "views": 0,
                    "selected": 1
                }]
        }
        // Return in an empty picker still runs Next (an empty group) or Done.
        function test_returnKey(data) {
            const page = makePage({"mode": data.mode})
            let selected = []
            page.contactsSelected.connect(contacts => selected.push(contacts))
            waitForRows(page, data.mode === ContactsPage.Mode.ModeSendContacts ? 6 : 5)
            page.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(Journal.count("host", "changeView"), data.views)
            compare(selected.length, data.selected)
            if (data.views === 1) {
                const call = Journal.last("host", "changeView").arguments
                compare(call[0], "NewGroupInfoPage.qml")
                compare(call[1].pageChain, "newchat")
                compare(call[1].newGroupStructure.participants, [])
            }
            if (data.selected === 1)
                compare(selected[0], [])
        }

        // The checks keep the order they were made in, through Next, Done and Send alike.
        function test_checkOrder_data() {
            return [{
                    "tag": "next",
                    "mode": ContactsPage.Mode.ModeCreateGroup,
                    "button": "nextButton"
                }, {
                    "tag": "done",
                    "mode": ContactsPage.Mode.ModeSelectGroupMembers,
                    "button": "doneButton"
                }, {
                    "tag": "send",
                    "mode": ContactsPage.Mode.ModeSendContacts,
                    "button": "sendContactsButton"
                }]
        }
        function test_checkOrder(data) {
            const page = makePage({"mode": data.mode})
            let selected = null
            page.contactsSelected.connect(contacts => selected = contacts)
            waitForRows(page, data.mode === ContactsPage.Mode.ModeSendContacts ? 6 : 5)
            for (const name of ["Dora", "Ann", "Cid"])
                mouseClick(rowNamed(page, name).content)
            compare(page.selectedCount, 3)
            verify(page.hasSelectedItems)
            mouseClick(findChild(page, data.button))
            const expected = [Fixture.keyHash(4), Fixture.keyHash(1), Fixture.keyHash(3)]
            if (data.mode === ContactsPage.Mode.ModeCreateGroup) {
                compare(Journal.last("host", "changeView").arguments[1].newGroupStructure.participants,
                        expected)
                compare(page.newGroupStructure.participants, expected)
            } else {
                compare(selected, expected)
            }
        }

        function test_nonFriends_data() {
            return [{
                    "tag": "view",
                    "mode": ContactsPage.Mode.ModeView,
                    "pickable": true,
                    "note": false
                }, {
                    "tag": "create group",
                    "mode": ContactsPage.Mode.ModeCreateGroup,
                    "pickable": false,
                    "note": true
                }, {
                    "tag": "send contacts",
                    "mode": ContactsPage.Mode.ModeSendContacts,
                    "pickable": true,
                    "note": false
                }, {
                    "tag": "select members",
                    "mode": ContactsPage.Mode.ModeSelectGroupMembers,
                    "pickable": false,
                    "note": true
                }]
        }
        // Eve's request is still pending: no last-seen line anywhere; in the selection modes she
        // is dimmed, reads "Not added as a contact" and a click leaves her unchecked.
        function test_nonFriends(data) {
            const page = makePage({"mode": data.mode})
            waitForRows(page, data.mode === ContactsPage.Mode.ModeSendContacts ? 6 : 5)
            const eve = rowNamed(page, "Eve")
            const ann = rowNamed(page, "Ann")
            compare(eve.content.enabled, data.pickable)
            compare(findChild(eve.content, "notAContact").visible, data.note)
            compare(findChild(eve.content, "notAContact").text, "Not added as a contact")
            compare(findChild(eve.content, "contactLastSeen").visible, false)
            compare(findChild(ann.content, "notAContact").visible, false)
            compare(findChild(ann.content, "contactLastSeen").visible, true)
            if (data.mode === ContactsPage.Mode.ModeView)
                return
            compare(eve.opacity, data.pickable ? 1 : 0.3)
            mouseClick(eve.content)
            compare(eve.checked, data.pickable)
        }

        // A left click opens the chat, through the PIN popup when the contact has a PIN; the chat
        // already open is left alone; a right click opens the contact's menu in every mode.
        function test_rowClicks() {
            Records.store("contacts", Fixture.contact(2, "Bob", {"lastSeen": 2000, "pinPass": "1234"}))
            const page = makePage()
            waitForRows(page, 5)
            mouseClick(rowNamed(page, "Ann").content)
            compare(Journal.last("host", "openChat").arguments.slice(0, 2),
                    [Fixture.keyHash(1), PeerData.PeerTypeUser])
            Messenger.activeChat = Fixture.keyHash(1)
            mouseClick(rowNamed(page, "Ann").content)
            compare(Journal.count("host", "openChat"), 1, "the open chat is not opened again")
            mouseClick(rowNamed(page, "Bob").content)
            compare(Journal.count("host", "openChat"), 1, "a PIN comes first")
            const pin = Journal.last("host", "showPinPopup").arguments
            compare(pin[0].pkHash, Fixture.keyHash(2))
            pin[1]()
            compare(Journal.last("host", "openChat").arguments[0], Fixture.keyHash(2))

            const menu = findChild(page, "contactContextMenu")
            mouseClick(rowNamed(page, "Bob").content, 10, 10, Qt.RightButton)
            tryVerify(() => menu.menu.isOpen)
            tryCompare(menu, "visible", true)
            compare(menu.user.pkHash, Fixture.keyHash(2))
            compare(findChild(menu, "togglePinItem").text, "Clear PIN")
            compare(findChild(menu, "toggleHideChatItem").text, "Hide")
            menu.close()
            tryVerify(() => !menu.menu.isOpen)
        }

        // Sorted by activity, the contact's new activity moves its row while the PIN popup is
        // open: once the PIN is right the chat still opens, though the row that asked is gone.
        function test_pinCallbackOutlivesTheRow() {
            AppSettings.contactsSortOrder = ContactListModel.ByActivityTime
            Records.store("contacts", Fixture.contact(2, "Bob", {"lastSeen": 2000, "pinPass": "1234"}))
            const page = makePage()
            waitForRows(page, 5)
            tryVerify(() => rowNamed(page, "Bob") !== undefined, 3000, JSON.stringify(names(page)))
            testCase.heldRow = rowNamed(page, "Bob").content
            mouseClick(testCase.heldRow)
            const pin = Journal.last("host", "showPinPopup").arguments
            Records.store("contacts", Fixture.contact(2, "Bob", {"lastSeen": 9000, "pinPass": "1234"}))
            tryCompare(testCase, "heldRow", null)
            tryVerify(() => names(page)[0] === "Bob")
            pin[1]()
            compare(Journal.last("host", "openChat").arguments.slice(0, 2), [Fixture.keyHash(2), PeerData.PeerTypeUser])
        }

        // The same move while the contact's menu is open: each entry still acts on the contact,
        // though the row that opened the menu is gone.
        function test_menuOutlivesTheRow_data() {
            return [{
                    "tag": "Clear PIN",
                    "entry": "togglePinItem",
                    "call": "showPinPopup"
                }, {
                    "tag": "Hide",
                    "entry": "toggleHideChatItem",
                    "call": "showHidePopup"
                }, {
                    "tag": "Delete contact and chat",
                    "entry": "deleteContactAndChatItem",
                    "call": "showDeleteContactAndChatPopup"
                }]
        }
        function test_menuOutlivesTheRow(data) {
            AppSettings.contactsSortOrder = ContactListModel.ByActivityTime
            Records.store("contacts", Fixture.contact(2, "Bob", {"lastSeen": 2000, "pinPass": "1234"}))
            const page = makePage()
            waitForRows(page, 5)
            tryVerify(() => rowNamed(page, "Bob") !== undefined, 3000, JSON.stringify(names(page)))
            testCase.heldRow = rowNamed(page, "Bob").content
            const menu = findChild(page, "contactContextMenu")
            mouseClick(testCase.heldRow, 10, 10, Qt.RightButton)
            tryVerify(() => menu.menu.isOpen)
            tryCompare(menu, "visible", true)
            Records.store("contacts", Fixture.contact(2, "Bob", {"lastSeen": 9000, "pinPass": "1234"}))
            tryCompare(testCase, "heldRow", null)
            tryVerify(() => names(page)[0] === "Bob")
            compare(findChild(menu, "togglePinItem").text, "Clear PIN")
            const entry = findChild(menu, data.entry)
            waitForRendering(entry)
            mouseClick(entry)
            const call = Journal.last("host", data.call)
            verify(call.arguments !== undefined, data.call + " was not called")
            const target = call.arguments[0]
            compare(typeof target === "string" ? target : target.pkHash, Fixture.keyHash(2))
            tryVerify(() => !menu.menu.isOpen)
        }

        function test_contextMenuInPickers() {
            const page = makePage({"mode": ContactsPage.Mode.ModeSelectGroupMembers})
            waitForRows(page, 5)
            const menu = findChild(page, "contactContextMenu")
            mouseClick(rowNamed(page, "Ann").content, 10, 10, Qt.RightButton)
            tryVerify(() => menu.menu.isOpen)
            tryCompare(menu, "visible", true)
            compare(findChild(menu, "togglePinItem").text, "Set a PIN")
            findChild(menu, "deleteContactAndChatItem").clicked()
            compare(Journal.last("host", "showDeleteContactAndChatPopup").arguments,
                    [Fixture.keyHash(1), true])
            tryVerify(() => !menu.menu.isOpen)
            compare(rowNamed(page, "Ann").checked, false, "the right click checks nothing")
        }

        // By name a header per first character; by activity none; the hiding password reveals
        // the hidden contacts first under "Hidden Contacts", the rest under "Contacts".
        function test_sections() {
            Records.store("contacts", Fixture.contact(7, "Abe", {"lastSeen": 7000}))
            Records.store("users", Fixture.user(7, "Abe"))
            Records.store("friend_requests", Fixture.request(7, Messenger.ownPkHash, true, "accepted"))
            const page = makePage()
            waitForRows(page, 6)
            compare(texts(list(page), "sectionLabel"), ["A", "B", "C", "D", "E"])
            compare(names(page), ["Abe", "Ann", "Bob", "Cid", "Dora", "Eve"])

            findChild(page, "contactsSortMenu").choose(ContactListModel.ByActivityTime)
            tryVerify(() => names(page)[0] === "Abe" && names(page)[5] === "Ann")
            compare(texts(list(page), "sectionLabel"), [])

            AppSettings.hidePasswordValue = "Secret"
            const search = findChild(page, "searchField")
            search.text = "Secre"
            tryCompare(list(page), "count", 0)
            search.text = "Secret"
            tryVerify(() => names(page).indexOf("Fay") === 0)
            compare(texts(list(page), "sectionLabel"), ["Hidden Contacts"])
            // Opening a hidden contact's chat takes the password away again.
            mouseClick(rowNamed(page, "Fay").content)
            compare(Journal.last("host", "openChat").arguments[0], Fixture.keyHash(6))
            compare(search.text, "")
            tryVerify(() => names(page).indexOf("Fay") < 0)
        }

        // A hidden contact listed with the others whose name starts with the password.
        function test_hiddenAmongMatches() {
            Records.store("contacts", Fixture.contact(8, "Secretary", {"lastSeen": 8000}))
            Records.store("users", Fixture.user(8, "Secretary"))
            AppSettings.hidePasswordValue = "Secret"
            const page = makePage()
            waitForRows(page, 6)
            findChild(page, "searchField").text = "Secret"
            tryCompare(list(page), "count", 2)
            compare(names(page), ["Fay", "Secretary"])
            compare(texts(list(page), "sectionLabel"), ["Hidden Contacts", "Contacts"])
        }

        // A choice in the menu stores the order and ends the model's binding to the setting.
        function test_sortMenu() {
            const page = makePage()
            waitForRows(page, 5)
            const model = page.contactsModel
            const button = findChild(page, "sortRightButton")
            compare(model.sortOrder, ContactListModel.ByName)
            verify(String(button.icon.source).indexOf("sort-by-name") >= 0)
            AppSettings.contactsSortOrder = ContactListModel.ByActivityTime
            compare(model.sortOrder, ContactListModel.ByActivityTime, "bound to the setting")
            verify(String(button.icon.source).indexOf("sort-by-date") >= 0)

            const menu = findChild(page, "contactsSortMenu")
            mouseClick(button)
            tryVerify(() => menu.menu.isOpen)
            tryCompare(menu, "visible", true)
            mouseClick(findChild(menu, "sortByName"))
            tryVerify(() => !menu.menu.isOpen)
            compare(model.sortOrder, ContactListModel.ByName)
            compare(AppSettings.contactsSortOrder, ContactListModel.ByName)
            AppSettings.contactsSortOrder = ContactListModel.ByActivityTime
            compare(model.sortOrder, ContactListModel.ByName, "the menu's choice ended the binding")
            // A page made later starts from the stored order.
            const later = makePage()
            compare(later.contactsModel.sortOrder, ContactListModel.ByActivityTime)
        }

        function test_placeholder() {
            Records.clear("contacts")
            const page = makePage()
            const placeholder = findChild(page, "contactsPlaceholder")
            tryVerify(() => placeholder.visible)
            compare(placeholder.label, "You don't have any contacts yet")
            fill()
            tryVerify(() => !placeholder.visible)
            findChild(page, "searchField").text = "Zed"
            tryVerify(() => placeholder.visible)
            compare(placeholder.label, "No matches found for this")
        }

        function test_bubble_data() {
            return [{
                    "tag": "none",
                    "count": 0
                }, {
                    "tag": "one digit",
                    "count": 7
                }, {
                    "tag": "four digits",
                    "count": 1234
                }]
        }
        // 16 wide while the count's label is narrower, else the label and 6; the incoming
        // sub-tab's dot shows with it and moves its text by 12.
        function test_bubble(data) {
            Messenger.contacts.newRequestsCount = data.count
            const page = makePage()
            page.openContactsPage(1)
            const bubble = findChild(page, "requestsBubble")
            const label = findChild(bubble, "requestsCount")
            const dot = findChild(page, "incomingDot")
            compare(bubble.visible, data.count !== 0)
            compare(dot.visible, data.count !== 0)
            const incomingText = findChild(findChild(page, "incomingTabButton"), "tabLabel")
            compare(incomingText.leftPadding, data.count !== 0 ? 24 : 12)
            if (data.count === 0)
                return
            compare(label.text, String(data.count))
            compare(bubble.height, 16)
            compare(bubble.width, label.implicitWidth < 16 ? 16 : label.implicitWidth + 6)
            if (data.count > 1000)
                verify(bubble.width > 16)
            else
                compare(bubble.width, 16)
        }

        // The dot stands 6 before the text's start, at the right when mirrored, however wide the
        // bar makes the tab.
        function test_incomingDotBesideTheText_data() {
            return [{
                    "tag": "en"
                }, {
                    "tag": "ar"
                }]
        }
        function test_incomingDotBesideTheText(data) {
            Rig.setLanguage(data.tag)
            Messenger.contacts.newRequestsCount = 2
            const page = makePage()
            page.openContactsPage(1)
            const tab = findChild(page, "incomingTabButton")
            const text = findChild(tab, "tabLabel")
            const dot = findChild(page, "incomingDot")
            tryVerify(() => dot.visible && text.contentWidth > 0)
            compare(tab.LayoutMirroring.enabled, data.tag === "ar")
            for (const width of [tab.implicitWidth, tab.implicitWidth + 60]) {
                tab.width = width
                // The text is centred between its paddings.
                const textLeft = text.x + text.leftPadding
                        + (text.width - text.leftPadding - text.rightPadding - text.contentWidth) / 2
                if (data.tag === "ar")
                    fuzzyCompare(dot.x, textLeft + text.contentWidth + 6, 0.5)
                else
                    fuzzyCompare(dot.x + dot.width + 6, textLeft, 0.5)
            }
        }

        // The tabs clear the search text; the section coming back shows the contacts tab; a
        // scroll to the top while the requests show switches back.
        function test_tabs() {
            const page = makePage()
            const search = findChild(page, "searchField")
            search.text = "An"
            page.openContactsPage(1)
            verify(page.isRequestsVisible)
            compare(search.text, "")
            compare(visibleNamed(page, ["sortRightButton"]), [], "no sorting of requests")
            search.text = "Bo"
            page.openContactsPage(0)
            compare(search.text, "")
            page.openContactsPage(1)
            page.scrollToTop()
            verify(!page.isRequestsVisible)
        }

        // The section coming back shows the contacts tab, whichever tab was shown before.
        function test_sectionShownAgain() {
            const sections = createTemporaryObject(sectionsComponent, host)
            sections.page.openContactsPage(1)
            verify(sections.page.isRequestsVisible)
            sections.currentIndex = 1
            verify(sections.page.isRequestsVisible, "the flags stay while another section shows")
            sections.currentIndex = 0
            verify(!sections.page.isRequestsVisible)
        }

        // Escape in the search field clears it and hands the focus to the right pane.
        function test_searchEscape() {
            const page = makePage()
            const search = findChild(page, "searchField")
            search.forceActiveFocus()
            keyClick("B")
            compare(search.text, "B")
            keyClick(Qt.Key_Escape)
            compare(search.text, "")
            verify(!search.activeFocus)
            compare(Journal.count("host", "focusToRightPane"), 1)
        }

        // Opening the incoming sub-tab clears the notifications of pending requests, the outgoing
        // one those of declined requests, the declined one none; a first click on another
        // sub-tab only selects it.
        function test_requestSubTabs() {
            const page = makePage()
            page.openContactsPage(1)
            compare(Journal.last("contacts", "hideFriendRequestNotifications").arguments, ["pending"])
            mouseClick(findChild(page, "outgoingTabButton"))
            verify(page.isOutgoingRequestsVisible)
            compare(page.prevRequestTab, ContactsPage.RequestType.Outgoing)
            compare(Journal.last("contacts", "hideFriendRequestNotifications").arguments, ["rejected"])
            const count = Journal.count("contacts", "hideFriendRequestNotifications")
            mouseClick(findChild(page, "rejectedTabButton"))
            verify(page.isRejectedRequestsVisible)
            compare(Journal.count("contacts", "hideFriendRequestNotifications"), count)
            page.openRequetsPage(0)
            verify(page.isIncomingRequestsVisible)
            compare(page.prevRequestTab, ContactsPage.RequestType.Rejected, "openRequetsPage keeps it")
            compare(Journal.count("contacts", "hideFriendRequestNotifications"), count + 1)
        }

        // The incoming list's empty state has the hint alone; the others their icon and title;
        // the declined list's tip shows only over rows.
        function test_requestPlaceholders() {
            Records.clear("friend_requests")
            const page = makePage()
            page.openContactsPage(1)
            const check = (listName, icon, title, hint) => {
                const placeholder = findChild(findChild(page, listName), "requestsPlaceholder")
                tryVerify(() => placeholder.visible)
                compare(findChild(placeholder, "requestsPlaceholderIcon").visible, icon)
                compare(findChild(placeholder, "requestsPlaceholderTitle").visible, title !== "")
                compare(findChild(placeholder, "requestsPlaceholderTitle").text, title)
                compare(findChild(placeholder, "requestsPlaceholderHint").text, hint)
            }
            check("newRequestListView", false, "",
                  "You have no contact requests yet. Once you receive them, they'll appear here")
            page.openRequetsPage(1)
            check("outgoingRequestListView", true, "No sent requests",
                  "After you send a contact request, it will appear here")
            page.openRequetsPage(2)
            check("rejectedRequestListView", true, "No declined requests",
                  "After you decline a request, it will appear here")
            const tip = findChild(page, "rejectedTip")
            compare(tip.visible, false)
            Records.store("friend_requests", Fixture.request(5, Messenger.ownPkHash, true, "rejected",
                                                             {"name": "Eve"}))
            tryVerify(() => tip.visible)
            compare(findChild(findChild(page, "rejectedRequestListView"), "requestsPlaceholder").visible,
                    false)
        }

        // The lists: pending incoming, sent (pending or declined by the other side), declined by
        // the user; a request in its rejection countdown is in none; the search filters all.
        function test_requestLists() {
            Records.clear("friend_requests")
            Records.store("friend_requests", [
                              Fixture.request(1, Messenger.ownPkHash, true, "pending", {"name": "Ann"}),
                              Fixture.request(2, Messenger.ownPkHash, true, "pending",
                                              {"name": "Bob", "temporarilyHidden": true}),
                              Fixture.request(3, Messenger.ownPkHash, false, "pending", {"name": "Cid"}),
                              Fixture.request(4, Messenger.ownPkHash, false, "rejected", {"name": "Dora"}),
                              Fixture.request(5, Messenger.ownPkHash, true, "rejected", {"name": "Eve"}),
                              Fixture.request(6, Messenger.ownPkHash, true, "accepted", {"name": "Fay"})
                          ])
            const page = makePage()
            page.openContactsPage(1)
            // The names the list's model holds: a list not shown makes no rows.
            const listed = listName => {
                const view = findChild(page, listName)
                const result = []
                for (let i = 0; i < view.count; ++i)
                    result.push(Rig.modelData(view.model, i, "name"))
                return result.sort()
            }
            tryCompare(findChild(page, "outgoingRequestListView"), "count", 2)
            compare(listed("newRequestListView"), ["Ann"])
            compare(listed("outgoingRequestListView"), ["Cid", "Dora"])
            compare(listed("rejectedRequestListView"), ["Eve"])
            findChild(page, "searchField").text = "D"
            tryCompare(findChild(page, "outgoingRequestListView"), "count", 1)
            compare(listed("outgoingRequestListView"), ["Dora"])
            compare(listed("newRequestListView"), [])
        }
    }
}
