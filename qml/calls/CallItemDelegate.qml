import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// One row of the call history: the peer's avatar and name, when the call started, and its kind
// and outcome with the duration. A left click offers to call the peer again; a right click asks
// the host for the row's menu. A call in a group not known here is drawn as a one-to-one call;
// without a contact either there is nobody to call, and a click does nothing.
T.ItemDelegate {
    id: root

    // The call record's roles (a CallListModel row), given by the host list.
    property var record: null
    readonly property bool success: !!root.record && root.record.voiceStartedAt !== "0"
    readonly property bool groupCall: groupInfo.valid
    readonly property int avatarColor: root.groupCall ? groupInfo.color : userInfo.color
    readonly property string name: root.groupCall ? groupInfo.displayName : userInfo.displayName
    readonly property string avatarUrl: root.groupCall ? groupInfo.avatar : userInfo.avatar
    readonly property bool callable: root.groupCall || userInfo.pkHash !== ""
    readonly property alias userInfo: userInfo
    readonly property alias groupInfo: groupInfo
    readonly property alias friendInfo: friendInfo

    // mouse: the right click, in the row's coordinates.
    signal openContextMenu(var mouse)

    // Asks, then calls the peer unless a call is running or ringing meanwhile.
    function offerCall(): void {
        if (!root.callable)
            return
        const group = root.groupCall
        const hash = group ? groupInfo.uuid : userInfo.pkHash
        const isFriend = group || friendInfo.isFriend
        //% "Call %@?"
        showConfirmationDialog(Utils.fill(qsTrId("ConfirmCallDialog.Title"), root.name),
                               //% "Call"
                               qsTrId("ConfirmCallDialog.CallButton"),
                               //% "Cancel"
                               qsTrId("button.cancel"), false, () => {
                                   if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
                                       return
                                   makeCall(hash, isFriend, group)
                               })
    }

    implicitWidth: px(360)
    implicitHeight: px(72)
    padding: 0

    onClicked: root.offerCall()

    UserInfo {
        id: userInfo

        pkHash: root.record ? root.record.pkHash : ""
    }
    GroupInfo {
        id: groupInfo

        uuid: root.record ? root.record.groupUuid : ""
    }
    FriendRequestInfo {
        id: friendInfo

        pkHash: userInfo.pkHash
    }
    CallStatus {
        id: status

        group: root.groupCall
        connected: root.success
        incoming: !!root.record && root.record.incoming
        durationMs: root.record ? root.record.duration : 0
    }

    background: Rectangle {
        color: "transparent"
    }

    contentItem: Item {
        RowLayout {
            anchors.fill: parent
            anchors.topMargin: px(8)
            anchors.bottomMargin: px(8)
            spacing: px(12)

            Avatar {
                objectName: "callAvatar"
                Layout.preferredWidth: px(56)
                Layout.preferredHeight: px(56)
                Layout.leftMargin: px(16)
                color: root.avatarColor
                name: root.name
                source: root.avatarUrl
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.rightMargin: px(16)
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: px(4)

                    Label {
                        objectName: "callName"
                        Layout.fillWidth: true
                        color: Theme.textPrimaryColor
                        font: Theme.boldTitle3Font
                        // Beside the avatar in either direction, whatever the name's script.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: root.name
                    }
                    Label {
                        objectName: "callTime"
                        color: Theme.textSecondaryColor
                        font: Theme.regularBodyFont
                        text: root.record ? Format.translated.messageReceivingTimeOrDate(root.record.startedAt.getTime()) : ""
                    }
                }
                // Icon and text; the text takes the rest of the line.
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: childrenRect.height

                    ColorizedImage {
                        objectName: "callStatusIcon"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: px(16)
                        height: px(16)
                        sourceSize.width: px(16)
                        sourceSize.height: px(16)
                        source: Theme.image(status.icon)
                        color: status.iconColor
                    }
                    Label {
                        objectName: "callStatusText"
                        anchors.left: parent.left
                        anchors.leftMargin: px(16 + 4)
                        anchors.right: parent.right
                        font: Theme.regularBodyFont
                        color: status.textColor
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: status.text
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }
    }

    HorizontalLine {
        objectName: "callSeparator"
        anchors.left: parent.left
        anchors.leftMargin: px(80)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    MouseArea {
        objectName: "callRightClickArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => root.openContextMenu(mouse)
    }
}
