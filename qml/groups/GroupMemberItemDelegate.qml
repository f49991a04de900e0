import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// One member of a group in the group page's list: avatar, name, the last-seen line of accepted
// friends, the owner tag and, while hovered, the button that removes the member (or, on the
// user's own row, leaves the group). The button only signals; the page confirms and acts. The tag
// and the button share the trailing box: the tag shows only while the button is fully faded out.
T.ItemDelegate {
    id: root

    property alias pkHash: user.pkHash
    property alias removeButtonText: removeButton.text
    property alias userRecord: user
    property bool showSeparator: true
    property bool canRemove: false
    property bool oldOwner: false
    property int permissions: 0
    property string role: "member"
    readonly property bool __isMine: Messenger.isMyPkHash(user.pkHash)
    readonly property bool __ownerTagShown: root.role === "owner" && !root.oldOwner
                                            && removeButton.opacity === 0

    signal removeMember

    function openProfilePage(): void {
        if (!user.valid)
            return
        if (Messenger.isMyPkHash(user.pkHash))
            changeView("MyProfilePage.qml")
        else
            changeView("ContactPage.qml", {
                           "peer": peer
                       })
    }

    implicitWidth: px(300)
    implicitHeight: px(52)
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)
    hoverEnabled: true
    background: Item {}
    onClicked: root.openProfilePage()
    Keys.onReturnPressed: root.openProfilePage()
    Keys.onEnterPressed: root.openProfilePage()

    UserInfo {
        id: user
    }

    FriendRequestInfo {
        id: friend

        pkHash: user.pkHash
    }

    Peer {
        id: peer

        peerId: user.pkHash
        type: PeerData.PeerTypeUser
    }

    contentItem: Item {}

    // Declared outside the content item, whose creation is deferred, and placed into it.
    RowLayout {
        parent: root.contentItem
        anchors.fill: parent
        spacing: px(12)

        Avatar {
            objectName: "memberAvatar"
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            Layout.alignment: Qt.AlignVCenter
            color: user.color
            name: user.displayName
            source: user.avatar
        }

        Item {
            id: textArea

            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: px(2)

                UserNameLabel {
                    objectName: "memberName"
                    anchors.left: parent.left
                    width: Math.max(0, textArea.width - px(24) - trailing.width)
                    wrapMode: Text.NoWrap
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    clip: true
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    text: user.displayName
                }

                LastSeenLabel {
                    objectName: "memberLastSeen"
                    anchors.left: parent.left
                    width: Math.max(0, textArea.width - px(24) - trailing.width)
                    elide: Text.ElideRight
                    lastSeen: user.lastSeen
                    visible: friend.valid && friend.isFriend && !root.__isMine
                }
            }

            Item {
                id: trailing

                objectName: "memberTrailing"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height
                width: root.__ownerTagShown || removeButton.opacity > 0 ? removeButton.width : 0

                Label {
                    objectName: "ownerTag"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: px(12)
                    rightPadding: px(12)
                    topPadding: px(8)
                    bottomPadding: px(8)
                    font: Theme.regularFootnoteFont
                    color: Theme.textSecondaryColor
                    visible: root.__ownerTagShown
                    //% "owner"
                    text: qsTrId("Defaults.GroupRoleOwner")
                }

                TextButton {
                    id: removeButton

                    objectName: "removeButton"
                    anchors.centerIn: parent
                    height: root.height - px(16)
                    width: removeButton.implicitContentWidth + px(24)
                    type: TextButton.Type.TypeQuaternaryWarning
                    visible: root.canRemove
                    enabled: root.canRemove && removeButton.opacity > 0
                    opacity: root.hovered ? 1 : 0
                    text: root.__isMine
                          //% "Leave"
                          ? qsTrId("GroupChatSettingsViewController.SwipeMenu.Leave")
                          //% "Delete"
                          : qsTrId("button.delete")
                    onClicked: root.removeMember()

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.Linear
                        }
                    }
                }
            }

            HorizontalLine {
                objectName: "memberSeparator"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: root.showSeparator
            }
        }
    }
}
