import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Shown for a one-to-one call with someone who is not a friend: it says why the call cannot be
// made and offers the step that leads on from the request between the two, following the stored
// request while it is open. With no request the main button opens the friend request popup; with
// the other user's request it accepts it and calls at once; with the user's own request it only
// closes. Return does what the main button does.
Popup {
    id: popup

    property alias pkHash: friendInfo.pkHash
    readonly property bool incoming: friendInfo.incoming
    readonly property int status: friendInfo.status

    function mainAction(): void {
        popup.close()
        if (popup.incoming) {
            Messenger.contacts.replyToFriendRequest(popup.pkHash, "accept")
            Messenger.calls.makeDirectCall(popup.pkHash)
        } else if (popup.status === FriendRequestInfo.Unknown) {
            showFriendRequestPopup(popup.pkHash)
        }
    }

    objectName: "friendWarningPopup"
    width: px(328)

    FriendRequestInfo {
        id: friendInfo
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: popup.visible
        onActivated: popup.mainAction()
    }

    contentItem: ColumnLayout {
        spacing: 0

        Label {
            objectName: "friendWarningTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            text: popup.incoming
                  //% "Confirm contact request"
                  ? qsTrId("FriendWarning.Incoming.Title")
                  : popup.status === FriendRequestInfo.Unknown
                    //% "Send a contact request?"
                    ? qsTrId("FriendRequest.OutgoingRequest.Title")
                    //% "The user hasn’t accepted the contact request"
                    : qsTrId("FriendWarning.Generic.Title")
        }
        Label {
            objectName: "friendWarningDescription"
            Layout.fillWidth: true
            Layout.topMargin: px(12)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            text: popup.incoming
                  //% "You can’t make a call until you accept the contact request"
                  ? qsTrId("FriendWarning.Incoming.Description")
                  //% "Can't call until user accepts"
                  : qsTrId("FriendWarning.Generic.Description")
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            spacing: px(12)

            Button {
                objectName: "friendWarningCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: popup.status !== FriendRequestInfo.Pending
                //% "Cancel"
                text: qsTrId("Button.Cancel")
                onClicked: popup.close()
            }
            Button {
                objectName: "friendWarningMain"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                text: popup.incoming
                      //% "Confirm"
                      ? qsTrId("confirm")
                      //% "OK"
                      : qsTrId("button.ok")
                onClicked: popup.mainAction()
            }
        }
    }
}
