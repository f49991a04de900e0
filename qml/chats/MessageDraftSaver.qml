import QtQuick
import dwel.vorlane

// Keeps what the user left unfinished in a conversation in its draft: the text being written
// (or, during an edit, the changed text of the edited message), the reply, the edit and the
// messages chosen to be forwarded into this chat. Loads the draft into the page and the composer
// when the page gets its peer, follows every change, empties the draft on each send and stores it
// when it goes; the page calls save() when it stops being the right pane's current page, and it is
// stored as the program begins to quit, before the database closes. A page given another chat
// gets a draft of its own for it, the previous one stored first.
Item {
    id: root

    // The page: its peer, replyMessageId and editMessageId.
    required property var chatPage
    // The composer: its text, textField, send and contactsAttached.
    required property var footer
    // The draft of the page's chat (without a peer until the page has its chat).
    readonly property MessageDraft draft: root.__draft
    property MessageDraft __draft: null

    function load(): void {
        const peer = root.chatPage.peer
        if (root.__draft) {
            root.__draft.save()
            root.__draft.destroy()
        }
        const draft = draftComponent.createObject(root, {
                                                      "peer": peer,
                                                      "database": Messenger.db
                                                  })
        root.__draft = draft
        if (!peer)
            return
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
        if (root.__draft)
            root.__draft.save()
    }

    function __followForward(): void {
        const forwarding = Messenger.forwarding
        if (root.__draft && root.chatPage.peer
                && ComposerRules.isSameChat(forwarding.chatHash, root.chatPage.peer.peerId))
            root.__draft.forward = forwarding.messageIds
    }

    function __showText(text: string): void {
        root.footer.text = text
        root.footer.textField.cursorPosition = text.length
    }

    visible: false

    Component {
        id: draftComponent

        MessageDraft {}
    }

    Connections {
        target: root.chatPage

        function onPeerChanged() {
            root.load()
        }
        function onReplyMessageIdChanged() {
            if (root.__draft)
                root.__draft.reply = root.chatPage.replyMessageId
        }
        function onEditMessageIdChanged() {
            const draft = root.__draft
            if (!draft)
                return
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
            const draft = root.__draft
            const text = root.footer.text
            if (!draft || (text !== "" && ComposerRules.isBlank(text)))
                return
            if (root.chatPage.editMessageId === "")
                draft.text = text
            else
                draft.editedText = text
        }
        function onSend() {
            if (root.__draft)
                root.__draft.reset()
        }
        function onContactsAttached() {
            if (root.__draft)
                root.__draft.reset()
        }
    }

    Connections {
        target: App

        function onQuittingChanged() {
            if (App.quitting)
                root.save()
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

    Component.onCompleted: root.load()
    Component.onDestruction: root.save()
}
