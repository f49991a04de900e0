/*
 * Registers C++ types and singleton objects with two QML modules, so that documents can import
 * them. Both qmlRegisterTypes() overloads end in registerAll(), which holds the one ordered list;
 * they differ in who keeps the struct of singleton pointers and in how CallPage is decided. Those
 * pointers are read only when an engine first asks for a singleton, through a callback that shares
 * the struct. The media player's type is registered apart, by qmlRegisterMediaPlayer(), from a
 * module loaded at run time.
 */
#include "program/QmlTypes.h"

#include "program/ProgramModule.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "app/notifications/Notification.h"
#include "app/platform/DragAndDrop.h"
#include "app/platform/Permissions.h"
#include "app/updater/ApplicationUpdater.h"
#include "attachments/FileManager.h"
#include "attachments/avatars/AvatarStorage.h"
#include "attachments/media/CompressionParameters.h"
#include "attachments/media/MediaCompressor.h"
#include "attachments/media/MediaPlayback.h"
#include "attachments/media/StoredPlaybackSource.h"
#include "attachments/media/player/MediaPlayerModule.h"
#include "calls/CallManager.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "format/DashboardLayout.h"
#include "format/Format.h"
#include "format/QrSvg.h"
#include "format/emoji/EmojiItem.h"
#include "format/emoji/EmojiMarkup.h"
#include "format/emoji/EmojiModel.h"
#include "format/emoji/EmojiSortFilterProxyModel.h"
#include "groups/GroupManager.h"
#include "groups/NewGroupStructure.h"
#include "groups/support/SupportManager.h"
#include "lottie/LottieAnimation.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageDraft.h"
#include "messenger/messages/MessageForwarding.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "models/AttachmentPreviewModel.h"
#include "models/CallInfo.h"
#include "models/CallListModel.h"
#include "models/CallParticipantsModel.h"
#include "models/ChatInfo.h"
#include "models/ChatListModel.h"
#include "models/ComposerRules.h"
#include "models/ContactAttachmentInfo.h"
#include "models/ContactListModel.h"
#include "models/FriendRequestInfo.h"
#include "models/FriendRequestListModel.h"
#include "models/GlobalMessageSearchListModel.h"
#include "models/GroupInfo.h"
#include "models/GroupMemberInfo.h"
#include "models/GroupMemberListModel.h"
#include "models/ImageAttachmentInfo.h"
#include "models/InfoCache.h"
#include "models/LocationAttachmentInfo.h"
#include "models/MediaMessageListModel.h"
#include "models/MessageActionRules.h"
#include "models/MessageInfo.h"
#include "models/MessageListModel.h"
#include "models/MessageSearchListModel.h"
#include "models/MultiSelectListViewController.h"
#include "models/SharedGroupInfo.h"
#include "models/SharedQuotedMessageInfo.h"
#include "models/SharedUserInfo.h"
#include "models/UserInfo.h"
#include "models/VideoAttachmentInfo.h"
#include "models/VoiceAttachmentInfo.h"
#include "program/ContactLinkCheck.h"
#include "program/LinkOpener.h"
#include "quickitems/EmojiHighlighter.h"
#include "quickitems/MenuPlacement.h"
#include "quickitems/RoundedShadow.h"
#include "quickitems/ShapedPicture.h"
#include "quickitems/VectorImage.h"
#include "quickitems/WindowFocus.h"
#include "sync/SyncManager.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

#include <memory>

Q_LOGGING_CATEGORY(lcQmlTypes, "QmlTypes")

namespace {

// Every registration that names this constant lands in one import; changing the text means
// changing the import line of each document that uses it.
constexpr const char *kModule = "dwel.vorlane";
constexpr const char *kControlsModule = "dwel.vorlane.controls";

using SingletonField = QObject *QmlSingletons::*;

// The object is read at the first use in an engine, as qmlRegisterSingletonInstance() would
// give it, and stays C++'s.
void registerSingleton(const char *name, std::shared_ptr<const QmlSingletons> singletons,
                       SingletonField field)
{
    // The callback keeps its own reference to the struct, so the struct lives at least as long as
    // the registration. The name is kept as a bare pointer, not copied, so callers must pass text
    // that stays valid, such as a literal.
    qmlRegisterSingletonType<QObject>(
        kModule, 1, 0, name,
        [singletons = std::move(singletons), field, name](QQmlEngine *, QJSEngine *) {
            // Looked up on each call of the callback, not at registration, so a field filled in
            // between is seen. An engine calls it once and keeps the result, so a field changed
            // after that has no effect on that engine.
            QObject *object = (*singletons).*field;
            // A null field is reported here by its QML name and the null is still returned; the
            // document then meets a null singleton.
            if (!object)
                qCWarning(lcQmlTypes) << "operator()" << name << "has no object";
            else
                QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
            // The engine would otherwise take ownership of what the callback returns and delete it
            // with itself; the mark set above prevents that.
            return object;
        });
}

// For objects that exist already at registration: the pointer is fixed here, whereas the other
// overload looks it up later. The number of arguments picks the overload.
void registerSingleton(const char *name, QObject *object)
{
    qmlRegisterSingletonInstance(kModule, 1, 0, name, object);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

// Gives documents the type's name, for its enums and for typed properties, while refusing to
// create it. The reason is the error text a document gets when it tries, so it names the property
// to use instead. It is read as Latin-1, so keep it to plain characters.
template<typename T>
void registerUncreatable(const char *name, const char *reason)
{
    qmlRegisterUncreatableType<T>(kModule, 1, 0, name, QString::fromLatin1(reason));
}

// The order matters where a name is registered twice, since the later registration wins. The flag
// is passed in because the CallPage field may still be null here although its object comes later.
void registerAll(const std::shared_ptr<const QmlSingletons> &singletons, bool withCallPage)
{
    // The types below are all registered at 1.0; this call makes the higher minor versions
    // importable too. An import of 1.5, for example, is accepted and finds the 1.0 types.
    qmlRegisterModule(kModule, 1, 7);
    qRegisterMetaType<Notification>();
    // The field is passed as a pointer to member, not as an object. Since all fields have the type
    // QObject *, the compiler cannot notice a name paired with the wrong field.
    registerSingleton("App", singletons, &QmlSingletons::app);
    registerSingleton("Messenger", singletons, &QmlSingletons::messenger);
    registerSingleton("QmlUtils", singletons, &QmlSingletons::qmlUtils);
    registerSingleton("AppSettings", singletons, &QmlSingletons::settings);
    registerUncreatable<vorlane::ContactManager>("ContactManager", "Use App.contactManager");
    registerUncreatable<vorlane::GroupManager>("GroupManager", "Use App.groups");
    registerUncreatable<core::ApplicationUpdater>("ApplicationUpdater", "Use App.updater");
    registerUncreatable<Permissions>("Permissions", "Use App.permissions");
    registerUncreatable<notifications::INotificationManager>("NotificationManager",
                                                             "Use Messenger.notifications");
    // Documents create these themselves, so each type needs a default constructor.
    qmlRegisterType<VectorImage>(kModule, 1, 0, "VectorImage");
    qmlRegisterType<ShapedPicture>(kModule, 1, 0, "ShapedPicture");
    qmlRegisterType<RoundedShadow>(kModule, 1, 0, "RoundedShadow");
    // Registered from its meta object alone, which is enough to make its enums known under this
    // name.
    qmlRegisterUncreatableMetaObject(MediaPlayback::staticMetaObject, kModule, 1, 0,
                                     "MediaPlayback", QString());
    // A different name from the NotificationManager type above: this one is an object to use, that
    // one only a type to refer to.
    registerSingleton("NotificationManagerOld", singletons, &QmlSingletons::notificationQueue);
    // Registered again under the same names: the later reason is the one documents meet.
    registerUncreatable<vorlane::ContactManager>("ContactManager", "Use Messenger.contacts");
    registerUncreatable<vorlane::GroupManager>("GroupManager", "Use Messenger.groups");
    registerUncreatable<vorlane::SupportManager>("SupportManager", "Use App.support");
    registerUncreatable<vorlane::MessageManager>("MessageManager", "Use App.messageManager");
    registerUncreatable<vorlane::SyncManager>("SyncManager", "Use Messenger.sync");
    registerUncreatable<Account>("Account", "Use Messenger.account");
    registerSingleton("SleepManager", singletons, &QmlSingletons::sleepManager);
    registerSingleton("MarkdownParser", singletons, &QmlSingletons::markdownParser);
    qRegisterMetaType<emoji::EmojiItem>();
    qmlRegisterType<emoji::EmojiModel>(kModule, 1, 0, "EmojiModel");
    qmlRegisterType<emoji::EmojiSortFilterProxyModel>(kModule, 1, 0, "EmojiSortFilterProxyModel");
    qmlRegisterType<EmojiHighlighter>(kModule, 1, 0, "EmojiHighlighter");
    qmlRegisterType<LottieQuick::LottieAnimation>(kModule, 1, 0, "LottieAnimation");
    // This goes into the controls module, so a document needs that import as well; the main module
    // does not offer it.
    qmlRegisterType<MultiSelectListViewController>(kControlsModule, 1, 0,
                                                   "MultiSelectListViewController");
    // The window helpers the documents make follow the program's screens and focus.
    MenuPlacement::useApplication(qGuiApp);
    // qGuiApp is read at this moment, so the application object must be made before the types are
    // registered.
    WindowFocus::useApplication(qGuiApp);
    qmlRegisterType<MenuPlacement>(kControlsModule, 1, 0, "MenuPlacement");
    qmlRegisterType<WindowFocus>(kControlsModule, 1, 0, "WindowFocus");
    // Qt 6 takes value types only under names that begin with a lowercase letter.
    qmlRegisterUncreatableType<vorlane::CompressionParameters>(
        kModule, 1, 0, "compressionParameters",
        QStringLiteral("Only Account can create CompressionParameters"));
    qmlRegisterUncreatableType<vorlane::MediaCompressor>(
        kModule, 1, 0, "MediaCompressor", QStringLiteral("Use only CompressionQuality enum"));
    // Named for their enums and as property types; documents never make them.
    registerUncreatable<AvatarStorage>("AvatarStorage", "");
    qmlRegisterType<vorlane::Peer>(kModule, 1, 0, "Peer");
    // PeerData is offered through its meta object and cannot be created by a document; Peer,
    // registered just before, can.
    qmlRegisterUncreatableMetaObject(vorlane::PeerData::staticMetaObject, kModule, 1, 0, "PeerData",
                                     QString());
    registerUncreatable<vorlane::MessageForwarding>("MessageForwarding", "");
    qmlRegisterType<vorlane::MessageDraft>(kModule, 1, 0, "MessageDraft");
    qmlRegisterType<vorlane::MessageContent>(kModule, 1, 0, "MessageContent");
    qmlRegisterType<vorlane::SendMessageData>(kModule, 1, 0, "SendMessageData");
    qmlRegisterType<vorlane::AttachmentPreviewModel>(kModule, 1, 0, "AttachmentPreviewModel");
    qmlRegisterUncreatableMetaObject(
        vorlane::AttachmentPreview::staticMetaObject, kModule, 1, 0, "AttachmentPreview",
        QStringLiteral("Only AttachmentPreviewModel can create AttachmentPreview"));
    // The list models over the persistors; they find the messenger as the "Messenger" singleton.
    qmlRegisterType<MessageListModel>(kModule, 1, 0, "MessageListModel");
    qmlRegisterType<MessageSearchListModel>(kModule, 1, 0, "MessageSearchListModel");
    qmlRegisterType<ChatListModel>(kModule, 1, 0, "ChatListModel");
    qmlRegisterType<ContactListModel>(kModule, 1, 0, "ContactListModel");
    qmlRegisterType<GlobalMessageSearchListModel>(kModule, 1, 0, "GlobalMessageSearchListModel");
    qmlRegisterType<GroupMemberListModel>(kModule, 1, 0, "GroupMemberListModel");
    qmlRegisterType<vorlane::CallListModel>(kModule, 1, 0, "CallListModel");
    qmlRegisterType<MediaMessageListModel>(kModule, 1, 0, "MediaMessageListModel");
    qmlRegisterType<FriendRequestListModel>(kModule, 1, 0, "FriendRequestListModel");
    // The Info objects, one record each by key; they find the messenger the same way.
    qmlRegisterType<MessageInfo>(kModule, 1, 0, "MessageInfo");
    qmlRegisterType<ChatInfo>(kModule, 1, 0, "ChatInfo");
    qmlRegisterType<UserInfo>(kModule, 1, 0, "UserInfo");
    qmlRegisterType<GroupInfo>(kModule, 1, 0, "GroupInfo");
    qmlRegisterType<GroupMemberInfo>(kModule, 1, 0, "GroupMemberInfo");
    qmlRegisterType<vorlane::CallInfo>(kModule, 1, 0, "CallInfo");
    qmlRegisterType<CallParticipantsModel>(kModule, 1, 0, "CallParticipantsModel");
    // The general attachment type comes with one type for each kind; each has its own name, so a
    // document picks the kind by the element it writes.
    qmlRegisterType<AttachmentInfo>(kModule, 1, 0, "AttachmentInfo");
    qmlRegisterType<ImageAttachmentInfo>(kModule, 1, 0, "ImageAttachmentInfo");
    qmlRegisterType<VideoAttachmentInfo>(kModule, 1, 0, "VideoAttachmentInfo");
    qmlRegisterType<VoiceAttachmentInfo>(kModule, 1, 0, "VoiceAttachmentInfo");
    qmlRegisterType<ContactAttachmentInfo>(kModule, 1, 0, "ContactAttachmentInfo");
    qmlRegisterType<LocationAttachmentInfo>(kModule, 1, 0, "LocationAttachmentInfo");
    qmlRegisterType<FriendRequestInfo>(kModule, 1, 0, "FriendRequestInfo");
    // The Info objects the message items share by key: one cache per engine, held through
    // handles the items declare.
    qmlRegisterSingletonType<InfoCache>(
        kModule, 1, 0, "InfoCache",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new InfoCache(engine); });
    qmlRegisterType<SharedUserInfo>(kModule, 1, 0, "SharedUserInfo");
    qmlRegisterType<SharedGroupInfo>(kModule, 1, 0, "SharedGroupInfo");
    qmlRegisterType<SharedQuotedMessageInfo>(kModule, 1, 0, "SharedQuotedMessageInfo");
    // From here on, instance() of each helper is called while registering, not at a document's
    // first use, so these objects must be able to exist before any engine does.
    registerSingleton("Format", Format::instance());
    qmlRegisterType<LinkOpener>(kModule, 1, 0, "LinkOpener");
    qmlRegisterType<ContactLinkCheck>(kModule, 1, 0, "ContactLinkCheck");
    registerSingleton("EmojiMarkup", emoji::EmojiMarkup::instance());
    registerSingleton("ComposerRules", ComposerRules::instance());
    registerSingleton("MessageActionRules", MessageActionRules::instance());
    registerSingleton("QrSvg", QrSvg::instance());
    registerSingleton("DashboardLayout", DashboardLayout::instance());
    qmlRegisterType<NewGroupStructure>(kModule, 1, 0, "NewGroupStructure");
    registerUncreatable<vorlane::CallManager>("CallManager", "Use Messenger.calls");
    // The types of the messenger's network and chat properties, named for the documents' checks.
    registerUncreatable<vorlane::NetworkManager>("NetworkManager", "Use Messenger.net");
    // The reason gives a path through two objects, since the client is reached through the network
    // manager and not from Messenger directly.
    registerUncreatable<vorlane::ApiClient>("ApiClient", "Use Messenger.net.api");
    registerUncreatable<vorlane::ChatManager>("ChatManager", "Use Messenger.chats");
    registerUncreatable<DatabaseManager>("DatabaseManager", "Use Messenger.db");
    registerUncreatable<vorlane::FileManager>("FileManager", "Use Messenger.files");
    registerUncreatable<core::DragAndDrop>("DragAndDrop", "Use App.dnd");
    // Without the registration a document that names CallPage fails to resolve it, rather than
    // meeting a null object.
    if (withCallPage)
        registerSingleton("CallPage", singletons, &QmlSingletons::callPage);
}

} // namespace

void qmlRegisterTypes(const QmlSingletons &singletons)
{
    // Copies the struct of pointers, so the caller's may go out of scope at once; the objects
    // themselves are not copied and must outlive their use by the engines. A field changed in the
    // caller's struct afterwards is not seen.
    registerAll(std::make_shared<const QmlSingletons>(singletons), singletons.callPage != nullptr);
}

void qmlRegisterTypes(std::shared_ptr<const QmlSingletons> singletons)
{
    // CallPage is registered without looking at its field, which may be filled in later. If it is
    // still null at the first use, the callback warns. The struct itself must exist from the
    // start, even with empty fields.
    registerAll(singletons, true);
}

QString mediaPlayerModuleFileName()
{
    // The macro must expand to a string literal, because QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(VORLANE_MEDIA_PLAYER_FILE);
}

bool qmlRegisterMediaPlayer(const QStringList &folders)
{
    // The initializer of a function's static runs once, and callers on other threads wait for it.
    // Its result is kept, failure included: if the first call passes folders without the module, a
    // later call with the right folders still returns false. The lambda may capture the argument
    // by reference because it runs before this call returns.
    static const bool registered = [&folders] {
        QString file;
        QString error;
        // The cast gives null both when nothing was loaded and when the loaded object is of
        // another class, so one test covers both.
        auto *module = qobject_cast<MediaPlayerModule *>(
            loadProgramModule(mediaPlayerModuleFileName(), folders, &file, &error));
        if (!module) {
            // An empty file means no path was reported, so the warning falls back to the bare
            // module name and "not found"; otherwise it shows the path and the loader's error.
            qCWarning(lcQmlTypes) << "qmlRegisterMediaPlayer"
                                  << "The media player module does not load:"
                                  << (file.isEmpty() ? mediaPlayerModuleFileName() : file)
                                  << (file.isEmpty() ? QStringLiteral("not found") : error);
            return false;
        }
        // The module gets a factory rather than one object: each call makes a new source, owned by
        // whoever called it. The type lands in the same QML module as the rest.
        module->registerTypes(kModule, [] { return std::make_unique<StoredPlaybackSource>(); });
        qCDebug(lcQmlTypes) << "qmlRegisterMediaPlayer" << file;
        return true;
    }();
    return registered;
}
