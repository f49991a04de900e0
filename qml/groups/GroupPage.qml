import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "GroupRules.js" as Rules

// The profile page of one group in the right pane: avatar, name, call, video, sound and search
// buttons, the PIN, hide and clear rows, the ownership, leave and delete rows as the user's
// membership allows, and the member list with its add row, the user's own row and a name search.
// The header column lies over the list's header spacer and scrolls away with the rows; the card
// behind the tab bar continues under the rows down to a rounded edge just below the last one.
Page {
    id: root

    property Peer peer: null
    property var popupAddMembers: null
    readonly property string __uuid: root.peer ? root.peer.peerId : ""
    readonly property var __activeGroupCalls: Messenger.calls.activeGroupCalls
    readonly property bool activeConference: groupInfo.uuid !== ""
                                             && root.__activeGroupCalls.indexOf(groupInfo.uuid) >= 0
    readonly property bool activeGroupCall: root.activeConference
                                            && (Messenger.calls.activeCall === groupInfo.uuid
                                                || Messenger.calls.waitingCall === groupInfo.uuid)
    readonly property bool __joinState: root.activeConference && !root.activeGroupCall
    readonly property var __rows: Rules.actionRows(groupMemberInfo.role === "owner",
                                                   groupMemberInfo.oldOwner,
                                                   groupMemberInfo.canDelete, lvMembers.count)

    component MemberDelegate: GroupMemberItemDelegate {
        readonly property bool filtered: Rules.filtered(userRecord.displayName, search.text)

        width: attachmentsRectangle.width
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        height: filtered ? 0 : px(52)
        visible: !filtered
        onRemoveMember: {
            if (Messenger.isMyPkHash(pkHash)) {
                leaveButton.clicked()
                return
            }
            const groupUuid = root.__uuid
            const memberPkHash = pkHash
            //% "Delete user?"
            showConfirmationDialog(qsTrId("GroupChatSettingsViewController.Alert.Title.DeleteUser"),
                                   //% "Delete"
                                   qsTrId("button.delete"),
                                   //% "Cancel"
                                   qsTrId("button.cancel"), true,
                                   () => Messenger.groups.removeGroupMember(groupUuid, memberPkHash))
        }
    }

    function hasPermission(flag: int): bool {
        return (groupMemberInfo.permissions & flag) !== 0
    }

    // Makes the add-members popup unless one exists; its exclusion list is read now.
    function createPopup(): void {
        if (root.popupAddMembers)
            return
        const component = Qt.createComponent("AddGroupMembersPopup.qml")
        if (component.status !== Component.Ready) {
            console.warn("GroupPage: the add-members popup cannot be made:", component.errorString())
            return
        }
        const popup = component.createObject(mainWindow)
        if (!popup)
            return
        root.popupAddMembers = popup
        popup.excludeContacts = Messenger.groups.getGroupMembersList(root.__uuid)
    }

    function call(button: Item, video: bool): void {
        if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
            root.showCallAlreadyActive(button)
        shouldEnableVideo = video
        makeCall(root.__uuid, true, true)
    }

    function openSearch(): void {
        const groupUuid = root.__uuid
        const open = () => {
            const page = openChat(groupUuid, PeerData.PeerTypeGroup)
            if (page)
                page.openSearch()
        }
        if (groupInfo.pinPass !== "")
            showPinPopup(groupInfo, open)
        else
            open()
    }

    function leave(): void {
        const groupUuid = root.__uuid
        const removeSelf = () => Messenger.groups.removeGroupMember(groupUuid, Messenger.myPkHash(true))
        switch (Rules.leaveDialog(groupMemberInfo.role === "owner", groupMemberInfo.canLeave,
                                  lvMembers.count)) {
        case "lastMember":
            //% "Leave group?"
            showConfirmationDialogMessage(qsTrId("ChatListViewController.Alert.Title.LeaveGroupAction"),
                                          //% "You are the only person in the group. Chat will be deleted and all messages and files will be irretrievably lost"
                                          qsTrId("ChatListViewController.Alert.Message.OwnerDeleteGroupAction"),
                                          //% "Leave"
                                          qsTrId("GroupChatSettingsViewController.Alert.Button.LeaveGroupAction"),
                                          //% "Cancel"
                                          qsTrId("Button.Cancel"), true, removeSelf)
            break
        case "owner":
            //% "You are the owner of the group"
            showConfirmationDialogMessage(qsTrId("ChatListViewController.Alert.Title.OwnerLeaveGroupAction"),
                                          //% "You must transfer ownership to another member before you can leave"
                                          qsTrId("ChatListViewController.Alert.Message.OwnerLeaveGroupAction"),
                                          //% "OK"
                                          qsTrId("button.ok"), "", false)
            break
        default:
            showConfirmationDialogMessage(qsTrId("ChatListViewController.Alert.Title.LeaveGroupAction"),
                                          //% "The chat will be removed from your device"
                                          qsTrId("GroupChatSettingsViewController.Alert.Message.LeaveGroupAction"),
                                          qsTrId("GroupChatSettingsViewController.Alert.Button.LeaveGroupAction"),
                                          qsTrId("Button.Cancel"), true, removeSelf)
        }
    }

    objectName: "groupPage"
    //% "Group chat"
    title: qsTrId("ContactList.groupChatMembersSelectTitle")
    showEditButton: root.hasPermission(GroupMemberInfo.PermissionChangeGroupInfo)
    pageChain: root.__uuid
    onEdit: loaderEditGroupPopup.open()

    T.StackView.onActivated: Messenger.groups.getGroupInfo(root.__uuid)
    // The member list lets go of its rows before the page's items go: a row it is still making
    // in the background then (rows ahead of the view are made between frames) would be left half
    // made, a creation the engine reports as unfinished when it goes. The add-members popup
    // lives on the main window: it goes with the page.
    Component.onDestruction: {
        lvMembers.model = null
        if (root.popupAddMembers)
            root.popupAddMembers.destroy()
    }

    GroupInfo {
        id: groupInfo

        uuid: root.__uuid
        onValidChanged: {
            if (!groupInfo.valid && root.T.StackView.status === T.StackView.Active)
                removeViews(root.pageChain)
        }
    }

    ChatInfo {
        id: chat

        pkHash: root.__uuid
    }

    GroupMemberInfo {
        id: groupMemberInfo

        readonly property bool canDelete: root.hasPermission(GroupMemberInfo.PermissionDeleteGroup)
        readonly property bool canLeave: root.hasPermission(GroupMemberInfo.PermissionLeaveGroup)
        readonly property bool oldOwner: groupMemberInfo.canDelete && groupMemberInfo.canLeave

        groupUuid: root.__uuid
        contactPkHash: Messenger.myPkHash(true)
    }

    Connections {
        target: root.popupAddMembers

        function onContactsSelected(contacts) {
            Messenger.groups.addGroupMembers(root.__uuid, contacts)
        }
        function onClosed() {
            root.popupAddMembers.destroy()
        }
    }

    RoundedRect {
        id: extraBackground

        property var view: null

        objectName: "extraBackground"
        anchors.horizontalCenter: parent.horizontalCenter
        y: content.y + content.implicitHeight
        z: -1
        width: content.width
        height: extraBackground.view
                ? Math.max(0, Rules.cardHeight(true, lvMembers.visibleArea.heightRatio,
                                               lvMembers.visibleArea.yPosition,
                                               lvMembers.contentHeight, extraBackground.y))
                : 0
        radius: px(10)
        squareTop: true
        color: Theme.surfaceLower1Color
    }

    StackLayout {
        id: stackLayout

        anchors.fill: parent
        currentIndex: attachmentsTabBar.currentIndex
        z: -1
        clip: true

        ListView {
            id: lvMembers

            property real headerHeight: content.implicitHeight + px(104)
            property real footerHeight: px(32)
            readonly property var chain: Rules.scrollChain(lvMembers.visibleArea.yPosition,
                                                           lvMembers.visibleArea.heightRatio,
                                                           lvMembers.contentHeight,
                                                           lvMembers.headerHeight,
                                                           lvMembers.footerHeight)
            readonly property real midRatio: lvMembers.chain.midRatio

            objectName: "lvMembers"
            // Rows made only as they come into view: rows made ahead in steps between frames,
            // then dropped by a reload or a jump of the list, stay counted as under way to the
            // engine's end (Qt 6.4), which then warns of them.
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            contentY: -lvMembers.headerHeight
            T.ScrollBar.vertical: AutoHideScrollBar {}

            model: GroupMemberListModel {
                id: membersModel

                objectName: "membersModel"
                persistor: Messenger.db.groupMembers
                peer: root.peer
                scrollPosition: lvMembers.midRatio
            }

            section.property: "isFriend"
            section.delegate: Rectangle {
                id: friendSection

                required property string section
                readonly property bool __friends: friendSection.section === "true"

                objectName: "friendSection"
                x: (lvMembers.width - width) / 2
                width: content.width
                height: friendSection.__friends ? 0 : sectionLabel.implicitHeight
                visible: !friendSection.__friends
                color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)

                Label {
                    id: sectionLabel

                    anchors.left: parent.left
                    anchors.right: parent.right
                    leftPadding: sectionLabel.LayoutMirroring.enabled ? px(6) : px(16)
                    rightPadding: sectionLabel.LayoutMirroring.enabled ? px(16) : px(6)
                    topPadding: px(6)
                    bottomPadding: px(6)
                    elide: Text.ElideRight
                    font: Theme.regularBodyMonoFont
                    color: Theme.textSecondaryColor
                    text: friendSection.__friends ? ""
                                                  //% "Not added as a contact"
                                                  : qsTrId("GroupChatSettingsViewController.ListView.Section.Users")
                }
            }

            header: Column {
                id: headerColumn

                objectName: "headerColumn"
                width: lvMembers.width

                Binding {
                    when: lvMembers.StackLayout.isCurrentItem
                    target: lvMembers
                    property: "headerHeight"
                    value: headerColumn.height
                    restoreMode: Binding.RestoreNone
                }

                Item {
                    width: lvMembers.width
                    height: content.implicitHeight
                }

                AddGroupMemberButton {
                    objectName: "addMemberButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: attachmentsRectangle.width
                    visible: root.hasPermission(GroupMemberInfo.PermissionInviteMember)
                    onClicked: {
                        root.createPopup()
                        if (root.popupAddMembers)
                            root.popupAddMembers.open()
                    }
                }

                MemberDelegate {
                    objectName: "ownMemberRow"
                    pkHash: Messenger.myPkHash(true)
                    showSeparator: lvMembers.count > 0
                    permissions: groupMemberInfo.permissions
                    canRemove: true
                    oldOwner: groupMemberInfo.oldOwner
                    role: groupMemberInfo.role
                }
            }

            delegate: MemberDelegate {
                required property int index
                required property var model

                objectName: "memberRow"
                pkHash: model.pkHash
                permissions: model.permissions
                role: model.role
                showSeparator: index < lvMembers.count - 1
                canRemove: root.hasPermission(GroupMemberInfo.PermissionRemoveMember)
                oldOwner: groupMemberInfo.oldOwner
            }

            footer: Item {
                width: lvMembers.width
                height: lvMembers.footerHeight
            }

            // The list keeps to the top of its header during the page's first layout, then lets
            // go of the header's height.
            Timer {
                interval: 300
                running: true
                onTriggered: lvMembers.contentY = -lvMembers.headerHeight
            }

            Binding {
                when: lvMembers.StackLayout.isCurrentItem
                target: content
                property: "view"
                value: lvMembers
                restoreMode: Binding.RestoreNone
            }

            Binding {
                when: lvMembers.StackLayout.isCurrentItem
                target: extraBackground
                property: "view"
                value: lvMembers
                restoreMode: Binding.RestoreNone
            }
        }
    }

    Item {
        id: contentClip

        objectName: "contentClip"
        anchors.fill: parent
        clip: true

        ColumnLayout {
            id: content

            property var view: null

            objectName: "groupContent"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Rules.headerY(content.view !== null, lvMembers.visibleArea.yPosition,
                             lvMembers.contentHeight, content.implicitHeight)
            width: Math.min(root.width - px(48), px(515))
            spacing: 0

            Avatar {
                objectName: "groupAvatar"
                Layout.topMargin: px(48)
                Layout.preferredWidth: px(112)
                Layout.preferredHeight: px(112)
                Layout.alignment: Qt.AlignHCenter
                color: groupInfo.color
                name: groupInfo.name
                source: groupInfo.avatar
            }

            UserNameLabel {
                id: nameLabel

                objectName: "nameLabel"
                Layout.topMargin: px(24)
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.boldTitle2Font
                color: Theme.textPrimaryColor
                text: groupInfo.name
                extraBadgeSource: chat.muted ? Theme.image("Icon/16/fill/mute") : ""
                extraBadgeColor: Theme.textAccentColor
                extraBadgeSize: px(16)
            }

            RowLayout {
                objectName: "actionRow"
                Layout.topMargin: px(32)
                Layout.fillWidth: true
                Layout.preferredHeight: px(82)
                spacing: px(12)

                GroupActionButton {
                    id: callButton

                    objectName: "callButton"
                    enabled: Messenger.net.ready
                    iconSource: Theme.image(root.__joinState ? "Icon/32/fill/phone-add" : "Icon/28/fill/tabbar_phone")
                    text: root.__joinState
                          //% "Join"
                          ? qsTrId("ChatAreaHeader.JoinConference.ButtonText")
                          //% "call"
                          : qsTrId("ContactsTab.ContactPage.VoiceCall")
                    onClicked: root.call(callButton, false)
                }

                GroupActionButton {
                    id: videoCallButton

                    objectName: "videoCallButton"
                    visible: !root.__joinState
                    enabled: Messenger.net.ready
                    iconSource: Theme.image("Icon/28/line/video")
                    //% "video"
                    text: qsTrId("ContactsTab.ContactPage.VideoCall")
                    onClicked: root.call(videoCallButton, true)
                }

                GroupActionButton {
                    objectName: "muteButton"
                    iconSource: Theme.image(chat.muted ? "Icon/28/fill/mute" : "Icon/28/fill/unmute")
                    //% "sound"
                    text: qsTrId("ContactsTab.ContactPage.Sound")
                    onClicked: chat.updateMuted(!chat.muted)
                }

                GroupActionButton {
                    objectName: "searchButton"
                    iconSource: Theme.image("Icon/28/line/search-android")
                    //% "Search"
                    text: qsTrId("placeholder.search")
                    onClicked: root.openSearch()
                }
            }

            Column {
                objectName: "chatBlock"
                Layout.topMargin: px(32)
                Layout.fillWidth: true

                MenuItemDelegate {
                    objectName: "pinRow"
                    isFirst: true
                    bgColor: Theme.surfaceLower1Color
                    iconSource: Theme.image(groupInfo.pinPass !== "" ? "Icon/24/fill/Unlock" : "Icon/24/fill/Lock")
                    text: groupInfo.pinPass !== ""
                          //% "Unset a PIN for chat"
                          ? qsTrId("ContactsTab.ContactPage.UnlockChat")
                          //% "Set a PIN for chat"
                          : qsTrId("ContactsTab.ContactPage.LockChat")
                    onClicked: showPinPopup(groupInfo, undefined)
                }
                MenuItemDelegate {
                    objectName: "hideRow"
                    bgColor: Theme.surfaceLower1Color
                    iconSource: Theme.image(groupInfo.hidden ? "Icon/24/fill/Eye-show" : "Icon/24/fill/Eye-hide")
                    text: groupInfo.hidden
                          //% "Show chat"
                          ? qsTrId("ContactsTab.ContactPage.ShowChat")
                          //% "Hide chat"
                          : qsTrId("ContactsTab.ContactPage.HideChat")
                    onClicked: {
                        if (groupInfo.hidden)
                            showShowPopup(groupInfo)
                        else
                            showHidePopup(groupInfo)
                    }
                }
                MenuItemDelegate {
                    objectName: "clearRow"
                    isLast: true
                    bgColor: Theme.surfaceLower1Color
                    iconBgColor: Theme.textColorsRedColor
                    iconSource: Theme.image("Icon/24/fill/Eraser")
                    //% "Clear chat"
                    text: qsTrId("ContactsTab.ContactPage.ClearChat")
                    onClicked: showCleanChatDialog("", root.__uuid,
                                                   root.hasPermission(GroupMemberInfo.PermissionClearChatForAll))
                }
            }

            Column {
                objectName: "membershipBlock"
                Layout.topMargin: px(24)
                Layout.fillWidth: true

                MenuItemDelegate {
                    id: transferOwnershipButton

                    objectName: "transferOwnershipButton"
                    visible: root.__rows.transfer
                    isFirst: true
                    bgColor: Theme.surfaceLower1Color
                    iconBgColor: Theme.textColorsRedColor
                    iconSource: Theme.image("icon/24/fill/crown")
                    //% "Transfer owner rights"
                    text: qsTrId("DesignSettings.transferGroupOwnership")
                    onClicked: pushPopup("groups/TransferOwnershipPopup.qml", {
                                             "peer": root.peer
                                         }, mainWindow)
                }
                MenuItemDelegate {
                    id: leaveButton

                    objectName: "leaveButton"
                    isFirst: root.__rows.leaveFirst
                    isLast: root.__rows.leaveLast
                    bgColor: Theme.surfaceLower1Color
                    iconBgColor: Theme.textColorsRedColor
                    iconSource: Theme.image("icon/24/fill/log-out")
                    //% "Leave group"
                    text: qsTrId("GroupChatSettingsViewController.SwipeMenu.LeaveGroupAction")
                    onClicked: root.leave()
                }
            }

            Column {
                objectName: "deleteBlock"
                Layout.topMargin: root.__rows.deleteApart ? px(24) : 0
                Layout.fillWidth: true
                visible: root.__rows.remove

                MenuItemDelegate {
                    id: deleteButton

                    objectName: "deleteButton"
                    isFirst: root.__rows.removeFirst
                    isLast: true
                    bgColor: Theme.surfaceLower1Color
                    iconBgColor: Theme.textColorsRedColor
                    iconSource: Theme.image("icon/24/fill/trash")
                    //% "Delete group"
                    text: qsTrId("GroupChatSettingsViewController.SwipeMenu.DeleteAllGroupAction")
                    onClicked: showDeleteGroupDialog(root.__uuid)
                }
            }

            Item {
                id: attachmentsRectangle

                objectName: "attachmentsRectangle"
                Layout.topMargin: px(24)
                Layout.fillWidth: true
                Layout.preferredHeight: extraColumn.implicitHeight

                RoundedRect {
                    anchors.fill: parent
                    radius: px(10)
                    squareBottom: true
                    color: Theme.surfaceLower1Color
                }

                Column {
                    id: extraColumn

                    width: parent.width
                    topPadding: px(16)

                    QQC.TabBar {
                        id: attachmentsTabBar

                        objectName: "attachmentsTabBar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 0
                        background: Item {
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: px(1)
                                color: Theme.surfaceStrokeColor
                                opacity: 0.4
                            }
                        }

                        SearchTabButton {
                            objectName: "membersTab"
                            tabbar: attachmentsTabBar
                            index: 0
                            //% "Members"
                            text: qsTrId("ContactList.members")
                        }
                    }

                    Item {
                        width: 1
                        height: px(12)
                    }

                    SearchField {
                        id: search

                        objectName: "memberSearch"
                        x: px(16)
                        width: parent.width - px(32)
                        backgroundColor: Theme.surfaceUpper1Color
                        backgroundOpacity: 0.18
                        Keys.onEscapePressed: {
                            if (search.text !== "")
                                search.text = ""
                            search.focus = false
                            focusToRightPane()
                        }
                    }

                    Item {
                        width: 1
                        height: px(12)
                    }
                }
            }
        }
    }

    Loader {
        id: loaderEditGroupPopup

        function open(): void {
            if (loaderEditGroupPopup.item)
                (loaderEditGroupPopup.item as GroupEditPopup).open()
            else
                loaderEditGroupPopup.sourceComponent = componentEditGroupPopup
        }

        parent: mainWindow.contentItem
        anchors.fill: parent
        onLoaded: (loaderEditGroupPopup.item as GroupEditPopup).open()

        Component {
            id: componentEditGroupPopup

            GroupEditPopup {
                group: groupInfo
            }
        }
    }
}
