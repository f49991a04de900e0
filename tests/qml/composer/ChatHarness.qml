import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bottom region of a chat page as the page wires it: the quote bar, the composer, the send,
// the draft saver and the emoji selector loader over a message-list stand-in.
ColumnLayout {
    id: page

    property Peer peer: null
    property string replyMessageId: ""
    property string editMessageId: ""
    property int reloads: 0
    readonly property alias listArea: listArea
    readonly property alias quoteItem: quoteItem
    readonly property alias footer: footer
    readonly property alias sender: sender
    readonly property alias draftSaver: draftSaver
    readonly property alias emojiLoader: emojiLoader

    spacing: 0

    Item {
        id: listArea

        objectName: "messageListArea"
        Layout.fillWidth: true
        Layout.fillHeight: true

        EmojiSelectorLoader {
            id: emojiLoader

            textField: footer.textField
        }
    }

    QuoteItem {
        id: quoteItem

        objectName: "quoteItem"
        Layout.topMargin: px(8)
        edit: page.editMessageId !== ""
        reply: page.replyMessageId !== ""
        quoteMessageId: page.editMessageId !== "" ? page.editMessageId : page.replyMessageId
        forward: sender.hasForward
        onClose: sender.closeQuote()
    }

    ChatAreaFooter {
        id: footer

        objectName: "footer"
        Layout.fillWidth: true
        Layout.topMargin: px(12)
        Layout.rightMargin: px(16)
        Layout.bottomMargin: px(8)
        hasEdit: page.editMessageId !== ""
        hasForward: sender.hasForward
        emojiButton.highlighted: emojiLoader.active
        onSend: (message, attachments, silent, isMedia, compression) => sender.send(
                    message, attachments, silent, isMedia, compression)
        onFilesAttached: (paths, isMedia) => sender.attachFiles(paths, isMedia)
        onContactsAttached: contacts => sender.sendContacts(contacts)
        onOpenEmojiSelector: {
            const corner = listArea.mapToGlobal(listArea.width - px(16), listArea.height - px(8))
            emojiLoader.toggleEmojiSelector(corner.x, corner.y)
        }
    }

    MessageSender {
        id: sender

        chatPage: page
        quoteItem: quoteItem
        footer: footer
        onSent: page.reloads += 1
    }

    MessageDraftSaver {
        id: draftSaver

        chatPage: page
        footer: footer
    }
}
