import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// In a user chat where the user cannot write, in the composer's place: why, and the buttons that
// answer or make the contact request. The page passes the request's state; the title and the
// description name the first state that holds, and "%@" in them is the user's name. Nothing in it
// is sized from the banner's own width: its lines wrap at the width its layout gives it.
ColumnLayout {
    id: root

    required property UserInfo user
    required property FriendRequestInfo friend
    property bool requestSent: false
    property bool requestIncoming: false
    property bool requestRejectedIncoming: false
    property bool requestRejectedSent: false
    readonly property string title: Utils.fill(root.requestIncoming
                                               //% "%@ wants to add you as a contact"
                                               ? qsTrId("FriendRequest.IncomingRequest.Title")
                                               : root.requestRejectedIncoming
                                                 //% "Request previously declined"
                                                 ? qsTrId("FriendRequest.IncomingRequest.RejectedTitle")
                                                   //% "Can't send messages"
                                                 : qsTrId("ChatFriendRequestBanner.title"),
                                               [root.user.displayName])
    readonly property string description: Utils.fill(root.__descriptionId(),
                                                     [root.user.displayName])

    function __descriptionId(): string {
        if (root.requestSent)
            //% "Wait for confirmation"
            return qsTrId("ChatFriendRequestBanner.cancelFriendsRequestDescription")
        if (root.requestIncoming)
            //% "Confirm to continue messaging"
            return qsTrId("ChatFriendRequestBanner.acceptFriendDescription")
        if (root.requestRejectedIncoming)
            //% "Declined requests can be accepted anytime later"
            return qsTrId("FriendRequest.IncomingRequest.RejectedDescription")
        if (root.requestRejectedSent)
            //% "%@ declined your contact request"
            return qsTrId("FriendRequest.OutgoungRequest.RejectedDescription")
        //% "Add %@ to your contacts to continue communication"
        return qsTrId("ChatFriendRequestBanner.addToFriendsDescription")
    }

    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: px(16)
        Layout.bottomMargin: root.requestRejectedSent ? px(16) : 0
        spacing: px(4)

        Label {
            objectName: "bannerTitle"
            Layout.fillWidth: true
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
            text: root.title
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
        }
        Label {
            objectName: "bannerDescription"
            Layout.fillWidth: true
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
            text: root.description
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
        }
    }

    RowLayout {
        visible: !root.requestRejectedSent
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: px(16)
        Layout.rightMargin: px(16)
        Layout.topMargin: px(8)
        Layout.bottomMargin: px(16)
        spacing: px(12)

        Button {
            objectName: "bannerLeftButton"
            visible: root.requestIncoming || root.requestSent
            Layout.fillWidth: true
            Layout.minimumWidth: 1
            Layout.maximumWidth: px(292)
            implicitWidth: px(292)
            implicitHeight: px(40)
            text: root.requestSent
                  //% "Cancel request"
                  ? qsTrId("FriendRequestController.cancelRequest")
                    //% "Reject"
                  : qsTrId("button.reject")
            onClicked: {
                if (root.requestSent)
                    Messenger.contacts.replyToFriendRequest(root.user.pkHash, "remove")
                else
                    showFriendRejectDialog(root.user.pkHash, root.user.displayName)
            }
        }
        Button {
            objectName: "bannerRightButton"
            visible: root.friend.status === FriendRequestInfo.Unknown || root.requestIncoming
                     || root.requestRejectedIncoming
            highlighted: true
            Layout.fillWidth: true
            Layout.minimumWidth: 1
            Layout.maximumWidth: px(292)
            implicitWidth: px(292)
            implicitHeight: px(40)
            text: root.requestIncoming || root.requestRejectedIncoming
                  //% "Confirm"
                  ? qsTrId("confirm")
                    //% "Add to contacts"
                  : qsTrId("UserView.button.addToContacts")
            onClicked: {
                if (root.friend.valid && root.friend.incoming)
                    Messenger.contacts.replyToFriendRequest(root.user.pkHash, "accept")
                else
                    showFriendRequestPopup(root.user.pkHash)
            }
        }
    }
}
