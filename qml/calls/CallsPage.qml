import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane

// The call history: the finished calls, newest first, in the All and Missed tabs, searched by
// the peer's name; the hiding password typed as the search lists the hidden chats' calls
// instead. A row calls its peer again; Edit selects rows to delete, a row's menu deletes one;
// the phone button opens the new call page, for a personal or a conference call. The keyboard
// reaches the rows: Down from the search field, the arrows, Return, Space to tick and the menu
// key.
PageWithSearch {
    id: page

    readonly property bool showHidden: AppSettings.hasHidePassword && AppSettings.isHidePassword(page.searchFilter)
    readonly property alias tabBar: tabBar
    readonly property alias selectionButton: selectionButton

    // callIds: the rows' callId texts.
    function requestRemoveConfirmation(callIds: var): void {
        const plural = callIds.length > 1
        showConfirmationDialogMessage(plural
                                      //% "Delete all calls?"
                                      ? qsTrId("RemoveCallsDialog.Title.Plural")
                                      //% "Delete call?"
                                      : qsTrId("RemoveCallsDialog.Title.Singular"),
                                      plural
                                      //% "Call records will be deleted only for you"
                                      ? qsTrId("RemoveCallsDialog.Subtitle.Plural")
                                      //% "Call record will be deleted only for you"
                                      : qsTrId("RemoveCallsDialog.Subtitle.Singular"),
                                      //% "Delete"
                                      qsTrId("button.delete"),
                                      //% "Cancel"
                                      qsTrId("button.cancel"), true, () => {
                                          Messenger.calls.removeCalls(callIds)
                                          selectionButton.checked = false
                                      })
    }
    function scrollToTop(): void {
        allCallsListView.model.resetToBeginning()
        missedCallsListView.model.resetToBeginning()
        allCallsListView.positionViewAtBeginning()
        missedCallsListView.positionViewAtBeginning()
    }
    function __openNewCall(isGroupCall: bool): void {
        changeView("calls/CreateCallPage.qml", {
                       "isGroupCall": isGroupCall,
                       "pageChain": "new_call"
                   })
        createCallMenu.close()
    }
    function __openContextMenu(row: var, x: real, y: real): void {
        const point = row.mapToItem(mainWindow.contentItem, x, y)
        callContextMenu.openWithId(row.record.callId, point)
    }
    function __currentList(): var {
        return tabBar.currentIndex === 0 ? allCallsListView : missedCallsListView
    }

    objectName: "callsPage"
    showBackButton: false
    //% "Calls"
    title: qsTrId("CallListViewController.Title")

    onTabShownChanged: {
        if (!page.tabShown)
            return
        tabBar.setCurrentIndex(0)
        selectionButton.checked = false
    }
    onDownFromSearch: {
        const list = page.__currentList()
        if (list.count === 0)
            return
        if (list.currentIndex < 0)
            list.currentIndex = 0
        list.forceActiveFocus()
    }

    leftItems: [
        TextButton {
            id: selectionButton

            objectName: "selectionButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            checkable: true
            text: selectionButton.checked
                  //% "Done"
                  ? qsTrId("button.done")
                  //% "Edit"
                  : qsTrId("Button.EditShort")
        }
    ]
    rightItems: [
        ToolButton {
            id: createCallButton

            objectName: "createCallButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            highlighted: true
            icon.source: Theme.image("Icon/24/line/phone-add")
            onClicked: {
                const point = createCallButton.mapToItem(mainWindow.contentItem, createCallButton.pressX,
                                                         createCallButton.pressY)
                createCallMenu.popup(point.x, point.y)
            }
        }
    ]

    PopupMenu {
        id: createCallMenu

        objectName: "createCallMenu"

        MenuItem {
            objectName: "newCallItem"
            icon.source: Theme.image("Icon/16/line/user")
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Create a personal call"
            text: qsTrId("NewCallMenu.NewCallButton")
            onClicked: page.__openNewCall(false)
        }
        MenuItem {
            objectName: "newGroupCallItem"
            icon.source: Theme.image("Icon/16/line/users")
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Create conference call"
            text: qsTrId("NewCallMenu.NewGroupCallButton")
            onClicked: page.__openNewCall(true)
        }
    }
    PopupMenu {
        id: callContextMenu

        property string callId: ""

        function openWithId(id: string, position: point): void {
            callContextMenu.callId = id
            callContextMenu.popup(position.x, position.y)
        }

        objectName: "callContextMenu"

        MenuItem {
            objectName: "deleteCallItem"
            icon.source: Theme.image("Icon/16/line/trash")
            font: Theme.regularBodyFont
            color: Theme.textErrorColor
            text: qsTrId("button.delete")
            onClicked: page.requestRemoveConfirmation([callContextMenu.callId])
        }
    }

    TabBar {
        id: tabBar

        objectName: "callsTabBar"
        Layout.fillWidth: true
        Layout.preferredHeight: px(32)
        Layout.leftMargin: px(16)
        Layout.rightMargin: px(16)
        Layout.topMargin: px(8)
        Layout.bottomMargin: px(8)

        TabButton {
            objectName: "allCallsTabButton"
            //% "All"
            text: qsTrId("CallsPage.AllCallsTab.Title")
        }
        TabButton {
            objectName: "missedCallsTabButton"
            //% "Missed"
            text: qsTrId("CallsPage.MissedCallsTab.Title")
        }
    }
    StackLayout {
        objectName: "callsStack"
        Layout.fillWidth: true
        Layout.fillHeight: true
        currentIndex: tabBar.currentIndex

        CallListView {
            id: allCallsListView

            objectName: "allCallsListView"
            filter: CallListModel.None
        }
        CallListView {
            id: missedCallsListView

            objectName: "missedCallsListView"
            filter: CallListModel.Missed
        }
    }

    component CallsPlaceholder: Placeholder {
        anchors.centerIn: parent
        spacing: px(8)
        icon.source: Theme.image("Icon/40/fill/phone-add")
        icon.color: Theme.textSecondaryColor
        //% "To create a personal or group call, click the “Create call” icon at the top of the screen"
        description: qsTrId("CallsPage.PlaceholderText")
    }

    component DeleteButton: Button {
        id: deleteButton

        property MultiSelectListView listView: null

        anchors.bottom: parent.bottom
        anchors.bottomMargin: px(9)
        anchors.horizontalCenter: parent.horizontalCenter
        danger: true
        visible: !!deleteButton.listView && deleteButton.listView.mode === MultiSelectListView.ViewMode.ModeMultiSelect
                 && deleteButton.listView.hasSelectedItems
        //% "Delete (%@)"
        text: Utils.fill(qsTrId("CallsTab.RemoveCallsButton"), deleteButton.listView ? deleteButton.listView.selectedCount : 0)
        onClicked: page.requestRemoveConfirmation(deleteButton.listView.getCheckedIndexes())
    }

    component CallListView: MultiSelectListView {
        id: list

        property int filter: CallListModel.None

        clip: true
        idFieldName: "callId"
        showSeparator: false
        keyNavigationEnabled: true
        currentIndex: -1
        mode: selectionButton.checked ? MultiSelectListView.ViewMode.ModeMultiSelect
                                      : MultiSelectListView.ViewMode.ModeView
        QQC.ScrollBar.vertical: AutoHideScrollBar {}
        model: CallListModel {
            persistor: Messenger.db.calls
            callFilter: list.filter
            searchFilter: page.searchFilter
            showHidden: page.showHidden
            scrollPosition: list.visibleArea.yPosition + list.visibleArea.heightRatio / 2
            onSearchCompleted: page.searching = false
        }
        itemDelegate: Component {
            CallItemDelegate {
                id: row

                record: model
                width: listViewWidth
                highlighted: list.activeFocus && list.currentItem !== null && list.currentItem.content === row
                onOpenContextMenu: mouse => page.__openContextMenu(row, mouse.x, mouse.y)
            }
        }

        Keys.onUpPressed: event => {
            if (list.currentIndex <= 0)
                page.focusToSearch()
            else
                event.accepted = false
        }
        Keys.onReturnPressed: event => {
            if (list.mode === MultiSelectListView.ViewMode.ModeView && list.currentItem && list.currentItem.content)
                list.currentItem.content.offerCall()
            else
                event.accepted = false
        }
        Keys.onEnterPressed: event => {
            if (list.mode === MultiSelectListView.ViewMode.ModeView && list.currentItem && list.currentItem.content)
                list.currentItem.content.offerCall()
            else
                event.accepted = false
        }
        Keys.onSpacePressed: event => {
            if (list.mode === MultiSelectListView.ViewMode.ModeMultiSelect && list.currentItem)
                list.currentItem.click()
            else
                event.accepted = false
        }
        Keys.onMenuPressed: {
            const row = list.currentItem ? list.currentItem.content : null
            if (row)
                page.__openContextMenu(row, row.width / 2, row.height / 2)
        }

        // Over the list, not in its content.
        CallsPlaceholder {
            objectName: "callsPlaceholder"
            parent: list
            visible: list.count === 0
        }
        DeleteButton {
            objectName: "deleteCallsButton"
            parent: list
            listView: list
        }
    }
}
