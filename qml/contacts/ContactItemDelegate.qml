import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// One contact of a list: the avatar, the name and, for a friend, the online state or the time
// last seen. In a list that picks group members (isSelectionMode) only friends may be picked: a
// contact who is not one reads "Not added as a contact" and canSelect is false, which the list's
// owner binds to the row's enabled. The person is looked up by the record's key hash; an empty
// one gives an invalid person, shown as "Unknown contact". The row has no pressed or hover look;
// highlighted marks the row a keyboard is on.
T.ItemDelegate {
    id: control

    // The list's model object of the row.
    property var contact
    readonly property string pkHash: control.contact ? (control.contact.pkHash ?? "") : ""
    readonly property string name: userInfo.valid
                                   ? userInfo.displayName
                                   //% "Unknown contact"
                                   : qsTrId("AppMainController.UnknownContact")
    // The avatar's colour number; an unknown person takes the first.
    readonly property int avatarColor: userInfo.valid ? userInfo.color : 0
    readonly property string avatarUrl: userInfo.valid ? userInfo.avatar : ""
    property bool isCurrentItem: false
    property int avatarLeftPadding: px(16)
    property bool isSelectionMode: false
    readonly property bool isFriend: friendInfo.valid && friendInfo.isFriend
    readonly property bool canSelect: !control.isSelectionMode || control.isFriend
    property alias user: userInfo
    property alias friend: friendInfo
    // The row's height, unless its lines need more in a script of a taller fallback font; a
    // hidden row takes no room.
    property real rowHeight: px(52)

    implicitHeight: control.visible ? Math.max(control.rowHeight, lines.implicitHeight + px(8)) : 0
    padding: 0
    leftPadding: px(16)
    rightPadding: px(16)

    Component.onCompleted: {
        console.debug("avatarColor", control.avatarColor)
        console.debug("avatarUrl", control.avatarUrl)
        console.debug("contact.lastSeen", control.contact ? control.contact.lastSeen : 0)
        if (control.contact && control.pkHash === "") {
            console.warn("contact empty at index:", control.contact.index)
            console.warn("contactId:", control.contact.contactId)
            console.warn("name:", control.contact.name)
        }
    }

    UserInfo {
        id: userInfo

        pkHash: control.pkHash
    }
    FriendRequestInfo {
        id: friendInfo

        pkHash: control.pkHash
    }

    background: Rectangle {
        objectName: "contactRowBackground"
        color: control.isCurrentItem ? Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)
                                     : control.highlighted ? Theme.surfaceActionStatusHoverColor
                                                           : "transparent"
    }

    // Declared as a child and then made the content item: its lines are reached by id.
    contentItem: rowContent

    RowLayout {
        id: rowContent

        spacing: px(12)

        Avatar {
            objectName: "contactAvatar"
            Layout.preferredWidth: px(40)
            Layout.preferredHeight: px(40)
            Layout.leftMargin: control.avatarLeftPadding
            Layout.alignment: Qt.AlignVCenter
            color: control.avatarColor
            name: control.name
            source: control.avatarUrl
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The lines anchored one under the other, not positioned: a name in a script of a
            // taller fallback font moves the line under it down at once.
            Item {
                id: lines

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                implicitHeight: nameLabel.height
                                + (lastSeenLabel.visible ? px(2) + lastSeenLabel.height : 0)
                                + (notAContactLabel.visible ? px(2) + notAContactLabel.height : 0)
                height: lines.implicitHeight

                UserNameLabel {
                    id: nameLabel

                    objectName: "contactName"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: px(24)
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    clip: true
                    font: Theme.boldBodyFont
                    color: Theme.textPrimaryColor
                    text: control.name
                }
                LastSeenLabel {
                    id: lastSeenLabel

                    objectName: "contactLastSeen"
                    anchors.top: nameLabel.bottom
                    anchors.topMargin: px(2)
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: px(24)
                    elide: Text.ElideRight
                    lastSeen: control.contact ? control.contact.lastSeen : 0
                    visible: control.isFriend
                }
                Label {
                    id: notAContactLabel

                    objectName: "notAContact"
                    anchors.top: lastSeenLabel.visible ? lastSeenLabel.bottom : nameLabel.bottom
                    anchors.topMargin: px(2)
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: px(24)
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    font: Theme.regularFootnoteFont
                    color: Theme.textSecondaryColor
                    //% "Not added as a contact"
                    text: qsTrId("GroupChatSettingsViewController.ListView.Section.Users")
                    visible: control.isSelectionMode && !control.isFriend
                }
            }
        }
    }
}
