import QtQuick
import dwel.vorlane

// Keeps what the user left unfinished in a conversation in its draft: the text being written
// (or, during an edit, the changed text of the edited message), the reply, the edit and the
// messages chosen to be forwarded into this chat. Loads the draft into the page and the composer
// when the page gets its peer, follows every change, empties the draft on each send and stores it
// when it goes; the page calls save() when it stops being the right pane's current page.
Item {
    id: root

    // The page: its peer, replyMessageId and editMessageId.
    required property var chatPage
    // The composer: its text, textField, send and contactsAttached.
    required property var footer
    readonly property alias draft: draft

    function load(): void {
        const peer = root.chatPage.peer
        if (!peer)
            return
        draft.peer = peer
        draft.database = Messenger.db
        draft.initialize()
        root.chatPage.replyMessageId = draft.reply
        root.chatPage.editMessageId = draft.edit
        root.__showText(draft.editedText !== "" ? draft.editedText : draft.text)
        const forwarding = Messenger.forwarding
        if (ComposerRules.forwardBelongsTo(forwarding.messageIds.length, forwarding.chatHash,
                                           peer.peerId)) {
            draft.forward = forwarding.messageIds
        } else if (draft.forward.length > 0) {
            forwarding.selectMessages(draft.forward, false)
            forwarding.selectReceivers([peer.peerData])
        }
    }

    function save(): void {
        draft.save()
    }

    function __followForward(): void {
        const forwarding = Messenger.forwarding
        if (root.chatPage.peer
                && ComposerRules.isSameChat(forwarding.chatHash, root.chatPage.peer.peerId))
            draft.forward = forwarding.messageIds
    }

    function __showText(text: string): void {
        root.footer.text = text
        root.footer.textField.cursorPosition = text.length
    }

    visible: false

    MessageDraft {
        id: draft
    }

    Connections {
        target: root.chatPage

        function onPeerChanged() {
            root.load()
        }
        function onReplyMessageIdChanged() {
            draft.reply = root.chatPage.replyMessageId
        }
        function onEditMessageIdChanged() {
            draft.edit = root.chatPage.editMessageId
            if (root.chatPage.editMessageId === "") {
                root.__showText(draft.text)
                draft.editedText = ""
            }
        }
    }

    Connections {
        target: root.footer

        function onTextChanged() {
            const text = root.footer.text
            if (text !== "" && ComposerRules.isBlank(text))
                return
            if (root.chatPage.editMessageId === "")
                draft.text = text
            else
                draft.editedText = text
        }
        function onSend() {
            draft.reset()
        }
        function onContactsAttached() {
            draft.reset()
        }
    }

    Connections {
        target: Messenger.forwarding

        function onMessageIdsChanged() {
            root.__followForward()
        }
        // The open chat chosen as the one receiver.
        function onChatHashChanged() {
            root.__followForward()
        }
    }

    Component.onDestruction: draft.save()
}
