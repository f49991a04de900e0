#include "program/QmlTypes.h"

#include "app/notifications/INotificationManager.h"
#include "app/notifications/Notification.h"
#include "app/platform/Permissions.h"
#include "app/updater/ApplicationUpdater.h"
#include "attachments/avatars/AvatarStorage.h"
#include "attachments/avatars/VectorImage.h"
#include "attachments/media/CompressionParameters.h"
#include "attachments/media/MediaCompressor.h"
#include "contacts/ContactManager.h"
#include "format/emoji/EmojiItem.h"
#include "format/emoji/EmojiModel.h"
#include "format/emoji/EmojiSortFilterProxyModel.h"
#include "groups/GroupManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/messages/MessageForwarding.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/MessageContent.h"
#include "messenger/parsing/Peer.h"
#include "messenger/parsing/SendMessageData.h"
#include "models/MultiSelectListViewController.h"
#include "sync/SyncManager.h"

#include <QQmlEngine>

namespace {

constexpr const char *kModule = "dwel.vorlane";
constexpr const char *kControlsModule = "dwel.vorlane.controls";

void registerSingleton(const char *name, QObject *object)
{
    qmlRegisterSingletonInstance(kModule, 1, 0, name, object);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

template<typename T>
void registerUncreatable(const char *name, const char *reason)
{
    qmlRegisterUncreatableType<T>(kModule, 1, 0, name, QString::fromLatin1(reason));
}

} // namespace

void qmlRegisterTypes(const QmlSingletons &singletons)
{
    qmlRegisterModule(kModule, 1, 7);
    qRegisterMetaType<Notification>();
    registerSingleton("App", singletons.app);
    registerSingleton("Messenger", singletons.messenger);
    registerSingleton("QmlUtils", singletons.qmlUtils);
    registerSingleton("AppSettings", singletons.settings);
    registerUncreatable<vorlane::ContactManager>("ContactManager", "Use App.contactManager");
    registerUncreatable<vorlane::GroupManager>("GroupManager", "Use App.groups");
    registerUncreatable<core::ApplicationUpdater>("ApplicationUpdater", "Use App.updater");
    registerUncreatable<Permissions>("Permissions", "Use App.permissions");
    registerUncreatable<notifications::INotificationManager>("NotificationManager",
                                                             "Use Messenger.notifications");
    qmlRegisterType<VectorImage>(kModule, 1, 0, "VectorImage");
    registerSingleton("NotificationManagerOld", singletons.notificationQueue);
    // Registered again under the same names: the later reason is the one documents meet.
    registerUncreatable<vorlane::ContactManager>("ContactManager", "Use Messenger.contacts");
    registerUncreatable<vorlane::GroupManager>("GroupManager", "Use Messenger.groups");
    registerUncreatable<vorlane::SupportManager>("SupportManager", "Use App.support");
    registerUncreatable<vorlane::MessageManager>("MessageManager", "Use App.messageManager");
    registerUncreatable<vorlane::SyncManager>("SyncManager", "Use Messenger.sync");
    registerSingleton("SleepManager", singletons.sleepManager);
    registerSingleton("MarkdownParser", singletons.markdownParser);
    qRegisterMetaType<emoji::EmojiItem>();
    qmlRegisterType<emoji::EmojiModel>(kModule, 1, 0, "EmojiModel");
    qmlRegisterType<emoji::EmojiSortFilterProxyModel>(kModule, 1, 0, "EmojiSortFilterProxyModel");
    qmlRegisterType<MultiSelectListViewController>(kControlsModule, 1, 0,
                                                   "MultiSelectListViewController");
    // Qt 6 takes value types only under names that begin with a lowercase letter.
    qmlRegisterUncreatableType<vorlane::CompressionParameters>(
        kModule, 1, 0, "compressionParameters",
        QStringLiteral("Only Account can create CompressionParameters"));
    qmlRegisterUncreatableType<vorlane::MediaCompressor>(
        kModule, 1, 0, "MediaCompressor", QStringLiteral("Use only CompressionQuality enum"));
    // Named for their enums and as property types; documents never make them.
    registerUncreatable<AvatarStorage>("AvatarStorage", "");
    qmlRegisterType<vorlane::Peer>(kModule, 1, 0, "Peer");
    qmlRegisterUncreatableMetaObject(vorlane::PeerData::staticMetaObject, kModule, 1, 0, "PeerData",
                                     QString());
    registerUncreatable<vorlane::MessageForwarding>("MessageForwarding", "");
    qmlRegisterType<vorlane::MessageContent>(kModule, 1, 0, "MessageContent");
    qmlRegisterType<vorlane::SendMessageData>(kModule, 1, 0, "SendMessageData");
}
