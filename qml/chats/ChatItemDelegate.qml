import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The row of one chat in the chat list: the avatar with its badges (online, a running group
// call, not a friend yet), the name with the mute mark, the status of the user's last message,
// its time, in a group the sender of the last message, a preview of the last message or of the
// draft (or the call line for a call), and the unread count. Every text of a peer is shown as
// typed, and starts at the row's start side (the right one in a mirrored layout).
BaseChatItemDelegate {
    id: root

    readonly property var lmTime: root.chat ? root.chat.lmTime : 0
    readonly property string lmStatus: root.chat ? root.chat.lmStatus : "sent"
    readonly property bool hasDraft: root.chat ? root.chat.hasDraft : false
    readonly property string draftText: root.chat ? root.chat.draftText : ""
    // Untyped: the lint knows no array methods on a string list.
    readonly property var __activeGroupCalls: Messenger.calls.activeGroupCalls
    readonly property bool isGroupCall: root.isGroupChat && root.__activeGroupCalls.indexOf(root.groupUuid) >= 0
    readonly property bool isWaitingCall: root.isGroupCall && Messenger.calls.waitingCall === root.groupUuid
    readonly property bool isActiveCall: root.isGroupCall && Messenger.calls.activeCall === root.groupUuid
    readonly property bool isOutgoingGroupCall: root.isWaitingCall && Messenger.calls.isOutgoingGroupCall
    readonly property string lastMessageType: messageInfo.valid ? messageInfo.messageType : ""
    readonly property bool showCallLine: root.lastMessageType === "call" || root.lastMessageType === "conference"
    readonly property bool showSender: root.isGroupChat && !root.hasDraft
                                       && root.lastMessageType !== "group_member_change"
                                       && root.lastMessageType !== "conference"
    readonly property bool showsOnlineDot: root.isOnline && !root.isFavorites
    readonly property bool showsGroupCallBadge: root.isGroupCall && !root.isFavorites
    readonly property bool showsNotFriendBadge: root.user.valid && !root.isFavorites && !root.user.isSupport
                                                && (!root.friend.valid || !root.friend.isFriend)
    readonly property color highlightColor: Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

    // The sender line of a group chat.
    readonly property string groupChatSenderName: {
        if (root.isPinProtected)
            return ""
        if (!root.lmIncoming)
            //% "You"
            return qsTrId("ChatsTab.Chat.GroupChatSender.CurrentUser")
        if (!messageInfo.valid)
            return ""
        if (userInfo.isSupport || (root.chat && root.chat.isSupport))
            return qsTrId("ChatListViewController.SupportNameVorlane")
        if (!userInfo.valid)
            //% "Unknown contact"
            return qsTrId("AppMainController.UnknownContact")
        return userInfo.name
    }

    // The preview of the last message, plain text.
    function shortMessageString(): string {
        if (!messageInfo.valid)
            return ""
        return Format.translated.chatPreview(messageInfo.messageType, messageInfo.text, messageInfo.incoming,
                                  userInfo.displayName, receiverInfo.displayName)
    }

    // 72 px, or what the text column needs in a script of a taller fallback font.
    implicitHeight: Math.max(px(72), textColumn.implicitHeight + px(16))

    background: Rectangle {
        objectName: "rowBackground"
        color: root.isCurrentItem ? root.highlightColor : "transparent"
        border.width: root.keyFocused ? px(1) : 0
        border.color: Theme.textAccentColor
    }

    // The row's content is a child of the delegate: ids inside a content item, whose creation is
    // deferred, would make it immediate.
    Item {
        anchors.fill: parent

        // Anchored, not laid out: the lines take the heights of texts in scripts of taller
        // fallback fonts, which layouts here did not always follow when several texts changed
        // at once.
        Item {
            anchors.fill: parent
            anchors.topMargin: px(8)
            anchors.bottomMargin: px(8)
            anchors.leftMargin: px(16)
            anchors.rightMargin: px(16)

            Avatar {
                id: avatar

                objectName: "chatAvatar"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: px(56)
                height: px(56)
                color: root.avatarColor
                name: root.name
                source: root.avatarUrl

                // The badges are made only while they show: most rows have none.
                // The online dot.
                Loader {
                    objectName: "lastSeenBadge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: px(2)
                    anchors.bottomMargin: px(2)
                    width: px(12)
                    height: px(12)
                    visible: root.showsOnlineDot
                    active: root.showsOnlineDot

                    sourceComponent: Item {
                        BadgeRing {
                            anchors.fill: parent
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: px(8)
                            height: px(8)
                            radius: width / 2
                            color: Theme.textAccentColor
                        }
                    }
                }

                // A group call runs in the group.
                Loader {
                    objectName: "groupCallBadge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: -px(2)
                    anchors.bottomMargin: -px(2)
                    width: px(24)
                    height: px(24)
                    visible: root.showsGroupCallBadge
                    active: root.showsGroupCallBadge

                    sourceComponent: Item {
                        BadgeRing {
                            anchors.fill: parent
                        }
                        Rectangle {
                            objectName: "groupCallCircle"
                            anchors.centerIn: parent
                            width: px(20)
                            height: px(20)
                            radius: width / 2
                            color: root.isActiveCall || root.isOutgoingGroupCall ? Theme.textAccentColor
                                                                                 : Theme.textSuccessColor

                            VectorImage {
                                objectName: "groupCallPhone"
                                anchors.centerIn: parent
                                width: px(12)
                                height: px(12)
                                visible: root.isWaitingCall && !root.isOutgoingGroupCall
                                source: Theme.image("Icon/24/fill/phone_bold")
                                color: String(Theme.textAlwaysWhiteColor)
                            }
                            CallBars {
                                objectName: "groupCallBars"
                                anchors.centerIn: parent
                                width: px(12)
                                height: px(12)
                                visible: !(root.isWaitingCall && !root.isOutgoingGroupCall)
                                running: visible
                            }
                        }
                    }
                }

                // Not a friend yet.
                Loader {
                    objectName: "notFriendBadge"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.rightMargin: -px(2)
                    anchors.topMargin: -px(2)
                    width: px(24)
                    height: px(24)
                    visible: root.showsNotFriendBadge
                    active: root.showsNotFriendBadge

                    sourceComponent: Item {
                        BadgeRing {
                            anchors.fill: parent
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: px(20)
                            height: px(20)
                            radius: width / 2
                            color: Theme.textSecondaryColor

                            VectorImage {
                                anchors.centerIn: parent
                                width: px(12)
                                height: px(12)
                                source: Theme.image("Icon/12/fill/not_added")
                                coloredNodes: ["path/stroke"]
                                color: String(Theme.textPrimaryColor)
                            }
                        }
                    }
                }
            }

            Item {
                id: textColumn

                anchors.left: avatar.right
                anchors.leftMargin: px(12)
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                implicitHeight: nameLine.height + (groupChatSender.visible ? groupChatSender.height : 0)
                                + previewBox.implicitHeight

                Item {
                    id: nameLine

                    width: parent.width
                    height: Math.max(nameLabel.implicitHeight, chatTime.implicitHeight)

                    UserNameLabel {
                        id: nameLabel

                        objectName: "chatName"
                        anchors.left: parent.left
                        anchors.right: statusImage.visible ? statusImage.left : chatTime.left
                        anchors.rightMargin: statusImage.visible || chatTime.visible ? px(4) : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.name
                        font: Theme.boldTitle3Font
                        color: Theme.textPrimaryColor
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        extraBadgeSource: root.muted ? Theme.image("Icon/12/fill/mute") : ""
                        extraBadgeColor: Theme.textPrimaryColor
                    }
                    ColorizedImage {
                        id: statusImage

                        objectName: "statusImage"
                        anchors.right: chatTime.visible ? chatTime.left : parent.right
                        anchors.rightMargin: chatTime.visible ? px(4) : 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: px(12)
                        height: px(12)
                        // Only for a last message there is: the favourites chat has none at first.
                        visible: messageInfo.valid && root.chat !== undefined && root.chat !== null
                                 && !root.lmIncoming && root.lastMessageType !== "conference"
                                 && root.lastMessageType !== "call" && source !== ""
                        source: messageStatusToIcon(messageInfo.status)
                        color: root.lmStatus === "read" ? Theme.textAccentColor
                                                        : root.lmStatus === "error" ? Theme.textErrorColor
                                                                                    : Theme.textSecondaryColor
                    }
                    Label {
                        id: chatTime

                        objectName: "chatTime"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: chatTime.visible ? chatTime.implicitWidth : 0
                        visible: root.lastMessageId !== "0" && root.lastMessageId !== ""
                        text: Format.translated.messageReceivingTimeOrDate(root.lmTime)
                        font: Theme.regularBodyFont
                        color: Theme.textSecondaryColor
                    }
                }

                Label {
                    id: groupChatSender

                    objectName: "groupChatSender"
                    anchors.top: nameLine.bottom
                    width: parent.width
                    visible: root.showSender
                    text: root.groupChatSenderName
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Item {
                    id: previewBox

                    anchors.top: groupChatSender.visible ? groupChatSender.bottom : nameLine.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width
                    // The preview's wrapped height: its implicit height is that of one line.
                    implicitHeight: Math.max(previewText.visible ? previewText.height : 0,
                                             callRow.visible ? callRow.implicitHeight + px(9) : 0,
                                             unreadCount.visible ? unreadCount.implicitHeight : 0)

                    // The draft's prefix in its colour, then the text, its emoji in colour.
                    EmojiText {
                        id: previewText

                        objectName: "messageText"
                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: unreadCount.visible ? unreadCount.left : parent.right
                        anchors.rightMargin: unreadCount.visible ? px(4) : 0
                        visible: !root.showCallLine
                        //% "Draft"
                        prefix: root.hasDraft && !root.isPinProtected ? qsTrId("Chat.Draft") + ": " : ""
                        prefixColor: Theme.textErrorColor
                        sourceText: root.isPinProtected ? "" : root.hasDraft ? root.draftText : root.shortMessageString()
                        font: Theme.regularBodyFont
                        color: root.lastMessageType === "friend_request_accepted" && !root.hasDraft
                               ? Theme.textAccentColor : Theme.textSecondaryColor
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: root.showSender ? 1 : 2
                    }

                    // Made only for a call: the call's record is read only then.
                    Loader {
                        id: callRow

                        objectName: "callMessageLayout"
                        anchors.top: parent.top
                        anchors.topMargin: px(9)
                        anchors.left: parent.left
                        anchors.right: unreadCount.visible ? unreadCount.left : parent.right
                        anchors.rightMargin: unreadCount.visible ? px(4) : 0
                        visible: root.showCallLine
                        active: root.showCallLine

                        sourceComponent: RowLayout {
                            spacing: px(4)

                            ColorizedImage {
                                objectName: "callIcon"
                                source: Theme.image(callLine.icon)
                                color: callLine.iconColor
                            }
                            Label {
                                objectName: "callText"
                                Layout.fillWidth: true
                                text: callLine.text
                                font: Theme.regularBodyFont
                                color: callLine.textColor
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }

                            CallInfo {
                                id: callInfo

                                callId: root.lastMessageId
                            }

                            // What the call line shows for the last call.
                            CallStatus {
                                id: callLine

                                group: callInfo.groupUuid !== ""
                                connected: callInfo.voiceStartedAt !== "0" && callInfo.voiceStartedAt !== ""
                                incoming: callInfo.incoming
                                durationMs: callInfo.duration
                            }
                        }
                    }

                    NumberBubble {
                        id: unreadCount

                        objectName: "unreadCount"
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        number: root.unreadCount
                        visible: root.lmIncoming && root.unreadCount > 0
                    }
                }
            }
        }

        HorizontalLine {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: px(80)
        }
    }

    MessageInfo {
        id: messageInfo

        messageId: root.lastMessageId
    }
    UserInfo {
        id: userInfo

        pkHash: messageInfo.valid ? messageInfo.senderPkHash : ""
    }
    UserInfo {
        id: receiverInfo

        pkHash: messageInfo.valid && root.lastMessageType === "group_member_change"
                ? messageInfo.receiverPkHash : ""
    }
    // The ring around a badge: the window's background, covered by the row's highlight while the
    // row is current, so that it matches the row's background.
    component BadgeRing: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.surfaceBgColor
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.isCurrentItem ? root.highlightColor : "transparent"
        }
    }

    // Three white bars moving against each other.
    component CallBars: Item {
        id: bars

        property bool running: false
        property real middle: px(10)

        SequentialAnimation on middle {
            running: bars.running
            loops: Animation.Infinite

            NumberAnimation {
                from: px(10)
                to: px(6)
                duration: 300
            }
            NumberAnimation {
                from: px(6)
                to: px(10)
                duration: 300
            }
        }

        Repeater {
            model: 3

            Rectangle {
                required property int index

                x: [px(1), (bars.width - width) / 2, px(9)][index]
                anchors.verticalCenter: parent.verticalCenter
                width: px(2)
                height: index === 1 ? bars.middle : px(6) + (px(10) - bars.middle)
                radius: px(2)
                color: Theme.textAlwaysWhiteColor
            }
        }
    }
}
