import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bubble of every ordinary message item: the author's avatar and name (which open the
// author's profile), a header with the delivery status, the edited mark, the time and the expiry
// time, the forward marker with its accent bar and origin line, the quote of the message replied
// to, the content column a derived item fills, the show-original button of a forward kept in the
// favourites chat, the right-click message menu, the marked look while selected or while its
// menu is open, and the highlight flash the list asks for. Every text a user wrote shows as plain
// text. The people, the forward's group and the quote are the shared objects of the InfoCache;
// the parts a message may lack are made only when it has them.
GeneralMessageItem {
    id: root

    property bool contextMenuCalled: false
    // Written by the list's row wrapper in selection mode.
    property bool selected: false
    readonly property var groupInfo: root.listView ? root.listView.groupInfo ?? null : null
    readonly property bool forwarded: root.forwardMessageId !== "" && root.forwardMessageId !== "0"
    // The favourites chat: the user's messages to the user.
    readonly property bool isFavorite: root.groupUuid === "" && root.senderPkHash !== ""
                                       && root.receiverPkHash !== ""
                                       && Messenger.isMyPkHash(root.senderPkHash)
                                       && Messenger.isMyPkHash(root.receiverPkHash)
    readonly property bool showsOrigin: root.forwarded && !root.isFavorite
    readonly property bool showsOriginalButton: root.forwarded && root.isFavorite
    // The people, the forward's group and the quoted message, shared with every item showing
    // them; blank objects where the message has none.
    readonly property UserInfo userInfo: authorHold.info
    readonly property UserInfo forwardMessageSender: forwardAuthorHold.info
    readonly property GroupInfo forwardMessageGroup: forwardGroupHold.info
    readonly property MessageInfo quotedMessage: quoteHold.info
    readonly property UserInfo quotedMessageSender: quoteAuthorHold.info
    readonly property UserInfo sender: root.isFavorite && root.forwarded ? root.forwardMessageSender : root.userInfo
    readonly property bool __supportChat: Boolean(root.groupInfo && root.groupInfo.valid && root.groupInfo.isSupport)
    readonly property bool __fromSupportGroup: root.forwardMessageGroup.valid && root.forwardMessageGroup.isSupport
    readonly property bool supportSender: (root.incoming && (root.__supportChat || root.sender.isSupport))
                                          || (root.forwarded && root.__fromSupportGroup)
    //% "Vorlane Support"
    readonly property string userName: root.supportSender ? qsTrId("ChatListViewController.SupportNameVorlane")
                                                          : root.sender.displayName
    readonly property string userAvatar: root.supportSender ? "image://avatar/support" : root.sender.avatar
    readonly property color senderColor: AvatarColors.getAvatarColor(root.sender.color)[1]
    property bool canForward: true
    property bool canReply: true
    property bool canSave: true
    // Where the header line starts: the list places a row's check box at this height.
    readonly property int contentY: frame.y + px(9)
    // Whether the header shows the delivery status (of the user's own messages).
    property bool showsStatus: !root.incoming
    // The highlight flash raises the unmarked background's opacity; the flash animation writes it.
    property real flashOpacity: 0
    readonly property bool __mirrored: root.LayoutMirroring.enabled
    readonly property int __status: Messenger.messages.stringToStatus(root.status)
    //% "From %@"
    readonly property string __forwardAuthor: root.forwardMessageOriginalFingerprint !== "" && !root.__fromSupportGroup
                                               ? Utils.fill(qsTrId("ForwardMessage.From"), [root.forwardMessageSender.displayName])
                                               : ""

    // The children of a derived item fill the content column.
    default property alias content: contentColumn.data

    signal highlight
    signal showRepliedMessage(string messageId)

    // The texts of the quoted kinds, by the id MessageInfo gives (QT_TRID_NOOP keeps them in the
    // translations).
    readonly property var __quoteKinds: [
        //% "Photo"
        QT_TRID_NOOP("ReplyView.Photo"),
        //% "File"
        QT_TRID_NOOP("ReplyView.Document"),
        //% "Video"
        QT_TRID_NOOP("ReplyView.Video"),
        //% "Contact"
        QT_TRID_NOOP("ReplyView.Contact"),
        //% "Audio"
        QT_TRID_NOOP("ReplyView.Audio"),
        //% "Location"
        QT_TRID_NOOP("ReplyView.Location"),
        //% "Voice Message"
        QT_TRID_NOOP("ReplyView.VoiceMessage"),
        //% "Call"
        QT_TRID_NOOP("ReplyView.Call"),
        //% "Conference"
        QT_TRID_NOOP("CallType.ConferenceEnded"),
        //% "made a screenshot"
        QT_TRID_NOOP("Message.madeScreenshot"),
        //% "I made a screenshot"
        QT_TRID_NOOP("ChatViewController.ScreenshotMessage"),
        //% "Not supported"
        QT_TRID_NOOP("ReplyView.Unsupported")
    ]
    // The names the Info objects give for the user without a profile name and for a sender
    // without a record.
    readonly property var __modelNames: [
        //% "My contact"
        QT_TRID_NOOP("Defaults.MyContactName"),
        //% "Unknown contact"
        QT_TRID_NOOP("AppMainController.UnknownContact")
    ]

    function openProfilePage(): void {
        if (root.__supportChat)
            return
        if (root.supportSender || root.sender.isSupport) {
            const support = Messenger.support.supportGroup
            if (support && support.peerId !== "")
                openChat(support.peerId, PeerData.PeerTypeGroup, false)
            return
        }
        if (root.sender.valid && root.groupUuid !== "") {
            root.__openUserPage(root.sender.pkHash)
            return
        }
        if (root.isFavorite) {
            if (!root.forwarded || root.forwardMessageOriginalFingerprint === "")
                changeView("MyProfilePage.qml")
            else
                root.__openUserPage(root.forwardMessageOriginalFingerprint)
            return
        }
        if (root.userInfo.valid)
            root.__openUserPage(root.userInfo.pkHash)
    }

    function __openUserPage(pkHash: string): void {
        if (pkHash !== "" && Messenger.isMyPkHash(pkHash))
            changeView("MyProfilePage.qml")
        else
            changeView("ContactPage.qml", {
                           "peer": peerComponent.createObject(root, {
                                                                  "peerId": pkHash
                                                              })
                       })
    }

    // A forward kept in the favourites chat opens its original in the chat it came from; without
    // a chat to open only the note that the original is gone shows.
    function showOriginalMessage(): void {
        const chatId = root.forwardMessageOriginalChatUuid !== ""
                ? root.forwardMessageOriginalChatUuid
                : Messenger.messages.findChatOfForwardOriginal(root.messageId)
        if (chatId === "") {
            //% "Original message deleted"
            showSnackbar(qsTrId("ForwardedMessage.ShowOriginal.Error"), undefined, false)
            return
        }
        openChat(chatId, root.forwardMessageGroup.valid ? PeerData.PeerTypeGroup : PeerData.PeerTypeUser,
                 false, root.forwardOriginalMessageId)
    }

    function openContextMenu(area: Item, x: real, y: real): void {
        if (!root.canShowContextMenu || !root.contextMenu)
            return
        const point = area.mapToItem(mainWindow.contentItem, x, y)
        root.contextMenu.openMessageMenu(root, point)
        root.contextMenu.closed.connect(root.contextMenuClosed)
        root.contextMenuCalled = true
    }

    function contextMenuClosed(): void {
        root.contextMenuCalled = false
        root.contextMenu.closed.disconnect(root.contextMenuClosed)
    }

    function __quoteText(): string {
        const quoted = root.quotedMessage
        if (!quoted.valid)
            return ""
        if (quoted.messageType === "text")
            return quoted.text
        const id = quoted.shortMessageString
        return "<" + (id !== "" ? qsTrId(id) : "") + ">"
    }

    width: root.listView ? root.listView.width : implicitWidth

    // A new highlight starts the flash again.
    onHighlight: {
        flash.active = false
        flash.active = true
    }

    Loader {
        id: flash

        active: false
        sourceComponent: SequentialAnimation {
            running: true
            onFinished: flash.active = false

            NumberAnimation {
                target: root
                property: "flashOpacity"
                from: 0
                to: 0.3
                duration: 200
            }
            PauseAnimation {
                duration: 400
            }
            NumberAnimation {
                target: root
                property: "flashOpacity"
                to: 0
                duration: 600
            }
        }
    }

    SharedUserInfo {
        id: authorHold

        pkHash: root.incoming ? root.senderPkHash : String(Messenger.selfPkHash())
    }
    SharedUserInfo {
        id: forwardAuthorHold

        pkHash: root.forwarded ? root.forwardMessageOriginalFingerprint : ""
    }
    SharedGroupInfo {
        id: forwardGroupHold

        uuid: root.forwarded ? root.forwardMessageOriginalChatUuid : ""
    }
    SharedQuotedMessageInfo {
        id: quoteHold

        replyMessageId: root.replyMessageId
        groupUuid: root.groupUuid
        senderPkHash: root.senderPkHash
        receiverPkHash: root.receiverPkHash
    }
    SharedUserInfo {
        id: quoteAuthorHold

        pkHash: root.quotedMessage && root.quotedMessage.valid ? root.quotedMessage.senderPkHash : ""
    }

    Component {
        id: peerComponent

        Peer {
            type: PeerData.PeerTypeUser
        }
    }

    itemContent: [
        Item {
            id: frame

            objectName: "messageFrame"
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight

            Rectangle {
                id: background

                objectName: "messageBackground"
                anchors.fill: parent
                color: root.contextMenuCalled || root.selected ? Theme.surfaceButtonStatusSecondaryHoverColor
                                                               : Theme.surfaceDimmerAccentColor
                opacity: root.contextMenuCalled || root.selected ? 1 : root.flashOpacity
            }

            MouseArea {
                id: menuArea

                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => root.openContextMenu(menuArea, mouse.x, mouse.y)
            }

            RowLayout {
                id: row

                width: frame.width
                spacing: px(12)

                Loader {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: px(8)
                    Layout.leftMargin: px(16)
                    Layout.preferredWidth: px(40)
                    Layout.preferredHeight: px(40)
                    active: root.showAvatar
                    visible: active
                    sourceComponent: Avatar {
                        objectName: "messageAvatar"
                        color: root.sender.color
                        name: root.sender.displayName
                        source: root.userAvatar

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.openProfilePage()
                        }
                    }
                }

                ColumnLayout {
                    id: textColumn

                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: px(9)
                    Layout.bottomMargin: px(10)
                    Layout.leftMargin: root.showAvatar ? 0 : px(68)
                    spacing: px(4)

                    RowLayout {
                        objectName: "messageHeader"
                        Layout.fillWidth: true
                        Layout.rightMargin: px(16)

                        UserNameLabel {
                            id: nameLabel

                            objectName: "messageSenderName"
                            Layout.fillWidth: true
                            text: root.userName
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.boldBodyFont
                            color: root.senderColor

                            MouseArea {
                                x: nameLabel.textX
                                width: nameLabel.paintedW
                                height: parent.height
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.openProfilePage()
                            }
                        }

                        Loader {
                            active: root.showsStatus
                            visible: active
                            sourceComponent: RowLayout {
                                objectName: "messageStatus"
                                spacing: px(4)

                                ColorizedImage {
                                    objectName: "messageStatusIcon"
                                    Layout.alignment: Qt.AlignVCenter
                                    source: messageStatusToIcon(root.__status)
                                    color: Theme.textSecondaryColor
                                }
                                Label {
                                    objectName: "messageStatusText"
                                    Layout.alignment: Qt.AlignVCenter
                                    text: messageStatusToText(root.__status)
                                    font: Theme.regularBodyFont
                                    color: Theme.textSecondaryColor
                                }
                            }
                        }

                        Loader {
                            active: root.edited
                            visible: active
                            sourceComponent: Label {
                                objectName: "messageEdited"
                                //% "edited"
                                text: (root.incoming ? "" : "• ") + qsTrId("ChatViewController.StatusEdited")
                                font: Theme.regularBodyFont
                                color: Theme.textSecondaryColor
                            }
                        }

                        Label {
                            objectName: "messageTime"
                            text: root.time ? Format.messageClock(root.time) : ""
                            font: Theme.regularBodyFont
                            color: Theme.textSecondaryColor
                        }

                        Loader {
                            active: Boolean(root.expiration) && !isNaN(root.expiration.getTime())
                            visible: active
                            sourceComponent: Label {
                                objectName: "messageExpiry"
                                //% "Del.:"
                                text: "• " + qsTrId("ChatViewController.ExpireMessageStatusPart") + " "
                                      + Format.expireTime(root.expiration)
                                font: Theme.regularBodyFont
                                color: Theme.textSecondaryColor
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: px(2)

                        Loader {
                            active: root.showsOrigin
                            visible: active
                            sourceComponent: RowLayout {
                                objectName: "forwardMarker"
                                spacing: px(4)

                                ColorizedImage {
                                    id: forwardMark

                                    source: Theme.image("Icon/16/line/forward")
                                    mirror: forwardMark.LayoutMirroring.enabled
                                    color: Theme.textSecondaryColor
                                }
                                Label {
                                    //% "Forwarded message"
                                    text: qsTrId("BubbleChatCell.forwardPlacehodler")
                                    font: Theme.regularBodyFont
                                    color: Theme.textSecondaryColor
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 0

                            Loader {
                                Layout.fillHeight: true
                                Layout.preferredWidth: px(2)
                                Layout.rightMargin: px(8)
                                active: root.showsOrigin
                                visible: active
                                sourceComponent: RoundedRect {
                                    objectName: "forwardBar"
                                    radius: px(2)
                                    squareRight: !root.__mirrored
                                    squareLeft: root.__mirrored
                                    color: Theme.surfaceAccentColor
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0

                                Loader {
                                    Layout.fillWidth: true
                                    Layout.rightMargin: px(16)
                                    active: root.showsOrigin
                                    visible: active
                                    sourceComponent: ForwardOriginLine {
                                        objectName: "forwardOrigin"
                                        author: root.__forwardAuthor
                                        group: !root.forwardMessageGroup.valid ? ""
                                               : root.__fromSupportGroup ? qsTrId("ChatListViewController.SupportNameVorlane")
                                                                         : root.forwardMessageGroup.displayName
                                        separated: root.forwardMessageGroup.valid && !root.__fromSupportGroup
                                    }
                                }

                                Loader {
                                    id: quoteLoader

                                    // The quote's own width in whole pixels: its lines are laid out in
                                    // whole pixels and would be elided by a fraction.
                                    Layout.preferredWidth: Math.ceil(quoteLoader.implicitWidth)
                                    Layout.bottomMargin: px(6)
                                    active: root.quotedMessage.valid
                                    visible: active
                                    sourceComponent: ReplyQuote {
                                        objectName: "replyQuote"
                                        name: root.quotedMessageSender.displayName
                                        body: root.__quoteText()
                                        color: AvatarColors.getAvatarColor(root.quotedMessageSender.color)[1]
                                        onClicked: root.showRepliedMessage(root.quotedMessage.messageId)
                                    }
                                }

                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: px(8)

                                    ColumnLayout {
                                        id: contentColumn

                                        objectName: "messageContent"
                                        Layout.fillWidth: true
                                        spacing: 0
                                    }

                                    Loader {
                                        Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                                        Layout.preferredWidth: px(32)
                                        Layout.preferredHeight: px(32)
                                        Layout.rightMargin: px(16)
                                        active: root.showsOriginalButton
                                        visible: active
                                        sourceComponent: ToolButton {
                                            objectName: "showOriginalButton"
                                            radius: px(16)
                                            icon.source: Theme.image("Icon/16/line/show_message")
                                            color: Theme.textSecondaryColor
                                            bgColor: Theme.surfaceLowerColor
                                            filled: true
                                            flat: true
                                            highlighted: false
                                            opacity: enabled ? 1 : 0.5
                                            onClicked: root.showOriginalMessage()
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    ]
}
