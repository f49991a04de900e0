#include "program/QmlTypes.h"

#include "app/notifications/INotificationManager.h"
#include "app/notifications/Notification.h"
#include "app/platform/Permissions.h"
#include "app/updater/ApplicationUpdater.h"
#include "attachments/avatars/VectorImage.h"

#include <QQmlEngine>

namespace {

constexpr const char *kModule = "dwel.vorlane";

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
}
