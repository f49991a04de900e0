import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The friend-request elements of the contact page, each shown by the request's state: the text
// of the user's own request, the state of a sent, declined or missing request, the contact's
// request with Reject and Confirm, and the row that cancels or starts a request. status is a
// ContactPage.FriendRequestStatus; user and friend are the page's Info objects. Names are filled
// into the texts as plain text.
ColumnLayout {
    id: root

    property int status: ContactPage.FriendRequestStatus.None
    property bool isFriend: false
    property var user: null
    property var friend: null
    readonly property string name: String(root.user?.displayName ?? "")
    readonly property string inviteMessage: String(root.friend?.inviteMessage ?? "")
    readonly property bool hasMessages: !!root.user && root.user.hasMessages
    readonly property bool isNone: root.status === ContactPage.FriendRequestStatus.None
    readonly property bool isOutgoing: root.status === ContactPage.FriendRequestStatus.Outgoing
    readonly property bool isOutgoingRejected: root.status === ContactPage.FriendRequestStatus.OutgoingRejected
    readonly property bool isIncoming: root.status === ContactPage.FriendRequestStatus.Incoming
    readonly property bool isIncomingRejected: root.status === ContactPage.FriendRequestStatus.IncomingRejected

    // The first "%@" of text takes the name; a second one stays.
    function withName(text: string): string {
        const at = text.indexOf("%@")
        return at < 0 ? text : text.substring(0, at) + root.name + text.substring(at + 2)
    }

    function addToContacts(): void {
        showFriendRequestPopup(root.user.pkHash)
    }

    component Panel: Rectangle {
        default property alias content: panelColumn.data

        Layout.fillWidth: true
        Layout.topMargin: px(24)
        Layout.preferredHeight: panelColumn.implicitHeight
        radius: px(10)
        color: Theme.surfaceActionStatusDefaultColor

        ColumnLayout {
            id: panelColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(24)
            anchors.rightMargin: px(24)
            spacing: 0
        }
    }

    component WrappedLabel: Label {
        Layout.fillWidth: true
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    }

    spacing: 0

    Panel {
        objectName: "outgoingRequestMessage"
        visible: root.isOutgoing || root.isOutgoingRejected

        WrappedLabel {
            objectName: "outgoingMessageTitle"
            Layout.topMargin: px(9)
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "Message for %@:"
            text: root.withName(qsTrId("UserRequestDrawer.title"))
        }
        WrappedLabel {
            objectName: "outgoingMessageText"
            Layout.bottomMargin: px(9)
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            text: root.inviteMessage
        }
    }

    Panel {
        objectName: "pendingRequestStatus"
        visible: root.isOutgoing || root.isOutgoingRejected || root.isIncomingRejected
                 || (root.isNone && root.hasMessages)

        ColorizedImage {
            objectName: "requestStatusIcon"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: px(24)
            Layout.preferredWidth: px(32)
            Layout.preferredHeight: px(32)
            sourceSize.width: px(32)
            sourceSize.height: px(32)
            source: Theme.image(root.isOutgoing ? "Icon/32/line/clock"
                                : root.isNone ? "Icon/24/Fill/Add_user_large"
                                : "Icon/32/line/error")
            color: root.isOutgoing ? Theme.textAccentColor
                 : root.isNone ? Theme.textPrimaryColor
                 : Theme.textErrorColor
        }
        Label {
            objectName: "requestStatusTitle"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            text: root.isOutgoing
                  //% "Request sent"
                  ? qsTrId("FriendRequestController.requestSent")
                  : root.isOutgoingRejected
                    //% "Request declined"
                    ? qsTrId("FriendRequestController.requestCancelled")
                    : root.isIncomingRejected
                      //% "Request previously declined"
                      ? qsTrId("FriendRequest.IncomingRequest.RejectedTitle")
                      //% "Add to contacts"
                      : qsTrId("FriendRequest.AddToContacts.Title")
        }
        WrappedLabel {
            objectName: "requestStatusDescription"
            Layout.topMargin: px(4)
            Layout.leftMargin: px(48)
            Layout.rightMargin: px(48)
            horizontalAlignment: Text.AlignHCenter
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            text: root.isOutgoing
                  //% "If %@ accepts your request, you'll be added to their contact list. After that you can start communication"
                  ? root.withName(qsTrId("FriendRequestController.contactRequestApprovedDescription"))
                  : root.isOutgoingRejected
                    //% "%@ declined request"
                    ? root.withName(qsTrId("FriendRequestController.contactRequesCancelledDescription"))
                    : root.isIncomingRejected
                      //% "Declined requests can be accepted anytime later"
                      ? root.withName(qsTrId("FriendRequest.IncomingRequest.RejectedDescription"))
                      //% "To continue, user must accept your contact request"
                      : qsTrId("FriendRequest.AddToContacts.Description")
        }
        TextButton {
            objectName: "statusAddButton"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            implicitHeight: px(40)
            visible: root.isNone
            type: TextButton.TypePrimary
            //% "Add to contacts"
            text: qsTrId("UserView.button.addToContacts")
            onClicked: root.addToContacts()
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(24)
        }
    }

    Panel {
        objectName: "pendingRequestControls"
        visible: root.isIncoming || root.isIncomingRejected

        WrappedLabel {
            objectName: "incomingRequestTitle"
            Layout.topMargin: px(24)
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            //% "%@ wants to add you as a contact"
            text: root.withName(qsTrId("FriendRequest.IncomingRequest.Title"))
        }
        WrappedLabel {
            objectName: "incomingMessageTitle"
            Layout.topMargin: px(16)
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "Message from %@"
            text: root.withName(qsTrId("FriendRequest.IncomingRequest.MessageTitle"))
        }
        WrappedLabel {
            objectName: "incomingMessageText"
            Layout.topMargin: px(4)
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            text: root.inviteMessage
        }
        // Reject, then Confirm, halves of the row 12 px apart; Confirm alone takes the whole row.
        // Anchored rather than a row layout: a layout that was last laid out while Reject was
        // hidden keeps Confirm over it once both show.
        Item {
            objectName: "requestButtons"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            Layout.preferredHeight: px(40)

            TextButton {
                id: rejectButton

                objectName: "rejectButton"
                anchors.left: parent.left
                width: (parent.width - px(12)) / 2
                height: parent.height
                visible: root.isIncoming
                type: TextButton.TypeSecondary
                //% "Reject"
                text: qsTrId("button.reject")
                onClicked: showFriendRejectDialog(root.user.pkHash, root.name)
            }
            TextButton {
                objectName: "confirmButton"
                anchors.right: parent.right
                width: root.isIncoming ? rejectButton.width : parent.width
                height: parent.height
                type: TextButton.TypePrimary
                //% "Confirm"
                text: qsTrId("confirm")
                onClicked: Messenger.contacts.replyToFriendRequest(root.user.pkHash, "accept")
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(24)
        }
    }

    MenuItemDelegate {
        objectName: "requestRow"
        Layout.fillWidth: true
        Layout.topMargin: px(24)
        visible: !root.isFriend && (root.isOutgoing || root.isNone)
        isFirst: true
        isLast: true
        bgColor: Theme.surfaceLower1Color
        iconBgColor: Theme.surfaceAccentColor
        iconSource: Theme.image(root.isOutgoing ? "Icon/16/fill/close" : "Icon/24/fill/Add_user_small")
        text: root.isOutgoing
              //% "Cancel request"
              ? qsTrId("FriendRequestController.cancelRequest")
              : qsTrId("UserView.button.addToContacts")
        onClicked: {
            if (root.isOutgoing)
                Messenger.contacts.replyToFriendRequest(root.user.pkHash, "remove")
            else
                root.addToContacts()
        }
    }
}
