import QtQuick
import dwel.vorlane

// The chat page's send: turns the composer's send() into an edit, a new message, a reply or a
// forward. An open edit whose message still exists is applied and ended, nothing else. Otherwise
// a message goes to this chat with the quoted message's remote id as its reply, carrying the
// pending forward only when that forward was chosen for this chat; a forward chosen for several
// receivers goes to all of them with its caption, without a reply, and leaves this page's reply
// and edit alone. The page reloads its newest messages on sent() and goes to its newest message
// on contactsSent(). It also starts and ends replies and edits for the message menu and the
// quote bar, opens the attachment preview and asks the forward popup for receivers of the
// forwards chosen on this page.
QtObject {
    id: root

    // The page: its peer, replyMessageId and editMessageId (read and emptied here).
    required property var chatPage
    // The quote bar: its quotedMessage and showSender.
    required property var quoteItem
    // The composer: its text, textField and send().
    required property var footer
    // Whether the pending forward goes out with this chat's next send.
    readonly property bool hasForward: !!root.chatPage.peer
                                       && ComposerRules.forwardBelongsTo(
                                           Messenger.forwarding.messagesCount,
                                           Messenger.forwarding.chatHash,
                                           root.chatPage.peer.peerId)

    readonly property MessageContent messageContent: MessageContent {}
    // The forwarding service untyped: its record lists pass through unread.
    readonly property var __forwarding: Messenger.forwarding
    readonly property SendMessageData sendMessage: SendMessageData {}

    // This page is choosing messages to forward: only then is the request for receivers its own
    // (the request is answered within selectMessages). Other chat pages alive in the pane stay out.
    property bool __selecting: false

    readonly property Connections __receiversRequest: Connections {
        target: Messenger.forwarding
        enabled: root.__selecting

        function onNeedReceiversSelection() {
            const popup = pushPopup("ForwardMessagePopup.qml")
            if (popup)
                popup.send.connect(root.receiversChosen)
        }
    }

    // A new message went out from this page.
    signal sent
    // Contact cards went out from this page.
    signal contactsSent

    function startReply(messageId: string): void {
        root.chatPage.replyMessageId = messageId
        root.chatPage.editMessageId = ""
        root.footer.textField.forceActiveFocus()
    }

    function startEdit(messageId: string, text: string): void {
        root.chatPage.replyMessageId = ""
        root.chatPage.editMessageId = messageId
        root.footer.text = text
        root.footer.textField.cursorPosition = root.footer.textField.length
        root.footer.textField.forceActiveFocus()
    }

    function forward(messageId: string): void {
        root.forwardMessages([messageId])
    }

    // The message menu's and the selection footer's forward: this page asks for the receivers.
    function forwardMessages(messageIds: var): void {
        root.__selecting = true
        Messenger.forwarding.selectMessages(messageIds)
        root.__selecting = false
    }

    // The quote bar's close button: drops an open edit (and its text), a reply and a forward.
    function closeQuote(): void {
        if (root.chatPage.editMessageId !== "")
            root.footer.textField.clear()
        root.chatPage.editMessageId = ""
        root.chatPage.replyMessageId = ""
        Messenger.forwarding.reset()
        root.footer.textField.forceActiveFocus()
    }

    function send(text: string, attachments: var, silent: bool, isMedia: bool,
                  compression: int): void {
        const quoted = root.quoteItem.quotedMessage
        if (ComposerRules.isEdit(quoted.valid, root.chatPage.editMessageId)) {
            Messenger.messages.editMessage(root.chatPage.editMessageId, text)
            root.chatPage.editMessageId = ""
            return
        }
        const forward = root.hasForward
        root.__fill(text, attachments, silent, isMedia, compression,
                    ComposerRules.replyId(quoted.valid, root.chatPage.replyMessageId,
                                          quoted.remoteMessageId), forward)
        root.sendMessage.receivers = forward ? Messenger.forwarding.receivers
                                             : [root.chatPage.peer.peerData]
        Messenger.messages.sendMessage(root.sendMessage)
        root.chatPage.replyMessageId = ""
        root.sent()
        if (forward)
            root.__endForward()
    }

    function sendContacts(contacts: var): void {
        const quoted = root.quoteItem.quotedMessage
        Messenger.messages.sendContactMessage(contacts, root.chatPage.peer.peerData,
                                              ComposerRules.replyId(quoted.valid,
                                                                    root.chatPage.replyMessageId,
                                                                    quoted.remoteMessageId))
        root.chatPage.replyMessageId = ""
        root.contactsSent()
    }

    // Files dropped or picked: the preview takes the composer's text as its caption; its send
    // empties the composer and goes out as the composer's.
    function attachFiles(paths: var, isMedia: bool): void {
        const popup = pushPopup("AttachmentPreviewPopup.qml", {
                                    "paths": paths,
                                    "textMessage": root.footer.text,
                                    "userInfo": root.chatPage.user ?? null,
                                    "groupInfo": root.chatPage.group ?? null,
                                    "visible": false,
                                    "isMedia": isMedia
                                })
        if (!popup)
            return
        popup.send.connect((message, attachments, silent, media, compression) => {
                               root.footer.textField.clear()
                               root.footer.send(message, attachments, silent, media,
                                                compression)
                           })
    }

    // The forward popup chose the receivers: several get the forward at once, one other chat
    // opens with the caption in its composer, this chat shows the forward in its quote bar.
    function receiversChosen(text: string, silent: bool): void {
        const receivers = Messenger.forwarding.receivers
        if (receivers.length > 1) {
            root.sendForwardToReceivers(text, silent)
            return
        }
        if (receivers.length === 1 && Messenger.activeChat !== receivers[0].peerId)
            openChat(receivers[0].peerId, receivers[0].type, true, "", text)
    }

    // The caption of a forward chosen for several receivers, from the forward popup.
    function sendForwardToReceivers(text: string, silent: bool): void {
        root.__fill(text, null, silent, false, 0, "0", true)
        root.sendMessage.receivers = Messenger.forwarding.receivers
        Messenger.messages.sendMessage(root.sendMessage)
        root.__endForward()
    }

    function __fill(text: string, attachments: var, silent: bool, isMedia: bool,
                    compression: int, replyId: string, forward: bool): void {
        root.messageContent.text = text
        root.messageContent.attachments = attachments ? attachments : []
        root.messageContent.replyMessageId = replyId
        if (forward)
            root.messageContent.forwardMessageObjects = root.__forwarding.messageObjects
        root.sendMessage.content = root.messageContent
        root.sendMessage.silent = silent
        root.sendMessage.showForwardSender = root.quoteItem.showSender
        root.sendMessage.compressionQuality = isMedia ? compression : MediaCompressor.Default
    }

    function __endForward(): void {
        Messenger.forwarding.reset()
        root.messageContent.forwardMessageObjects = root.__forwarding.messageObjects
    }
}
