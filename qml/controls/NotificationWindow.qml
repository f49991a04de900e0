import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import dwel.vorlane

// One incoming message announced in a small frameless window at the bottom-right corner of its
// screen: the sender or group and the text as far as the notification settings and the chat's
// privacy allow. A click opens the chat and brings the main window forward; the close mark
// dismisses it. Names and texts are plain text.
Window {
    id: root

    property var notification: null
    readonly property bool showText: AppSettings.notificationPrivateShowText && !root.isPinProtected
                                     && !root.hidden
    readonly property bool showSender: AppSettings.notificationShowName && !root.hidden
    readonly property bool groupMessage: groupInfo.valid
    readonly property string groupName: !groupInfo.valid ? ""
                                        : groupInfo.isSupport
                                          //% "Vorlane Support"
                                          ? qsTrId("ChatListViewController.SupportNameVorlane")
                                          : groupInfo.displayName
    readonly property bool isPinProtected: (userInfo.valid && userInfo.pinPass !== "")
                                           || (groupInfo.valid && groupInfo.pinPass !== "")
    readonly property bool hidden: (userInfo.valid && userInfo.hidden)
                                   || (groupInfo.valid && groupInfo.hidden)
    readonly property string bodyText: !root.showText
                                       //% "New message"
                                       ? qsTrId("Notification.NewMessage")
                                       : root.groupMessage ? root.textWithSender()
                                                           : root.messageText()

    function textWithSender(): string {
        if (groupInfo.valid && groupInfo.isSupport && messageInfo.incoming)
            return root.messageText()
        let name = userInfo.displayName
        if (name.length > 20)
            name = name.substring(0, 20) + "..."
        if (!root.showSender)
            return root.messageText()
        return name + ": " + root.messageText()
    }

    // The text itself, or the short label of another kind of message between angle brackets.
    function messageText(): string {
        if (messageInfo.messageType === "text")
            return messageInfo.text
        return "<" + (messageInfo.shortMessageString !== "" ? qsTrId(messageInfo.shortMessageString)
                                                           : "") + ">"
    }

    function openChat(): void {
        NotificationManagerOld.clicked(root.notification)
        root.close()
        if (mainWindow.visibility === Window.Hidden || mainWindow.visibility === Window.Minimized)
            mainWindow.show()
        mainWindow.raise()
        mainWindow.requestActivate()
    }

    objectName: "notificationWindow"
    transientParent: mainWindow
    flags: Qt.Popup
    visible: true
    color: "transparent"
    width: px(318)
    height: px(16) + px(16) + (root.showText ? Math.max(messageBody.implicitHeight, px(39)) : px(39))
            + (root.showSender ? px(31) : px(8))
    x: Screen.virtualX + Screen.width - root.width - px(20)
    y: Screen.virtualY + Screen.height - root.height - px(20)
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    MessageInfo {
        id: messageInfo
        messageId: root.notification ? root.notification.messageId : ""
        onStatusChanged: {
            if (messageInfo.status === MessageManager.MessageStatusRead)
                root.close()
        }
    }
    UserInfo {
        id: userInfo
        pkHash: messageInfo.senderPkHash
    }
    GroupInfo {
        id: groupInfo
        uuid: messageInfo.groupUuid
    }

    Rectangle {
        id: background

        anchors.fill: parent
        color: Theme.surfaceBgColor
        border.width: 1
        border.color: "#2E787880"

        MouseArea {
            objectName: "notificationClickArea"
            anchors.fill: parent
            onClicked: root.openChat()
        }

        RowLayout {
            id: mainLayout

            anchors.fill: parent
            anchors.margins: px(8)
            spacing: px(12)

            ColorizedImage {
                objectName: "vorlaneLogo"
                Layout.preferredWidth: px(62)
                Layout.preferredHeight: px(62)
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                source: Theme.image("logo vorlane/light/62-container")
                visible: !root.showSender
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: px(8)

                RowLayout {
                    Layout.fillWidth: true
                    spacing: px(8)

                    ColorizedImage {
                        Layout.preferredWidth: px(16)
                        Layout.preferredHeight: px(16)
                        sourceSize: Qt.size(px(16), px(16))
                        source: Theme.image("logo vorlane/light/62-container")
                        visible: root.showSender
                    }
                    Label {
                        objectName: "appName"
                        font: Theme.boldFoornoteFont
                        color: Theme.textPrimaryColor
                        text: qsTrId("MainWindow.Title")
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    ColorizedImage {
                        objectName: "notificationCloseButton"
                        Layout.alignment: Qt.AlignRight
                        source: Theme.image("Icon/16/line/close")
                        color: Theme.textTertiaryColor
                        opacity: 0.3

                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                NotificationManagerOld.closed(root.notification)
                                root.close()
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: px(12)

                    Avatar {
                        objectName: "notificationAvatar"
                        Layout.preferredWidth: px(62)
                        Layout.preferredHeight: px(62)
                        Layout.alignment: Qt.AlignTop
                        visible: root.showSender
                        name: root.groupMessage ? root.groupName : userInfo.name
                        color: root.groupMessage ? groupInfo.color : userInfo.color
                        source: root.groupMessage ? groupInfo.avatar : userInfo.avatar
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: px(7)

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: px(2)
                            visible: root.showSender

                            Label {
                                objectName: "messageSender"
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                font: Theme.boldFoornoteFont
                                color: Theme.textPrimaryColor
                                text: root.groupMessage ? root.groupName : userInfo.displayName
                            }
                            ColorizedImage {
                                Layout.preferredWidth: px(16)
                                Layout.preferredHeight: px(16)
                                source: Theme.image("Icon/16/line/notifications_off")
                                color: Theme.textAccentColor
                                visible: messageInfo.silent
                            }
                        }
                        EmojiText {
                            id: messageBody

                            objectName: "messageBody"
                            Layout.preferredWidth: px(228)
                            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            sourceText: root.bodyText
                            emojiSize: px(14)
                            font: Theme.regularFootnoteFont
                            color: root.showText ? Theme.textSecondaryColor : Theme.textAccentColor
                        }
                        Item {
                            Layout.fillHeight: true
                        }
                    }
                }
            }
        }
    }
}
