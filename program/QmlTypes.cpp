#include "program/QmlTypes.h"

#include "app/notifications/INotificationManager.h"
#include "app/notifications/Notification.h"
#include "app/platform/Permissions.h"
#include "app/updater/ApplicationUpdater.h"
#include "attachments/avatars/VectorImage.h"
#include "attachments/media/CompressionParameters.h"
#include "attachments/media/MediaCompressor.h"
#include "format/emoji/EmojiItem.h"
#include "format/emoji/EmojiModel.h"
#include "format/emoji/EmojiSortFilterProxyModel.h"
#include "models/MultiSelectListViewController.h"

#include <QQmlEngine>

namespace {

constexpr const char *kModule = "dwel.vorlane";
constexpr const char *kControlsModule = "dwel.vorlane.controls";

void registerSingleton(const char *name, QObject *object)
{
    qmlRegisterSingletonInstance(kModule, 1, 0, name, object);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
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
    qmlRegisterUncreatableType<core::ApplicationUpdater>(kModule, 1, 0, "ApplicationUpdater",
                                                         QStringLiteral("Use App.updater"));
    qmlRegisterUncreatableType<Permissions>(kModule, 1, 0, "Permissions",
                                            QStringLiteral("Use App.permissions"));
    qmlRegisterUncreatableType<notifications::INotificationManager>(
        kModule, 1, 0, "NotificationManager", QStringLiteral("Use Messenger.notifications"));
    qmlRegisterType<VectorImage>(kModule, 1, 0, "VectorImage");
    registerSingleton("NotificationManagerOld", singletons.notificationQueue);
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
}
