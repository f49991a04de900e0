import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane

// The contact list, in four modes: the contacts tab of the main window (browse and search, open
// a chat, the friend requests tab, the context menu of a contact) and three pickers other
// screens embed: the contacts of a new group, the contact cards to send and the new members of a
// group or a call. The search text filters every list of the page; typed exactly, the hiding
// password also reveals the hidden contacts. The order of the list follows the stored choice
// until the page's own sort menu makes one. In the pickers the checks keep the order they were
// made in. The keyboard reaches everything: Down goes from the search field into the list, the
// arrows move in it, Return opens the chat (or runs Next or Done in a picker), Space checks a
// row of a picker and the menu key opens a contact's menu.
Page {
    id: page

    enum Mode {
        ModeView,
        ModeCreateGroup,
        ModeSendContacts,
        ModeSelectGroupMembers
    }
    enum RequestType {
        Incoming,
        Outgoing,
        Rejected
    }

    property int mode: ContactsPage.Mode.ModeView
    // Handed on by Next; a new one every time.
    property var newGroupStructure: null
    // Key hashes left out of the list, in the member picker only.
    property var excludeContacts: []
    property bool popupView: page.mode === ContactsPage.Mode.ModeSendContacts
                             || page.mode === ContactsPage.Mode.ModeSelectGroupMembers
    readonly property bool hasSelectedItems: listView.hasSelectedItems
    readonly property int selectedCount: listView.selectedCount
    property color searchFieldBackgroundColor: Theme.surfaceLowerColor
    readonly property alias contactsModel: contactListModel
    property bool rightSort: true
    property bool showDone: true
    property bool showClose: false
    readonly property int listContentHeight: listView.contentHeight
    // The tab bar and the friend requests tab belong to the contacts tab alone.
    readonly property bool requestsAvailable: page.mode === ContactsPage.Mode.ModeView
    readonly property bool isSelectionMode: page.mode === ContactsPage.Mode.ModeCreateGroup
                                            || page.mode === ContactsPage.Mode.ModeSelectGroupMembers
    readonly property bool isRequestsVisible: page.requestsAvailable && stack.currentIndex === 1
    readonly property bool isIncomingRequestsVisible: page.isRequestsVisible
                                                      && requestsTab.tabBar.currentIndex === ContactsPage.RequestType.Incoming
    readonly property bool isOutgoingRequestsVisible: page.isRequestsVisible
                                                      && requestsTab.tabBar.currentIndex === ContactsPage.RequestType.Outgoing
    readonly property bool isRejectedRequestsVisible: page.isRequestsVisible
                                                      && requestsTab.tabBar.currentIndex === ContactsPage.RequestType.Rejected
    // The sub-tab whose button was clicked last.
    property int prevRequestTab: ContactsPage.RequestType.Incoming
    readonly property alias searchText: search.text

    // The checked key hashes, in the order they were checked.
    signal contactsSelected(var contacts)
    signal close

    function nextButtonAction(): void {
        page.newGroupStructure = Messenger.groups.makeNewGroupStructure()
        page.newGroupStructure.participants = listView.getCheckedIndexes()
        changeView("NewGroupInfoPage.qml", {
                       "newGroupStructure": page.newGroupStructure,
                       "pageChain": "newchat"
                   })
    }
    function doneButtonAction(): void {
        page.contactsSelected(listView.getCheckedIndexes())
    }
    function openContactsPage(index: int): void {
        tabBar.setCurrentIndex(index)
    }
    function openRequetsPage(index: int): void {
        requestsTab.tabBar.setCurrentIndex(index)
    }
    // A second click on the shown sub-tab (or any on the Requests tab) takes its list back to its
    // start; the first click on another sub-tab only selects it.
    function scrollRequestsToTop(requestType: int): void {
        if (page.prevRequestTab !== requestType) {
            page.prevRequestTab = requestType
            return
        }
        if (page.isIncomingRequestsVisible)
            page.__resetList(newRequestListModel, requestsTab.incomingList)
        else if (page.isOutgoingRequestsVisible)
            page.__resetList(outgoingRequestModel, requestsTab.outgoingList)
        else if (page.isRejectedRequestsVisible)
            page.__resetList(rejectedRequestModel, requestsTab.rejectedList)
    }
    function scrollToTop(): void {
        if (page.isRequestsVisible) {
            page.openContactsPage(0)
            return
        }
        page.__resetList(contactListModel, listView)
    }
    function __resetList(model: var, view: var): void {
        model.resetToBeginning()
        view.positionViewAtBeginning()
    }
    function __applyMode(): void {
        switch (page.mode) {
        case ContactsPage.Mode.ModeView:
            listView.mode = MultiSelectListView.ViewMode.ModeView
            break
        case ContactsPage.Mode.ModeCreateGroup:
        case ContactsPage.Mode.ModeSendContacts:
        case ContactsPage.Mode.ModeSelectGroupMembers:
            listView.mode = MultiSelectListView.ViewMode.ModeMultiSelect
            break
        default:
            console.error("Unprocessed ContactsPage.Mode value: " + page.mode)
        }
    }
    function __returnAction(): void {
        console.info("return", page.mode)
        if (page.mode === ContactsPage.Mode.ModeCreateGroup)
            page.nextButtonAction()
        else if (page.mode === ContactsPage.Mode.ModeSelectGroupMembers)
            page.doneButtonAction()
    }
    // A left click on a row of the contacts tab, or Return on it.
    function __openRow(row: var): void {
        if (Messenger.activeChat === row.pkHash)
            return
        if ((row.contact.pinPass ?? "") !== "")
            showPinPopup(row.user, page.__openingOf(row))
        else
            row.doOpenChat()
    }
    // What the row's doOpenChat does, made here of the row's values: behind the PIN popup it
    // runs later, when the row may be gone (a contact's new activity moves it in the list sorted
    // by activity), and a destroyed row's methods must not be called.
    function __openingOf(row: var): var {
        const pkHash = row.pkHash
        const hidden = row.user.valid && row.user.hidden
        return () => {
            openChat(pkHash, PeerData.PeerTypeUser)
            if (hidden)
                search.clear()
        }
    }
    function __openMenu(row: var, x: real, y: real): void {
        const point = row.mapToItem(mainWindow.contentItem, x, y)
        contactContextMenu.openId(row.user, row.contact.hidden === true, point)
    }

    objectName: "contactsPage"
    // Return acts in the pickers alone; the contacts tab takes no focus, which on the window's
    // stack of tabs it would keep while another tab is shown, above the window's shortcuts.
    focus: page.mode === ContactsPage.Mode.ModeCreateGroup
           || page.mode === ContactsPage.Mode.ModeSelectGroupMembers
    //% "Contacts"
    title: qsTrId("ContactListViewController.Title")
    showBackButton: false
    showBeta: !page.showBackButton && page.mode === ContactsPage.Mode.ModeView
    headerTopPadding: page.popupView ? px(16) : px(18)
    headerBottomPadding: page.popupView ? px(16) : px(18)

    onModeChanged: page.__applyMode()
    onIsIncomingRequestsVisibleChanged: {
        if (page.isIncomingRequestsVisible)
            Messenger.contacts.hideFriendRequestNotifications("pending")
    }
    onIsOutgoingRequestsVisibleChanged: {
        if (page.isOutgoingRequestsVisible)
            Messenger.contacts.hideFriendRequestNotifications("rejected")
    }
    Component.onCompleted: {
        page.__applyMode()
        contactListModel.sortOrder = Qt.binding(() => AppSettings.contactsSortOrder)
    }
    onTabShownChanged: {
        if (page.tabShown && page.mode === ContactsPage.Mode.ModeView)
            page.openContactsPage(0)
    }
    Keys.onReturnPressed: page.__returnAction()
    Keys.onEnterPressed: page.__returnAction()

    leftItems: [
        ContactsSortButton {
            id: sortLeftButton

            objectName: "sortLeftButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            model: contactListModel
            menu: sortingMenu
            visible: !page.rightSort && !page.isRequestsVisible
        }
    ]
    rightItems: [
        ContactsSortButton {
            id: sortRightButton

            objectName: "sortRightButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            model: contactListModel
            menu: sortingMenu
            visible: page.rightSort && !page.isRequestsVisible
        },
        ToolButton {
            id: addContactButton

            objectName: "addContactButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: page.mode === ContactsPage.Mode.ModeView
            icon.source: Theme.image("Icon/24/line/add_contact")
            onClicked: {
                const point = addContactButton.mapToItem(mainWindow.contentItem,
                                                         addContactButton.pressX,
                                                         addContactButton.pressY)
                addContactMenu.popup(point.x, point.y)
            }
        },
        TextButton {
            id: nextButton

            objectName: "nextButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: page.mode === ContactsPage.Mode.ModeCreateGroup
            //% "Next"
            text: qsTrId("button.next")
            onClicked: page.nextButtonAction()
        },
        TextButton {
            id: doneButton

            objectName: "doneButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: page.mode === ContactsPage.Mode.ModeSelectGroupMembers && page.showDone
            //% "Done"
            text: qsTrId("done")
            onClicked: page.doneButtonAction()
        },
        ToolButton {
            id: closeButton

            objectName: "closeButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: page.mode === ContactsPage.Mode.ModeSendContacts || page.showClose
            highlighted: false
            icon.source: Theme.image("Icon/24/line/Close")
            onClicked: page.close()
        }
    ]

    ContactListModel {
        id: contactListModel

        objectName: "contactListModel"
        persistor: Messenger.db.contacts
        showMyContact: page.mode === ContactsPage.Mode.ModeSendContacts
        nameFilter: search.text
        excludeContacts: page.mode === ContactsPage.Mode.ModeSelectGroupMembers ? page.excludeContacts : []
        showHidden: AppSettings.hasHidePassword && AppSettings.checkHidePassword(search.text)
        scrollPosition: listView.visibleArea.yPosition + listView.visibleArea.heightRatio / 2
    }
    FriendRequestListModel {
        id: newRequestListModel

        objectName: "newRequestListModel"
        persistor: Messenger.db.friendRequests
        status: "incoming"
        nameFilter: search.text
        scrollPosition: requestsTab.incomingList.visibleArea.yPosition
                        + requestsTab.incomingList.visibleArea.heightRatio / 2
    }
    FriendRequestListModel {
        id: outgoingRequestModel

        objectName: "outgoingRequestModel"
        persistor: Messenger.db.friendRequests
        status: "outgoing"
        nameFilter: search.text
        scrollPosition: requestsTab.outgoingList.visibleArea.yPosition
                        + requestsTab.outgoingList.visibleArea.heightRatio / 2
    }
    FriendRequestListModel {
        id: rejectedRequestModel

        objectName: "rejectedRequestModel"
        persistor: Messenger.db.friendRequests
        status: "rejected"
        nameFilter: search.text
        scrollPosition: requestsTab.rejectedList.visibleArea.yPosition
                        + requestsTab.rejectedList.visibleArea.heightRatio / 2
    }

    ContactsSortMenu {
        id: sortingMenu

        objectName: "contactsSortMenu"
        model: contactListModel
    }
    PopupMenu {
        id: addContactMenu

        objectName: "addContactMenu"

        MenuItem {
            id: addContactByLinkItem

            objectName: "addContactByLinkItem"
            icon.source: Theme.image("Icon/16/line/add-user")
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Import contact"
            text: qsTrId("AppMainController.Alert.Title.ContactImportURL")
            onClicked: {
                pushPopup("./contacts/AddContactPopup.qml")
                addContactMenu.close()
            }
        }
    }
    // The right-click menu of a contact row.
    ContactContextMenu {
        id: contactContextMenu

        objectName: "contactContextMenu"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HorizontalLine {
            Layout.fillWidth: true
            visible: !page.popupView
        }
        Item {
            objectName: "searchPane"
            Layout.fillWidth: true
            Layout.preferredHeight: px(52)

            SearchField {
                id: search

                objectName: "searchField"
                anchors.fill: parent
                anchors.leftMargin: px(16)
                anchors.rightMargin: px(16)
                anchors.topMargin: px(8)
                anchors.bottomMargin: page.popupView ? px(12) : px(8)
                backgroundColor: page.searchFieldBackgroundColor

                Keys.onEscapePressed: {
                    search.clear()
                    search.focus = false
                    focusToRightPane()
                }
                Keys.onDownPressed: {
                    const list = stack.currentIndex === 0 ? listView : requestsTab.tabBar
                    list.forceActiveFocus()
                }
            }
        }
        HorizontalLine {
            Layout.fillWidth: true
            visible: !page.popupView
        }
        SelectedParticipantsFlow {
            id: selectedParticipants

            objectName: "selectedParticipants"
            Layout.fillWidth: true
            Layout.margins: px(8)
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            listView: listView
            visible: page.mode === ContactsPage.Mode.ModeCreateGroup
                     && selectedParticipants.participantsCount > 0
        }
        HorizontalLine {
            Layout.fillWidth: true
            visible: selectedParticipants.visible
        }
        TabBar {
            id: tabBar

            objectName: "contactsTabBar"
            Layout.fillWidth: true
            Layout.preferredHeight: px(36)
            Layout.topMargin: px(8)
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            visible: page.requestsAvailable

            onCurrentIndexChanged: search.clear()

            TabButton {
                id: contactsTabButton

                objectName: "contactsTabButton"
                //% "Contacts"
                text: qsTrId("contacts.title")
            }
            TabButton {
                id: requestsTabButton

                objectName: "requestsTabButton"

                onClicked: page.scrollRequestsToTop(page.prevRequestTab)

                contentItem: RequestsTabContent {
                    checked: requestsTabButton.checked
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(8)
        }
        StackLayout {
            id: stack

            objectName: "contactsStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.requestsAvailable ? tabBar.currentIndex : 0

            Item {
                objectName: "contactsTab"

                MultiSelectListView {
                    id: listView

                    objectName: "contactsList"
                    anchors.fill: parent
                    mirrored: true
                    clip: true
                    idFieldName: "pkHash"
                    splitterLeftPadding: page.popupView ? px(16) : px(68)
                    splitterRightPadding: page.popupView ? px(16) : 0
                    model: contactListModel
                    itemDelegate: contactRow
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    currentIndex: -1
                    highlightFollowsCurrentItem: true
                    section.property: contactListModel.showHidden
                                      ? "hidden"
                                      : contactListModel.sortOrder === ContactListModel.ByName ? "name" : ""
                    section.criteria: contactListModel.showHidden ? ViewSection.FullString : ViewSection.FirstCharacter
                    section.delegate: Component {
                        ContactsSectionDelegate {
                            model: contactListModel
                        }
                    }
                    QQC.ScrollBar.vertical: AutoHideScrollBar {
                        rightPadding: px(4)
                    }

                    onActiveFocusChanged: {
                        if (listView.activeFocus && listView.currentIndex < 0 && listView.count > 0)
                            listView.currentIndex = 0
                    }
                    Keys.onUpPressed: event => {
                        if (listView.currentIndex <= 0)
                            search.forceActiveFocus()
                        else
                            event.accepted = false
                    }
                    Keys.onReturnPressed: event => {
                        const row = listView.currentItem ? listView.currentItem.content : null
                        if (page.mode === ContactsPage.Mode.ModeView && row)
                            page.__openRow(row)
                        else
                            event.accepted = false
                    }
                    Keys.onEnterPressed: event => {
                        const row = listView.currentItem ? listView.currentItem.content : null
                        if (page.mode === ContactsPage.Mode.ModeView && row)
                            page.__openRow(row)
                        else
                            event.accepted = false
                    }
                    Keys.onSpacePressed: event => {
                        if (listView.mode === MultiSelectListView.ViewMode.ModeMultiSelect && listView.currentItem)
                            listView.currentItem.click()
                        else
                            event.accepted = false
                    }
                    Keys.onMenuPressed: {
                        const row = listView.currentItem ? listView.currentItem.content : null
                        if (row)
                            page.__openMenu(row, row.width / 2, row.height / 2)
                    }
                }
                Placeholder {
                    id: placeholder

                    objectName: "contactsPlaceholder"
                    anchors.centerIn: parent
                    visible: listView.count === 0
                    source: Theme.image("Illustration/Contacts")
                    labelFont: Theme.boldBodyFont
                    label: search.text === ""
                           //% "You don't have any contacts yet"
                           ? qsTrId("ContactsTab.EmptyContactsListPlaceholder")
                           //% "No matches found for this"
                           : qsTrId("ContactListViewController.Cap.TitleInSearch")
                }
            }

            FriendRequestsTab {
                id: requestsTab

                objectName: "requestsTab"
                incomingModel: newRequestListModel
                outgoingModel: outgoingRequestModel
                rejectedModel: rejectedRequestModel
                incomingShown: page.isIncomingRequestsVisible
                outgoingShown: page.isOutgoingRequestsVisible
                rejectedShown: page.isRequestsVisible
                onTabClicked: requestType => page.scrollRequestsToTop(requestType)
            }
        }
        Button {
            objectName: "sendContactsButton"
            Layout.fillWidth: true
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            Layout.topMargin: px(12)
            Layout.bottomMargin: px(16)
            highlighted: true
            visible: page.mode === ContactsPage.Mode.ModeSendContacts
            enabled: listView.hasSelectedItems
            //% "Send"
            text: qsTrId("send.send")
            onClicked: page.doneButtonAction()
        }
    }

    Component {
        id: contactRow

        // Opening a hidden contact's chat clears the revealing search text, so that the hidden
        // contacts leave the list again.
        ContactsListRow {
            id: row

            contact: model
            list: listView
            rightPane: page.rightPaneStackView
            isSelectionMode: page.isSelectionMode
            onClicked: page.__openRow(row)
            onMenuRequested: (x, y) => page.__openMenu(row, x, y)
            onHiddenChatOpened: search.clear()
        }
    }
}
