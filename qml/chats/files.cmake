# The chat list, favourites and hidden chats.
# One document per line; the path is relative to this folder.
vorlane_qml_files(chats
    BaseChatItemDelegate.qml
    ChatAreaFooter.qml
    ChatAreaHeader.qml
    ChatAttachmentsMenu.qml
    ChatContactAttachmentPopup.qml
    ChatContextMenu.qml
    ChatFeedHeader.qml
    ChatFeedSearch.qml
    ChatItemDelegate.qml
    ChatMessagesArea.qml
    ChatsPage.qml
    EmojiSelectorLoader.qml
    EmptyChatPlaceholder.qml
    FastScrollButton.qml
    FloatingDateLabel.qml
    FriendRequestBanner.qml
    GroupRefresh.js
    MessageDraftSaver.qml
    MessageFieldMenu.qml
    MessageSender.qml
    QuoteItem.qml
    SearchChatItemDelegate.qml
    SearchTab.qml
    SearchTabButton.qml
)
