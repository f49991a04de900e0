import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The chats tab: every chat with a last message and the favourites chat, newest first. A click
// (or Return on the row chosen with the arrow keys) opens a chat in the right pane; the main
// window moves to the next, previous or n-th chat through selectNextChat, selectPrevChat and
// selectByIndex. The search filters the list by name at every keystroke, reveals the hidden
// chats while the hiding password stands in it, and searches the messages in four more tabs
// once the text has settled; clearing the text returns to the chat list.
PageWithSearch {
    id: root

    property bool nextChatProcessed: true
    property bool prevChatProcessed: true
    readonly property alias chatList: chatList
    readonly property alias chatsModel: chatsModel
    readonly property alias searchTabBar: searchTabBar
    // The menus are made at their first opening: each is a window of its own, and most starts
    // open neither.
    readonly property ChatContextMenu chatContextMenu: chatContextMenuLoader.item as ChatContextMenu
    readonly property PopupMenu createChatMenu: createChatMenuLoader.item as PopupMenu
    // The message tabs while the search is active, else empty.
    readonly property var messageTabs: root.__loaded([messagesTabLoader.item, mediaTabLoader.item,
                                                     filesTabLoader.item, linksTabLoader.item])

    // The contacts page's Mode.ModeCreateGroup: its contact picker of a new group.
    readonly property int contactsModeCreateGroup: 1

    signal nextChatRequested
    signal prevChatRequested
    signal selectByIndex(int idx)

    function selectNextChat(): void {
        root.nextChatProcessed = false
        root.nextChatRequested()
    }

    function selectPrevChat(): void {
        root.prevChatProcessed = false
        root.prevChatRequested()
    }

    function scrollToTop(): void {
        chatsModel.resetToBeginning()
        chatList.positionViewAtBeginning()
    }

    // The items of the loaders that hold one.
    function __loaded(items): var {
        return items.filter(item => !!item)
    }

    // The right pane's current page, or null.
    function __rightPage(): var {
        return root.rightPaneStackView ? root.rightPaneStackView.currentItem : null
    }

    // The chat with this peer id is the one the right pane shows.
    function isCurrentChat(peerId: string): bool {
        const page = root.__rightPage()
        return !!page && !!page.peer && page.peer.peerId === peerId
    }

    // The right pane shows a page of no chat, contact or group (one without a peer at all).
    function __rightPageHasNoPeer(): bool {
        const page = root.__rightPage()
        return !page || !("peer" in page)
    }

    function __openContextMenu(row: var, mouse: var): void {
        const point = row.mapToItem(mainWindow.contentItem, mouse.x, mouse.y)
        chatContextMenuLoader.active = true
        root.chatContextMenu.openId(row.user, row.group, row.chatInfo, row.groupMemberInfo,
                               !!row.chat && row.chat.hidden, point)
    }

    // The list of the tab shown: the chat list or a message tab's.
    function __currentList(): var {
        const tab = [null, messagesTabLoader, mediaTabLoader, filesTabLoader, linksTabLoader][searchTabBar.currentIndex]
        return tab ? (tab.item ? tab.item.list : null) : chatList
    }

    // The row the arrow keys stand on, as if clicked.
    function __clickCurrentRow(): void {
        const entry = chatList.currentItem as Loader
        const row = entry ? entry.item as T.AbstractButton : null
        if (row)
            row.clicked()
    }

    function __focusList(): void {
        const list = root.__currentList()
        if (!list || list.count === 0)
            return
        if (list.currentIndex < 0)
            list.currentIndex = 0
        list.forceActiveFocus()
    }

    showBackButton: false
    //% "Chats"
    title: qsTrId("ChatListViewController.Title")
    rightItems: [
        ToolButton {
            id: addButton

            objectName: "createChatButton"
            icon.source: Theme.image("Icon/24/line/add")
            onClicked: {
                const point = addButton.mapToItem(mainWindow.contentItem, addButton.pressX, addButton.pressY)
                createChatMenuLoader.active = true
                root.createChatMenu.popup(point.x, point.y)
            }
        }
    ]

    onSearchFocused: {
        // The first tab in view: at the strip's right end in a mirrored layout.
        tabStrip.contentX = root.LayoutMirroring.enabled ? Math.max(0, tabStrip.contentWidth - tabStrip.width) : 0
        if (!root.activeSearch)
            searchTabBar.setCurrentIndex(0)
    }
    onSearchHiding: {
        searchTabBar.setCurrentIndex(0)
        for (const tab of root.messageTabs)
            tab.reset()
    }

    // Down or Return in the search field goes to the list of the tab shown.
    onDownFromSearch: root.__focusList()

    Connections {
        target: root.searchField

        function onAccepted(): void {
            root.__focusList()
        }
        // A cleared text leaves nothing to search: back to the chat list, which lists every chat
        // again, not a message tab listing every message.
        function onTextChanged(): void {
            if (root.searchField.text === "")
                searchTabBar.setCurrentIndex(0)
        }
    }

    Flickable {
        id: tabStrip

        objectName: "tabStrip"
        Layout.fillWidth: true
        Layout.preferredHeight: searchTabBar.height
        contentWidth: searchTabBar.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        visible: root.activeSearch

        T.TabBar {
            id: searchTabBar

            // The room beside each title: the column's width left by the five titles, shared alike,
            // so every tab is as wide as its title needs and the gaps between titles are even; the
            // strip scrolls only below 4 px.
            readonly property real titlesWidth: chatsTab.textItem.contentWidth + messagesTab.textItem.contentWidth
                                                + mediaTab.textItem.contentWidth + filesTab.textItem.contentWidth
                                                + linksTab.textItem.contentWidth
            readonly property real titlePadding: Math.max(px(4), (tabStrip.width - titlesWidth) / 10)

            objectName: "searchTabBar"
            width: Math.max(tabStrip.width, searchTabBar.contentWidth)
            height: root.activeSearch ? searchTabBar.contentHeight : 0
            visible: root.activeSearch
            background: null
            contentItem: ListView {
                model: searchTabBar.contentModel
                currentIndex: searchTabBar.currentIndex
                orientation: ListView.Horizontal
                interactive: false
            }

            SearchTabButton {
                id: chatsTab

                objectName: "chatsTabButton"
                tabbar: searchTabBar
                textLeftPadding: searchTabBar.titlePadding
                textRightPadding: searchTabBar.titlePadding
                index: 0
                width: implicitWidth
                //% "Chats"
                text: qsTrId("MessageSearch.TabBar.Chats")
            }
            SearchTabButton {
                id: messagesTab

                objectName: "messagesTabButton"
                tabbar: searchTabBar
                textLeftPadding: searchTabBar.titlePadding
                textRightPadding: searchTabBar.titlePadding
                index: 1
                width: implicitWidth
                //% "Messages"
                text: qsTrId("MessageSearch.Messages")
            }
            SearchTabButton {
                id: mediaTab

                objectName: "mediaTabButton"
                tabbar: searchTabBar
                textLeftPadding: searchTabBar.titlePadding
                textRightPadding: searchTabBar.titlePadding
                index: 2
                width: implicitWidth
                //% "Media"
                text: qsTrId("MessageSearch.TabBar.Media")
            }
            SearchTabButton {
                id: filesTab

                objectName: "filesTabButton"
                tabbar: searchTabBar
                textLeftPadding: searchTabBar.titlePadding
                textRightPadding: searchTabBar.titlePadding
                index: 3
                width: implicitWidth
                //% "Files"
                text: qsTrId("MessageSearch.TabBar.Files")
            }
            SearchTabButton {
                id: linksTab

                objectName: "linksTabButton"
                tabbar: searchTabBar
                textLeftPadding: searchTabBar.titlePadding
                textRightPadding: searchTabBar.titlePadding
                index: 4
                width: implicitWidth
                //% "Links"
                text: qsTrId("MessageSearch.TabBar.Links")
            }
        }

        // The wheel flicks the strip sideways.
        WheelHandler {
            target: null
            onWheel: event => tabStrip.flick(event.angleDelta.y * 5, 0)
        }
    }

    HorizontalLine {
        visible: root.activeSearch
    }

    StackLayout {
        objectName: "tabPages"
        Layout.fillWidth: true
        Layout.fillHeight: true
        currentIndex: searchTabBar.currentIndex

        Item {
            objectName: "chatListPage"

            Label {
                objectName: "noResultsLabel"
                anchors.centerIn: parent
                visible: chatList.count === 0
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                //% "No results"
                text: qsTrId("MessageSearch.NoResults")
            }

            ListView {
                id: chatList

                objectName: "chatList"
                anchors.fill: parent
                clip: true
                currentIndex: -1
                activeFocusOnTab: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                // While the list scrolls, the rows ahead are built in the background, so that a
                // row is ready when it comes into view. Only then: a search shrinking the list
                // while such a row is being built makes Qt 6.4's view cancel it past the model's
                // end with a warning.
                cacheBuffer: chatList.moving && !root.activeSearch ? px(360) : 0
                ScrollBar.vertical: AutoHideScrollBar {}

                model: ChatListModel {
                    id: chatsModel

                    persistor: Messenger.db.chats
                    nameFilter: root.searchField.text
                    showHidden: AppSettings.hasHidePassword && AppSettings.verifyHidePassword(root.searchField.text)
                    scrollPosition: chatList.visibleArea.yPosition + chatList.visibleArea.heightRatio / 2
                }

                section.property: chatsModel.showHidden ? "hidden" : ""
                section.delegate: Rectangle {
                    required property string section

                    width: ListView.view.width
                    height: chatsModel.showHidden ? sectionRow.implicitHeight : 0
                    color: Theme.surfaceUpperColor

                    Label {
                        id: sectionRow

                        objectName: "sectionLabel"
                        padding: px(6)
                        leftPadding: px(16)
                        font: Theme.boldBodyFont
                        color: Theme.textSecondaryColor
                        text: parent.section === "true"
                              //% "Hidden Chats"
                              ? qsTrId("ChatsPage.Section.HiddenChats")
                              //% "Chats"
                              : qsTrId("ChatsPage.Section.Chats")
                    }
                }

                Keys.onReturnPressed: {
                    root.__clickCurrentRow()
                }
                Keys.onEnterPressed: {
                    root.__clickCurrentRow()
                }
                Keys.onEscapePressed: {
                    if (root.activeSearch)
                        root.focusToSearch()
                    else
                        focusToRightPane()
                }

                delegate: Loader {
                    id: entry

                    required property var model
                    required property int index
                    readonly property bool keyFocused: entry.ListView.isCurrentItem && chatList.activeFocus

                    width: ListView.view.width
                    sourceComponent: root.activeSearch ? searchRowComponent : chatRowComponent

                    Component {
                        id: chatRowComponent

                        ChatItemDelegate {
                            id: row

                            chat: entry.model
                            width: entry.width
                            isCurrentItem: root.isCurrentChat(row.contactPkHash)
                            keyFocused: entry.keyFocused
                            onOpenContextMenu: mouse => root.__openContextMenu(row, mouse)
                            afterChatOpened: root.searchField.hideSearch

                            Connections {
                                target: root

                                function onNextChatRequested(): void {
                                    if (root.nextChatProcessed)
                                        return
                                    if (row.isCurrentItem) {
                                        root.nextChatProcessed = true
                                        root.selectByIndex(entry.index + 1)
                                    } else if (entry.index === 0 && root.__rightPageHasNoPeer()) {
                                        root.nextChatProcessed = true
                                        row.clicked()
                                    }
                                }
                                function onPrevChatRequested(): void {
                                    if (root.prevChatProcessed || (row.isCurrentItem && entry.index === 0))
                                        return
                                    if (row.isCurrentItem) {
                                        root.prevChatProcessed = true
                                        root.selectByIndex(entry.index - 1)
                                    } else if (entry.index === 0 && root.__rightPageHasNoPeer()) {
                                        root.prevChatProcessed = true
                                        row.clicked()
                                    }
                                }
                                function onSelectByIndex(idx: int): void {
                                    if (entry.index === idx)
                                        row.clicked()
                                }
                            }
                        }
                    }
                    Component {
                        id: searchRowComponent

                        SearchChatItemDelegate {
                            id: searchRow

                            chat: entry.model
                            width: entry.width
                            keyFocused: entry.keyFocused
                            onOpenContextMenu: mouse => root.__openContextMenu(searchRow, mouse)
                            afterChatOpened: root.searchField.hideSearch
                        }
                    }
                }
            }
        }

        Loader {
            id: messagesTabLoader

            active: root.activeSearch
            sourceComponent: SearchTab {
                objectName: "messagesTab"
                placeholderIcon.source: Theme.image("Icon/28/fill/tabbar_message")
                //% "No messages"
                placeholderText: qsTrId("MessageSearch.NoMessages")
                textFilter: root.searchFilter
                onSearchCompleted: root.searching = false
            }
        }
        Loader {
            id: mediaTabLoader

            active: root.activeSearch
            sourceComponent: SearchTab {
                objectName: "mediaTab"
                placeholderIcon.source: Theme.image("icon/32/fill/image")
                //% "No media"
                placeholderText: qsTrId("MessageSearch.NoMedia")
                messageTypes: ["video", "image"]
                textFilter: root.searchFilter
                onSearchCompleted: root.searching = false
            }
        }
        Loader {
            id: filesTabLoader

            active: root.activeSearch
            sourceComponent: SearchTab {
                objectName: "filesTab"
                placeholderIcon.source: Theme.image("icon/40/fill/file")
                //% "No files"
                placeholderText: qsTrId("MessageSearch.NoFiles")
                messageTypes: ["document"]
                textFilter: root.searchFilter
                onSearchCompleted: root.searching = false
            }
        }
        Loader {
            id: linksTabLoader

            active: root.activeSearch
            sourceComponent: SearchTab {
                objectName: "linksTab"
                placeholderIcon.source: Theme.image("icon/32/line/link")
                //% "No links"
                placeholderText: qsTrId("MessageSearch.NoLinks")
                messageTypes: ["link"]
                textFilter: root.searchFilter
                onSearchCompleted: root.searching = false
            }
        }
    }

    Loader {
        id: chatContextMenuLoader

        active: false
        sourceComponent: ChatContextMenu {
            objectName: "chatContextMenu"
        }
    }

    Loader {
        id: createChatMenuLoader

        active: false
        sourceComponent: PopupMenu {
            objectName: "createChatMenu"

            MenuItem {
                objectName: "createGroupItem"
                icon.source: Theme.image("Icon/16/line/Users")
                //% "Create a group chat"
                text: qsTrId("ContactList.createGroupChat")
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                onClicked: changeView("ContactsPage.qml", {
                                          "mode": root.contactsModeCreateGroup,
                                          //% "Members"
                                          "title": qsTrId("ContactList.members"),
                                          "pageChain": "newchat"
                                      })
            }
        }
    }
}
