#pragma once

// qmllint's description of the C++ types the program registers with the modules dwel.vorlane
// and dwel.vorlane.controls (program/QmlTypes.cpp), one declaration per registered name, so
// the documents are checked against the real classes. Only the type registrar reads this file
// (qml/types/CMakeLists.txt): nothing compiles it into a program, and the documents meet the
// types through the registration calls alone. tests/qml/lint checks that both name the same
// types.

#include <QtQml/qqmlregistration.h>

namespace linttypes {

#define VORLANE_LINT_SINGLETON(Name, Type) \
    struct Name##Singleton \
    { \
        Q_GADGET \
        QML_FOREIGN(Type) \
        QML_NAMED_ELEMENT(Name) \
        QML_SINGLETON \
    };

#define VORLANE_LINT_TYPE(Name, Type) \
    struct Name##Type \
    { \
        Q_GADGET \
        QML_FOREIGN(Type) \
        QML_NAMED_ELEMENT(Name) \
    };

#define VORLANE_LINT_UNCREATABLE(Name, Type) \
    struct Name##Uncreatable \
    { \
        Q_GADGET \
        QML_FOREIGN(Type) \
        QML_NAMED_ELEMENT(Name) \
        QML_UNCREATABLE("") \
    };

// Registered as meta-objects: their enums only.
#define VORLANE_LINT_ENUMS(Name, Type) \
    namespace Name##Enums \
    { \
        Q_NAMESPACE \
        QML_FOREIGN_NAMESPACE(Type) \
        QML_NAMED_ELEMENT(Name) \
    }

VORLANE_LINT_SINGLETON(App, Application)
VORLANE_LINT_SINGLETON(Messenger, vorlane::Messenger)
VORLANE_LINT_SINGLETON(QmlUtils, QmlUtils)
VORLANE_LINT_SINGLETON(AppSettings, AppSettings)
VORLANE_LINT_UNCREATABLE(ContactManager, vorlane::ContactManager)
VORLANE_LINT_UNCREATABLE(GroupManager, vorlane::GroupManager)
VORLANE_LINT_UNCREATABLE(ApplicationUpdater, core::ApplicationUpdater)
VORLANE_LINT_UNCREATABLE(Permissions, Permissions)
VORLANE_LINT_UNCREATABLE(NotificationManager, notifications::INotificationManager)
VORLANE_LINT_TYPE(VectorImage, VectorImage)
VORLANE_LINT_TYPE(ShapedPicture, ShapedPicture)
VORLANE_LINT_TYPE(RoundedShadow, RoundedShadow)
VORLANE_LINT_TYPE(DecryptMediaPlayer, DecryptMediaPlayer)
VORLANE_LINT_ENUMS(MediaPlayback, MediaPlayback)
VORLANE_LINT_SINGLETON(NotificationManagerOld, NotificationManager)
VORLANE_LINT_UNCREATABLE(SupportManager, vorlane::SupportManager)
VORLANE_LINT_UNCREATABLE(MessageManager, vorlane::MessageManager)
VORLANE_LINT_UNCREATABLE(SyncManager, vorlane::SyncManager)
VORLANE_LINT_UNCREATABLE(Account, Account)
VORLANE_LINT_SINGLETON(SleepManager, SleepManager)
VORLANE_LINT_SINGLETON(MarkdownParser, MarkdownParser)
VORLANE_LINT_TYPE(EmojiModel, emoji::EmojiModel)
VORLANE_LINT_TYPE(EmojiSortFilterProxyModel, emoji::EmojiSortFilterProxyModel)
VORLANE_LINT_TYPE(EmojiHighlighter, EmojiHighlighter)
VORLANE_LINT_TYPE(LottieAnimation, LottieQuick::LottieAnimation)
VORLANE_LINT_UNCREATABLE(compressionParameters, vorlane::CompressionParameters)
VORLANE_LINT_UNCREATABLE(MediaCompressor, vorlane::MediaCompressor)
VORLANE_LINT_UNCREATABLE(AvatarStorage, AvatarStorage)
VORLANE_LINT_TYPE(Peer, vorlane::Peer)
VORLANE_LINT_ENUMS(PeerData, vorlane::PeerData)
VORLANE_LINT_UNCREATABLE(MessageForwarding, vorlane::MessageForwarding)
VORLANE_LINT_TYPE(MessageDraft, vorlane::MessageDraft)
VORLANE_LINT_TYPE(MessageContent, vorlane::MessageContent)
VORLANE_LINT_TYPE(SendMessageData, vorlane::SendMessageData)
VORLANE_LINT_TYPE(AttachmentPreviewModel, vorlane::AttachmentPreviewModel)
VORLANE_LINT_ENUMS(AttachmentPreview, vorlane::AttachmentPreview)
VORLANE_LINT_TYPE(MessageListModel, MessageListModel)
VORLANE_LINT_TYPE(MessageSearchListModel, MessageSearchListModel)
VORLANE_LINT_TYPE(ChatListModel, ChatListModel)
VORLANE_LINT_TYPE(ContactListModel, ContactListModel)
VORLANE_LINT_TYPE(GlobalMessageSearchListModel, GlobalMessageSearchListModel)
VORLANE_LINT_TYPE(GroupMemberListModel, GroupMemberListModel)
VORLANE_LINT_TYPE(CallListModel, vorlane::CallListModel)
VORLANE_LINT_TYPE(MediaMessageListModel, MediaMessageListModel)
VORLANE_LINT_TYPE(FriendRequestListModel, FriendRequestListModel)
VORLANE_LINT_TYPE(MessageInfo, MessageInfo)
VORLANE_LINT_TYPE(ChatInfo, ChatInfo)
VORLANE_LINT_TYPE(UserInfo, UserInfo)
VORLANE_LINT_TYPE(GroupInfo, GroupInfo)
VORLANE_LINT_TYPE(GroupMemberInfo, GroupMemberInfo)
VORLANE_LINT_TYPE(CallInfo, vorlane::CallInfo)
VORLANE_LINT_TYPE(CallParticipantsModel, CallParticipantsModel)
VORLANE_LINT_TYPE(AttachmentInfo, AttachmentInfo)
VORLANE_LINT_TYPE(ImageAttachmentInfo, ImageAttachmentInfo)
VORLANE_LINT_TYPE(VideoAttachmentInfo, VideoAttachmentInfo)
VORLANE_LINT_TYPE(VoiceAttachmentInfo, VoiceAttachmentInfo)
VORLANE_LINT_TYPE(ContactAttachmentInfo, ContactAttachmentInfo)
VORLANE_LINT_TYPE(LocationAttachmentInfo, LocationAttachmentInfo)
VORLANE_LINT_TYPE(FriendRequestInfo, FriendRequestInfo)
VORLANE_LINT_SINGLETON(InfoCache, InfoCache)
VORLANE_LINT_TYPE(SharedUserInfo, SharedUserInfo)
VORLANE_LINT_TYPE(SharedGroupInfo, SharedGroupInfo)
VORLANE_LINT_TYPE(SharedQuotedMessageInfo, SharedQuotedMessageInfo)
VORLANE_LINT_SINGLETON(Format, Format)
VORLANE_LINT_TYPE(LinkOpener, LinkOpener)
VORLANE_LINT_TYPE(ContactLinkCheck, ContactLinkCheck)
VORLANE_LINT_SINGLETON(EmojiMarkup, emoji::EmojiMarkup)
VORLANE_LINT_SINGLETON(ComposerRules, ComposerRules)
VORLANE_LINT_SINGLETON(MessageActionRules, MessageActionRules)
VORLANE_LINT_SINGLETON(QrSvg, QrSvg)
VORLANE_LINT_SINGLETON(DashboardLayout, DashboardLayout)
VORLANE_LINT_TYPE(NewGroupStructure, NewGroupStructure)
VORLANE_LINT_UNCREATABLE(CallManager, vorlane::CallManager)
VORLANE_LINT_UNCREATABLE(NetworkManager, vorlane::NetworkManager)
VORLANE_LINT_UNCREATABLE(ApiClient, vorlane::ApiClient)
VORLANE_LINT_UNCREATABLE(ChatManager, vorlane::ChatManager)
VORLANE_LINT_UNCREATABLE(DatabaseManager, DatabaseManager)
VORLANE_LINT_UNCREATABLE(FileManager, vorlane::FileManager)
VORLANE_LINT_UNCREATABLE(DragAndDrop, core::DragAndDrop)
VORLANE_LINT_SINGLETON(CallPage, CallPageShell)

} // namespace linttypes
