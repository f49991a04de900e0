import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// One friend request of the requests tab: the other user with the invitation text, the answers
// the request's direction and status allow, and the way to the user's contact page. The row
// marks its request seen once its list is in view (wasShown) and keeps the stored name of the
// request that of the user's profile, so that the list's name search finds the user by it. It
// talks to no server: answers go to the contact manager, and a rejection goes through the main
// window's confirmation and its one deferred rejection.
Rectangle {
    id: row

    required property var model
    // Whether the tab holding the row's list is the one shown.
    property bool wasShown: false
    readonly property bool incoming: Messenger.isMyPkHash(row.model.receiverPkHash)
    readonly property string pkHash: row.incoming ? row.model.inviterPkHash : row.model.receiverPkHash
    readonly property bool pending: row.model.status === "pending"
    readonly property bool rejected: row.model.status === "rejected"

    function replyToFriendRequest(action: string): void {
        Messenger.contacts.replyToFriendRequest(row.pkHash, action)
    }
    // The contact page of the user: the one on top is rebuilt in place when it shows this user.
    function openContactPage(): void {
        const current = rightPane ? rightPane.currentItem : null
        const shown = current instanceof ContactPage && current.peer !== null
                    && current.peer.peerId === row.pkHash
        if (shown)
            replaceView("ContactPage.qml", {"peer": peer})
        else
            changeView("ContactPage.qml", {"peer": peer})
    }
    function markSeen(): void {
        if (row.wasShown && row.model.isNew)
            row.model.isNew = false
    }
    // Only a name the user's profile has: an unknown user's placeholder never replaces the name
    // the server sent with the request.
    function keepNameCurrent(): void {
        if (userInfo.valid && userInfo.name !== "" && userInfo.displayName !== row.model.name)
            row.model.name = userInfo.displayName
    }

    radius: px(10)
    color: Theme.surfaceLowerColor

    onWasShownChanged: row.markSeen()
    Component.onCompleted: {
        row.markSeen()
        row.keepNameCurrent()
    }

    UserInfo {
        id: userInfo

        pkHash: row.pkHash
        onDisplayNameChanged: row.keepNameCurrent()
        onValidChanged: row.keepNameCurrent()
    }
    Peer {
        id: peer

        peerId: row.pkHash
        type: PeerData.PeerTypeUser
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: px(16)
        spacing: px(12)

        MouseArea {
            id: topArea

            objectName: "requestTopArea"
            Layout.fillWidth: true
            Layout.preferredHeight: px(48)
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: row.openContactPage()

            RowLayout {
                anchors.fill: parent
                spacing: px(10)

                Avatar {
                    objectName: "requestAvatar"
                    Layout.preferredWidth: px(48)
                    Layout.preferredHeight: px(48)
                    avatarCircleMask: true
                    color: userInfo.color
                    name: userInfo.displayName
                    source: userInfo.avatar
                }
                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter

                    UserNameLabel {
                        objectName: "requestName"
                        width: parent.width
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        font: Theme.regularBodyFont
                        color: Theme.textPrimaryColor
                        text: row.model.name
                    }
                    Label {
                        objectName: "requestMessage"
                        width: parent.width
                        wrapMode: Text.NoWrap
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font: Theme.regularBodyFont
                        color: Theme.textSecondaryColor
                        text: row.model.inviteMessage
                    }
                }
                ToolButton {
                    id: chevron

                    objectName: "requestChevron"
                    Layout.alignment: Qt.AlignVCenter
                    highlighted: false
                    icon.source: Theme.image("icon/24/line/chevron (right)")
                    extHovered: topArea.containsMouse
                    extDown: topArea.pressed
                    onClicked: row.openContactPage()

                    // Points along the reading direction.
                    transform: Scale {
                        origin.x: chevron.width / 2
                        xScale: chevron.LayoutMirroring.enabled ? -1 : 1
                    }
                }
            }
        }

        RowLayout {
            objectName: "requestButtons"
            Layout.fillWidth: true
            spacing: px(8)
            visible: !(row.rejected && !row.incoming)

            Button {
                objectName: "cancelRequestButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: px(44)
                visible: !row.incoming && row.pending
                //% "Cancel request"
                text: qsTrId("FriendRequestController.cancelRequest")
                onClicked: row.replyToFriendRequest("remove")
            }
            Button {
                objectName: "rejectButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: px(44)
                visible: row.incoming && row.pending
                //% "Reject"
                text: qsTrId("button.reject")
                onClicked: showFriendRejectDialog(userInfo.pkHash, userInfo.displayName)
            }
            Button {
                objectName: "confirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: px(44)
                highlighted: true
                visible: row.incoming && (row.pending || row.rejected)
                //% "Confirm"
                text: qsTrId("confirm")
                onClicked: row.replyToFriendRequest("accept")
            }
        }
        Label {
            objectName: "declinedNote"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            visible: !row.incoming && row.rejected
            //% "%@ declined your contact request"
            text: Utils.fill(qsTrId("FriendRequest.OutgoungRequest.RejectedDescription"),
                             userInfo.displayName)
        }
    }
}
