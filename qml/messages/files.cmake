# The chat page: message items, the composer, the quote bar and the in-chat search.
# One document per line; the path is relative to this folder.
vorlane_qml_files(messages
    CallMessage.qml
    ConferenceCallMessage.qml
    ContactMessage.qml
    DocumentMessage.qml
    ForwardOriginLine.qml
    FriendAcceptedMessage.qml
    GeneralMessageItem.qml
    GlobalMessageSearchDelegate.qml
    GroupMemberChangeMessage.qml
    ImageMessage.qml
    MapMessage.qml
    Message.qml
    ReplyQuote.qml
    ScreenshotMessage.qml
    TextMessage.qml
    UnsupportedMessage.qml
    VideoMessage.qml
    VoiceMessage.qml
    MessageWithAttachment.qml
    AttachmentLoadingIcon.qml
    AttachmentProgress.qml
    AttachmentOverlay.qml
    AttachmentDisc.qml
    DragMouseArea.qml
)
