import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane

// The call window's right pane: who is in the call and who is not, a search over both, and
// adding people (a group call invites them, as far as the user's membership may invite; a
// one-to-one call becomes a group call).
Item {
    id: root

    property var callWindow: null
    property string searchKey: ""
    readonly property var participants: root.callWindow.participantsModel
    readonly property bool oneToOne: root.callWindow.oneToOne
    readonly property bool canAdd: root.oneToOne
                                   || (ownMembership.permissions & GroupMemberInfo.PermissionInviteMember) !== 0

    function matches(name: string): bool {
        return root.searchKey === "" || name.indexOf(root.searchKey) >= 0
    }

    objectName: "participantsPanel"
    clip: true

    // The user's own membership of the call's group; none in a one-to-one call.
    GroupMemberInfo {
        id: ownMembership

        groupUuid: root.oneToOne || !root.callWindow.peer ? "" : root.callWindow.peer.peerId
        contactPkHash: Messenger.myPkHash(true)
    }

    QQC.StackView {
        id: stackMembers

        anchors.fill: parent
        initialItem: listView
    }

    Component {
        id: listView

        ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.minimumHeight: px(64)
                spacing: 0

                Item {
                    Layout.leftMargin: px(16)
                    Layout.preferredWidth: closeButton.width
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: px(8)
                    Layout.rightMargin: px(8)
                    Layout.topMargin: px(16)
                    spacing: px(2)

                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font: Theme.boldBodyFont
                        color: Theme.textPrimaryColor
                        //% "Members"
                        text: qsTrId("ContactList.members")
                    }
                    Label {
                        objectName: "panelCountLabel"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.boldFoornoteFont
                        color: Theme.textSecondaryColor
                        text: Utils.fill("%1/%2", [Math.max(root.callWindow.participantsCount, 1),
                                                   root.callWindow.totalMembersCount])
                    }
                }
                ToolButton {
                    id: closeButton
                    objectName: "panelCloseButton"
                    Layout.topMargin: px(16)
                    Layout.rightMargin: px(16)
                    icon.source: Theme.image("Icon/24/line/Close")
                    onClicked: root.callWindow.toggleSplit()
                }
            }
            SearchField {
                id: search
                objectName: "panelSearchField"
                Layout.fillWidth: true
                Layout.minimumHeight: px(36)
                Layout.leftMargin: px(16)
                Layout.rightMargin: px(16)
                backgroundColor: Theme.surfaceUpper1Color
                backgroundOpacity: 0.18
                onTextChanged: root.searchKey = search.text.trim().toLowerCase()
            }
            QQC.ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: px(12)
                QQC.ScrollBar.horizontal.policy: QQC.ScrollBar.AlwaysOff
                QQC.ScrollBar.vertical.policy: QQC.ScrollBar.AlwaysOff
                contentWidth: availableWidth

                Column {
                    width: parent.width

                    SectionBand {
                        visible: connectedColumn.height > 0
                        //% "Connected"
                        text: qsTrId("GroupCall.Participants.Connected")
                    }
                    Column {
                        id: connectedColumn
                        width: parent.width

                        Repeater {
                            model: root.participants
                            delegate: CallParticipantDelegate {
                                required property int index
                                required property var model

                                width: parent.width
                                pkHash: model.pkHash
                                speaking: model.speaking
                                haveMic: false
                                searchText: root.searchKey
                                showSeparator: index < root.participants.count - 1
                            }
                        }
                        CallParticipantDelegate {
                            id: ownRow
                            objectName: "ownParticipantRow"
                            width: parent.width
                            pkHash: Messenger.myPkHash(true)
                            visible: root.participants.count === 0 && root.matches(ownRow.name)
                            haveMic: true
                            muted: root.callWindow.pageLocal.muteMicrophone
                            speaking: false
                            searchText: root.searchKey
                            showSeparator: !notConnectedBand.visible
                        }
                    }
                    SectionBand {
                        id: notConnectedBand
                        visible: notConnectedColumn.height > 0
                                 && (root.callWindow.isCalling || !root.oneToOne)
                        //% "Not connected"
                        text: qsTrId("GroupCall.Participants.NotConnected")
                    }
                    Column {
                        id: notConnectedColumn
                        width: parent.width

                        CallParticipantDelegate {
                            id: peerRow
                            objectName: "peerParticipantRow"
                            width: parent.width
                            pkHash: root.callWindow.peerUser.pkHash
                            visible: root.oneToOne && root.participants.count === 0
                                     && root.matches(peerRow.name)
                            haveMic: false
                            searchText: root.searchKey
                            showSeparator: false
                        }
                        Repeater {
                            model: root.oneToOne ? null : root.callWindow.membersModel
                            delegate: CallParticipantDelegate {
                                id: memberRow

                                required property var model

                                width: parent.width
                                pkHash: model.pkHash
                                visible: root.matches(memberRow.name)
                                         && !root.participants.hasParticipant(memberRow.pkHash)
                                         && !Messenger.isMyPkHash(memberRow.pkHash)
                                         && root.participants.count < root.callWindow.totalMembersCount
                                haveMic: false
                                searchText: root.searchKey
                            }
                        }
                    }
                }
            }
            TextButton {
                objectName: "addMemberButton"
                visible: root.canAdd
                Layout.fillWidth: true
                Layout.minimumHeight: px(48)
                Layout.margins: px(16)
                Layout.bottomMargin: px(24)
                type: TextButton.TypePrimary
                //% "Add member"
                text: qsTrId("GroupCallSettingsViewController.AddNewMember")
                onClicked: stackMembers.push(addView)
            }
        }
    }

    Component {
        id: addView

        ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.minimumHeight: px(64)

                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: px(16)
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    //% "Choose who you want to add"
                    text: qsTrId("GroupCall.Participants.AddParticipants")
                }
                ToolButton {
                    Layout.rightMargin: px(16)
                    icon.source: Theme.image("Icon/24/line/Close")
                    onClicked: stackMembers.pop()
                }
            }
            ContactsPage {
                id: contactsPage
                Layout.fillWidth: true
                Layout.fillHeight: true
                mode: ContactsPage.Mode.ModeSelectGroupMembers
                showDone: false
                searchFieldBackgroundColor: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
                onContactsSelected: contacts => root.callWindow.contactsSelected(contacts)
                Component.onCompleted: {
                    const exclude = root.oneToOne ? [root.callWindow.peerUser.pkHash]
                                                  : Messenger.groups.getGroupMembersList(
                                                        root.callWindow.peer.peerId)
                    contactsPage.excludeContacts = exclude
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: px(48)
                Layout.leftMargin: px(16)
                Layout.rightMargin: px(16)
                Layout.bottomMargin: px(16)
                spacing: px(8)

                TextButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumHeight: px(48)
                    type: TextButton.TypeSecondary
                    //% "Cancel"
                    text: qsTrId("button.cancel")
                    onClicked: stackMembers.pop()
                }
                TextButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumHeight: px(48)
                    type: TextButton.TypePrimary
                    enabled: contactsPage.hasSelectedItems
                    //% "Add"
                    text: qsTrId("button.add") + (contactsPage.hasSelectedItems
                                                  ? Utils.fill(" (%1)", [contactsPage.selectedCount]) : "")
                    onClicked: {
                        contactsPage.doneButtonAction()
                        stackMembers.pop()
                    }
                }
            }
        }
    }

    component SectionBand: Rectangle {
        property alias text: bandLabel.text

        width: parent ? parent.width : 0
        height: px(34)
        color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)

        Label {
            id: bandLabel
            anchors.left: parent.left
            anchors.leftMargin: px(16)
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.regularBodyMonoFont
            color: Theme.textPrimaryColor
        }
    }
}
