import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bar over a conversation: who it is with (avatar, name and one status line: the contact's
// online or last-seen state, or how many of a group's members are online) and its actions:
// audio and video calls, joining a conference that runs in the group, the support chat's
// technical logs, and the in-chat search. A click on the name area, on the search button or on
// the back chevron is reported to the page.
Rectangle {
    id: root

    property int avatarColor: 0
    property string avatarUrl: ""
    property string name: ""
    // The page the header belongs to; the call-already-active note shows on it.
    property var page: null
    property bool showBackButton: false
    property var userInfo: null
    property var groupInfo: null
    property var friendInfo: null
    property var chatInfo: null
    property var peer: null
    property bool isFavorites: false

    readonly property bool __groupValid: Boolean(root.groupInfo && root.groupInfo.valid)
    readonly property bool activeConference: root.__groupValid
                                             && Messenger.calls.activeGroupCalls.indexOf(root.groupInfo.uuid) >= 0
    readonly property bool activeGroupCall: root.activeConference
                                            && (root.groupInfo.uuid === Messenger.calls.activeCall
                                                || root.groupInfo.uuid === Messenger.calls.waitingCall)
    readonly property bool __isFriend: Boolean(root.friendInfo && root.friendInfo.valid && root.friendInfo.isFriend)
    readonly property bool __callsVisible: !root.__groupValid
                                           || (!root.groupInfo.isSupport && (root.activeGroupCall || !root.activeConference))
    // Online members of the group, the user included.
    property int onlineCount: 0
    readonly property int memberCount: root.__members ? root.__members.count + 1 : 1
    // The members' repeater while the group is valid.
    readonly property var __members: membersLoader.item

    signal openPeerInformation
    signal search
    signal back

    function startCall(enableVideo: bool): void {
        shouldEnableVideo = enableVideo
        if (root.__groupValid)
            makeCall(root.groupInfo.uuid, true, true)
        else if (root.userInfo)
            makeCall(root.userInfo.pkHash, root.__isFriend, false)
    }

    function updateOnlineCount(): void {
        let count = 0
        const members = root.__members
        for (let i = 0; members && i < members.count; ++i) {
            const member = members.itemAt(i)
            if (member && member.isOnline)
                ++count
        }
        root.onlineCount = count + 1
    }

    // The call manager ignores a call while another is active or waiting; the note says why.
    function __busyCheck(button: Item): void {
        if ((Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "") && root.page)
            root.page.showCallAlreadyActive(button)
    }

    function doSendSupportLogs(): void {
        Messenger.support.sendLogsToSupport()
    }

    implicitHeight: px(56)
    color: Theme.surfaceBgColor

    Component.onCompleted: root.updateOnlineCount()

    Loader {
        id: membersLoader

        active: root.__groupValid

        sourceComponent: Repeater {
            model: GroupMemberListModel {
                persistor: Messenger.db.groupMembers
                peer: root.peer
            }
            // A member who leaves takes its part of the count with it.
            onItemRemoved: root.updateOnlineCount()

            Item {
                id: member

                required property string pkHash
                readonly property bool isOnline: Messenger.net.connected
                                                 && QmlUtils.isOnline(memberInfo.lastSeen)

                visible: false
                onIsOnlineChanged: {
                    root.updateOnlineCount()
                    if (member.isOnline)
                        lastSeenTimer.restart()
                }
                Component.onCompleted: {
                    if (member.isOnline)
                        root.updateOnlineCount()
                }

                UserInfo {
                    id: memberInfo

                    pkHash: member.pkHash
                }
                // The online test depends on the time: the member's last-seen moment is read again.
                Timer {
                    id: lastSeenTimer

                    interval: member.isOnline ? 1000 : 60000
                    repeat: true
                    running: true
                    onTriggered: memberInfo.lastSeenChanged()
                }
            }
        }
        onLoaded: root.updateOnlineCount()
    }

    RowLayout {
        anchors.fill: parent
        spacing: px(12)

        ToolButton {
            objectName: "backButton"
            Layout.leftMargin: px(16)
            Layout.preferredWidth: px(28)
            Layout.preferredHeight: px(28)
            visible: root.showBackButton
            icon.source: Theme.image("Icon/28/line/Chevron (left)")
            mirrorIcon: true
            color: Theme.textAccentColor
            onClicked: root.back()
        }

        Avatar {
            objectName: "headerAvatar"
            Layout.leftMargin: root.showBackButton ? 0 : px(16)
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            color: root.avatarColor
            name: root.name
            source: root.avatarUrl
        }

        Item {
            objectName: "headerNameArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.rightMargin: px(16)

            ColumnLayout {
                id: columnNameAndStatus

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 0

                UserNameLabel {
                    id: headerName

                    objectName: "headerName"
                    Layout.fillWidth: true
                    text: root.name
                    font: Theme.boldTitle3Font
                    color: Theme.textPrimaryColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    renderType: Text.NativeRendering
                    // One line of the Latin font's height, whatever script the name is in: the
                    // two lines stay inside the bar.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: px(22)
                }

                LastSeenLabel {
                    objectName: "headerLastSeen"
                    Layout.fillWidth: true
                    visible: !root.isFavorites && !root.__groupValid && root.__isFriend
                    lastSeen: visible && root.userInfo ? root.userInfo.lastSeen : 0
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: px(18)
                }

                Label {
                    objectName: "headerOnlineCount"
                    Layout.fillWidth: true
                    visible: root.__groupValid && !root.groupInfo.isSupport && membersLoader.item !== null
                    font: Theme.regularFootnoteFont
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: px(18)
                    //% "online: %1"
                    text: Utils.fill(qsTrId("ChatPage.ChatAreaHeader.GroupOnlineCount.Label"),
                                     [root.onlineCount + "/" + root.memberCount])
                }
            }

            // Reached by Tab, it shows a ring and Return or Enter opens the information.
            MouseArea {
                objectName: "headerNameButton"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: headerName.text
                onClicked: root.openPeerInformation()
                Keys.onReturnPressed: root.openPeerInformation()
                Keys.onEnterPressed: root.openPeerInformation()
                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: -px(6)
                    radius: px(8)
                    color: "transparent"
                    border.width: px(2)
                    border.color: Theme.textAccentColor
                    visible: parent.activeFocus
                }
            }
        }

        RowLayout {
            objectName: "headerActions"
            Layout.rightMargin: px(16)
            visible: !root.isFavorites
            spacing: px(24)

            TextButton {
                id: joinButton

                objectName: "toolButtonJoinConference"
                Layout.preferredHeight: px(40)
                visible: root.__groupValid && !root.groupInfo.isSupport && root.activeConference
                         && !root.activeGroupCall
                enabled: Messenger.net.ready
                type: TextButton.TypePrimary
                leftPadding: px(20)
                rightPadding: px(20)
                icon.source: Theme.image("Icon/24/line/Phone-add")
                //% "Join"
                text: qsTrId("ChatAreaHeader.JoinConference.ButtonText")
                onClicked: {
                    root.__busyCheck(joinButton)
                    root.startCall(false)
                }
            }

            ToolButton {
                id: videoButton

                objectName: "toolButtonMakeVideoCall"
                Layout.preferredWidth: px(28)
                Layout.preferredHeight: px(28)
                visible: root.__callsVisible
                enabled: Messenger.net.ready
                icon.source: Theme.image("Icon/28/line/video")
                onClicked: {
                    root.__busyCheck(videoButton)
                    root.startCall(true)
                }
            }

            ToolButton {
                id: audioButton

                objectName: "toolButtonMakeDirectCall"
                Layout.preferredWidth: px(28)
                Layout.preferredHeight: px(28)
                visible: root.__callsVisible
                enabled: Messenger.net.ready
                icon.source: Theme.image("Icon/28/line/phone")
                onClicked: {
                    root.__busyCheck(audioButton)
                    root.startCall(false)
                }
            }

            ToolButton {
                objectName: "toolButtonSupportLogs"
                Layout.preferredWidth: px(24)
                Layout.preferredHeight: px(24)
                visible: root.__groupValid && root.groupInfo.isSupport
                icon.source: Theme.image("Icon/24/fill/spanner")
                //% "Send technical information to Vorlane Support?"
                onClicked: showConfirmationDialogMessage(qsTrId("ChatPage.SupportLogsConfirmPopup.Title"),
                                                         //% "Make sure you describe the problem in the chat, this will help us fix it faster"
                                                         qsTrId("ChatPage.SupportLogsConfirmPopup.Message"),
                                                         //% "Send"
                                                         qsTrId("send.send"),
                                                         //% "Cancel"
                                                         qsTrId("Button.Cancel"), false, root.doSendSupportLogs)
            }

            ToolButton {
                objectName: "toolButtonSearch"
                Layout.preferredWidth: px(28)
                Layout.preferredHeight: px(28)
                icon.source: Theme.image("Icon/28/line/search")
                onClicked: root.search()
            }
        }
    }
}
