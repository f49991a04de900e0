import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane

// A new call with a contact. One-to-one (isGroupCall false): each row calls its contact, by
// video or voice, at once. Group mode: rows are ticked and Next hands them, in ticking order,
// to the conference step. The search filters by name; the hiding password typed exactly also
// lists the hidden contacts. Escape in the search clears it, then hands the focus to the page.
Page {
    id: page

    property bool isGroupCall: false

    function nextButtonAction(): void {
        changeView("calls/CreateGroupCallPage.qml", {
                       "callParticipants": listView.getCheckedIndexes(),
                       "pageChain": "new_call"
                   })
    }
    function startCall(pkHash: string, isFriend: bool, enableVideo: bool): void {
        if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
            return
        shouldEnableVideo = enableVideo
        makeCall(pkHash, isFriend, false)
        removeViews("new_call")
    }

    objectName: "createCallPage"
    title: page.isGroupCall
           //% "Conference call"
           ? qsTrId("CreateGroupCallPage.Title")
           //% "New call"
           : qsTrId("CreateCallPage.Title")

    Keys.onReturnPressed: {
        if (page.isGroupCall && listView.hasSelectedItems)
            page.nextButtonAction()
    }
    Keys.onEnterPressed: {
        if (page.isGroupCall && listView.hasSelectedItems)
            page.nextButtonAction()
    }

    header: CallPageHeader {
        title: page.title
        subtitle: page.isGroupCall
                  //% "Selected: %@"
                  ? Utils.fill(qsTrId("CreateGroupCallPage.Subtitle.FirstStep"), listView.selectedCount) : ""
        onBack: page.back()

        ContactsSortButton {
            objectName: "sortButton"
            anchors.verticalCenter: parent.verticalCenter
            model: contactListModel
            menu: sortingMenu
        }
        TextButton {
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: page.isGroupCall
            enabled: listView.hasSelectedItems
            //% "Next"
            text: qsTrId("button.next")
            onClicked: page.nextButtonAction()
        }
    }

    ContactListModel {
        id: contactListModel

        objectName: "contactListModel"
        persistor: Messenger.db.contacts
        showMyContact: false
        nameFilter: search.text
        showHidden: AppSettings.isHidePassword(search.text)
        scrollPosition: listView.visibleArea.yPosition + listView.visibleArea.heightRatio / 2

        Component.onCompleted: contactListModel.sortOrder = Qt.binding(() => AppSettings.contactsSortOrder)
    }
    ContactsSortMenu {
        id: sortingMenu

        model: contactListModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "searchPane"
            Layout.fillWidth: true
            Layout.preferredHeight: px(52)

            SearchField {
                id: search

                objectName: "newCallSearchField"
                anchors.fill: parent
                anchors.leftMargin: px(16)
                anchors.rightMargin: px(16)
                anchors.topMargin: px(8)
                anchors.bottomMargin: px(8)
                focus: true
                Keys.onEscapePressed: {
                    if (search.text !== "")
                        search.clear()
                    search.focus = false
                    focusToRightPane()
                }
                Keys.onDownPressed: {
                    if (listView.count === 0)
                        return
                    if (listView.currentIndex < 0)
                        listView.currentIndex = 0
                    listView.forceActiveFocus()
                }
            }
        }
        HorizontalLine {
        }
        SelectedParticipantsFlow {
            id: selectedParticipants

            Layout.fillWidth: true
            Layout.topMargin: px(8)
            Layout.bottomMargin: px(8)
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            listView: listView
            visible: page.isGroupCall && selectedParticipants.participantsCount > 0
        }
        HorizontalLine {
            visible: selectedParticipants.visible
        }
        MultiSelectListView {
            id: listView

            objectName: "contactsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            mode: page.isGroupCall ? MultiSelectListView.ViewMode.ModeMultiSelect
                                   : MultiSelectListView.ViewMode.ModeView
            mirrored: true
            idFieldName: "pkHash"
            splitterLeftPadding: px(68)
            model: contactListModel
            keyNavigationEnabled: true
            currentIndex: -1
            itemDelegate: contactRow
            QQC.ScrollBar.vertical: AutoHideScrollBar {}

            Keys.onUpPressed: event => {
                if (listView.currentIndex <= 0)
                    search.forceActiveFocus()
                else
                    event.accepted = false
            }
            // Return on the row the keyboard is on calls its contact by voice.
            Keys.onReturnPressed: event => {
                const row = listView.currentItem ? listView.currentItem.content : null
                if (!page.isGroupCall && row)
                    page.startCall(row.user.pkHash, row.friend.isFriend, false)
                else
                    event.accepted = false
            }
            Keys.onEnterPressed: event => {
                const row = listView.currentItem ? listView.currentItem.content : null
                if (!page.isGroupCall && row)
                    page.startCall(row.user.pkHash, row.friend.isFriend, false)
                else
                    event.accepted = false
            }
            Keys.onSpacePressed: event => {
                if (listView.mode === MultiSelectListView.ViewMode.ModeMultiSelect && listView.currentItem)
                    listView.currentItem.click()
                else
                    event.accepted = false
            }
        }
    }

    Component {
        id: contactRow

        ContactItemDelegate {
            id: row

            contact: model
            width: listViewWidth
            rowHeight: px(56)
            // Room for the buttons at the row's end (the avatar keeps its own margin at the start);
            // paddings are not mirrored by themselves.
            readonly property real endRoom: page.isGroupCall ? px(16) : px(16) + callButtons.width
            leftPadding: row.mirrored ? row.endRoom : 0
            rightPadding: row.mirrored ? 0 : row.endRoom
            highlighted: listView.activeFocus && listView.currentItem !== null && listView.currentItem.content === row

            Row {
                id: callButtons

                objectName: "callButtons"
                anchors.right: parent.right
                anchors.rightMargin: px(16)
                anchors.verticalCenter: parent.verticalCenter
                spacing: px(8)
                visible: !page.isGroupCall

                ToolButton {
                    objectName: "videoCallButton"
                    width: px(36)
                    height: px(36)
                    highlighted: true
                    icon.source: Theme.image("Icon/28/fill/video")
                    onClicked: page.startCall(row.user.pkHash, row.friend.isFriend, true)
                }
                ToolButton {
                    objectName: "audioCallButton"
                    width: px(36)
                    height: px(36)
                    highlighted: true
                    icon.source: Theme.image("Icon/28/fill/tabbar_phone")
                    onClicked: page.startCall(row.user.pkHash, row.friend.isFriend, false)
                }
            }
        }
    }
}
