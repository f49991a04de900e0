import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The record of a one-to-one call in the bubble: its direction, whether it connected (a call whose
// voice never started did not, also when the start is unknown) and its duration. A left click on
// the card offers to call the contact back, refused while another call is active or waiting; a
// right click opens the message menu without forward and reply.
Message {
    id: root

    readonly property bool success: MessageActionRules.callConnected(callInfo.voiceStartedAt)
    readonly property alias callInfo: callInfo

    function callBack(): void {
        //% "Call %@?"
        showConfirmationDialog(Utils.fill(qsTrId("ConfirmCallDialog.Title"), [contactInfo.displayName]),
                               //% "Call"
                               qsTrId("ConfirmCallDialog.CallButton"),
                               //% "Cancel"
                               qsTrId("button.cancel"), false, () => {
                                   if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
                                       return
                                   makeCall(callInfo.contactPkHash, friendInfo.isFriend, false)
                               })
    }

    canForward: false
    canReply: false
    messageStatus.visible: false

    CallInfo {
        id: callInfo

        callId: root.messageId
    }
    UserInfo {
        id: contactInfo

        pkHash: callInfo.contactPkHash
    }
    FriendRequestInfo {
        id: friendInfo

        pkHash: callInfo.contactPkHash
    }

    Item {
        objectName: "callCard"
        Layout.preferredHeight: px(56)
        Layout.preferredWidth: contentLayout.implicitWidth
        implicitHeight: px(56)

        RowLayout {
            id: contentLayout

            anchors.fill: parent
            spacing: px(12)

            Rectangle {
                Layout.preferredWidth: px(48)
                Layout.preferredHeight: px(48)
                Layout.topMargin: px(4)
                Layout.bottomMargin: px(4)
                radius: px(8)
                color: Theme.surfaceUpperColor

                ColorizedImage {
                    anchors.centerIn: parent
                    source: Theme.image("Icon/40/fill/call")
                    color: Theme.textAccentColor
                }
            }
            ColumnLayout {
                Layout.rightMargin: px(20)
                spacing: px(2)

                Label {
                    objectName: "callDirection"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    text: callInfo.incoming
                          //% "Incoming"
                          ? qsTrId("CallType.Incoming")
                          //% "Outgoing"
                          : qsTrId("CallType.Outgoing")
                }
                RowLayout {
                    spacing: px(4)

                    ColorizedImage {
                        objectName: "callStatusIcon"
                        source: Theme.image(root.success ? (callInfo.incoming ? "Icon/16/line/incoming"
                                                                              : "Icon/16/line/outgoing")
                                                         : (callInfo.incoming ? "Icon/16/line/missed"
                                                                              : "Icon/16/line/no answer"))
                        color: root.success ? Theme.textAccentColor
                                            : callInfo.incoming ? Theme.textErrorColor : Theme.textSecondaryColor
                    }
                    Label {
                        objectName: "callResult"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        font: Theme.regularBodyMonoFont
                        color: Theme.textSecondaryColor
                        text: root.success ? Format.translated.displayDuration(Number(callInfo.duration))
                                           : callInfo.incoming
                                             //% "Missed"
                                             ? qsTrId("CallType.Missed")
                                             //% "No answer"
                                             : qsTrId("CallType.NoAnswer")
                    }
                }
            }
        }

        MouseArea {
            objectName: "callBackArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onClicked: root.callBack()
        }
    }
}
