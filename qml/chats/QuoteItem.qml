import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The strip above the composer that says what the next send does besides sending the text: edit
// one of the user's messages, answer a quoted message, or forward the chosen messages into this
// chat. Icon and title name the first mode that holds (edit, reply, forward); the sender and
// preview lines describe a forward when one is shown, else the quoted message. It collapses
// while there is neither a valid quoted message nor a forward. The bar changes nothing itself:
// its close button emits close().
Item {
    id: root

    property string quoteMessageId: ""
    property bool edit: false
    property bool reply: false
    property bool forward: false
    readonly property alias quotedMessage: messageInfo
    // Whether forwarded messages keep their senders' names; kept while the page lives.
    property bool showSender: true
    readonly property int mode: ComposerRules.quoteMode(root.edit, root.reply)
    readonly property bool shown: messageInfo.valid || root.forward
    // The forward's lines, taken again whenever its selection, the mode, showSender or the
    // language change.
    property string __forwardSender: ""
    property string __forwardPreview: ""

    signal close

    function shortMessageString(): string {
        if (!messageInfo.valid)
            return ""
        if (messageInfo.messageType === "text")
            return messageInfo.messagePreview
        const label = messageInfo.shortMessageString
        return "<" + (label === "" ? "" : qsTrId(label)) + ">"
    }

    function __refreshForward(): void {
        if (!root.forward) {
            root.__forwardSender = ""
            root.__forwardPreview = ""
            return
        }
        root.__forwardSender = root.showSender
                  //% "From %@"
                ? Utils.fill(qsTrId("ForwardMessage.From"),
                             [Messenger.forwarding.senderInfoString()])
                  //% "Sender name(s) removed"
                : qsTrId("ForwardSenderVisibility.Hint")
        const text = Messenger.forwarding.messageText()
        root.__forwardPreview = text === "" ? "" : qsTrId(text)
    }

    implicitHeight: root.shown ? content.implicitHeight : 0
    // The animated height: the bar stays drawn until a collapse has finished.
    visible: root.implicitHeight > 0
    clip: true
    Layout.fillWidth: true
    Layout.preferredHeight: root.implicitHeight
    onForwardChanged: root.__refreshForward()
    onShowSenderChanged: root.__refreshForward()
    Component.onCompleted: root.__refreshForward()

    Behavior on implicitHeight {
        NumberAnimation {
            duration: 100
        }
    }

    MessageInfo {
        id: messageInfo

        messageId: root.quoteMessageId
    }

    UserInfo {
        id: senderInfo

        pkHash: messageInfo.senderPkHash
    }

    Connections {
        target: Messenger.forwarding

        function onMessageObjectsChanged() {
            root.__refreshForward()
        }
    }
    // The forward's lines are written in the interface language.
    Connections {
        target: Format

        function onRetranslated() {
            root.__refreshForward()
        }
    }

    RowLayout {
        id: content

        objectName: "quoteContent"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        ColorizedImage {
            id: quoteIcon

            objectName: "quoteIcon"
            Layout.leftMargin: px(16)
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.alignment: Qt.AlignBottom
            source: Theme.image(root.mode === ComposerRules.EditMode
                                ? "Icon/16/line/Edit"
                                : root.mode === ComposerRules.ReplyMode ? "Icon/16/line/Answer"
                                                                        : "Icon/16/line/Forward")
            // Reply and forward point along the reading direction.
            mirror: root.mode !== ComposerRules.EditMode && quoteIcon.LayoutMirroring.enabled
            sourceSize: Qt.size(px(22), px(22))
            color: Theme.textAccentColor
        }

        // The accent stripe: a rounded rectangle in a clipping item, pushed past the right edge
        // so that only its left corners are round.
        Item {
            Layout.leftMargin: px(12)
            Layout.preferredWidth: px(2)
            Layout.fillHeight: true
            clip: true

            Rectangle {
                width: px(2) + px(4)
                height: parent.height
                x: LayoutMirroring.enabled ? -px(4) : 0
                radius: px(2)
                color: Theme.surfaceAccentColor
            }
        }

        ColumnLayout {
            Layout.leftMargin: px(8)
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            Label {
                id: title

                objectName: "quoteTitle"
                Layout.fillWidth: true
                text: root.mode === ComposerRules.EditMode
                      //% "Edit"
                      ? qsTrId("ChatViewController.Edit")
                      : root.mode === ComposerRules.ReplyMode
                        //% "Reply"
                        ? qsTrId("ChatViewController.Reply")
                        //% "Forward messages: %@"
                        : Utils.fill(qsTrId("ForwardMessage.Title"),
                                     [Messenger.forwarding.messagesCount])
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.boldBodyFont
                color: Theme.textAccentColor
            }
            Label {
                id: sender

                objectName: "quoteSender"
                Layout.fillWidth: true
                text: root.forward ? root.__forwardSender
                                   : senderInfo.isSupport
                                     //% "Vorlane Support"
                                     ? qsTrId("ChatListViewController.SupportNameVorlane")
                                     : senderInfo.displayName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
            }
            EmojiText {
                id: preview

                objectName: "quotePreview"
                Layout.fillWidth: true
                visible: !(root.forward && Messenger.forwarding.messagesCount > 1)
                sourceText: root.forward ? root.__forwardPreview : root.shortMessageString()
                elide: Text.ElideRight
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
            }
        }

        ToolButton {
            objectName: "quoteCloseButton"
            Layout.leftMargin: px(12)
            Layout.rightMargin: px(22)
            Layout.preferredWidth: px(24)
            Layout.preferredHeight: px(24)
            Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
            padding: 0
            icon.source: Theme.image("Icon/24/line/close")
            icon.width: px(24)
            icon.height: px(24)
            onClicked: root.close()
        }
    }
}
