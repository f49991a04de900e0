#include "app/program/QmlTypes.h"

#include "app/notifications/INotificationManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/platform/Permissions.h"
#include "app/platform/SleepManager.h"
#include "app/program/Application.h"
#include "app/program/QmlUtils.h"
#include "app/settings/AppSettings.h"
#include "app/updater/ApplicationUpdater.h"
#include "messenger/Messenger.h"

#include <QQmlEngine>

namespace {

constexpr const char *kModule = "dwel.vorlane";

} // namespace

void qmlRegisterTypes()
{
    qmlRegisterModule(kModule, 1, 7);
    qRegisterMetaType<Notification>();
    Application *application = Application::instance();
    qmlRegisterSingletonInstance(kModule, 1, 0, "App", application);
    qmlRegisterSingletonInstance(kModule, 1, 0, "Messenger", application->messenger());
    qmlRegisterSingletonInstance(kModule, 1, 0, "QmlUtils", QmlUtils::instance());
    qmlRegisterSingletonInstance(kModule, 1, 0, "AppSettings", application->settings());
    QJSEngine::setObjectOwnership(application->settings(), QJSEngine::CppOwnership);
    qmlRegisterUncreatableType<core::ApplicationUpdater>(kModule, 1, 0, "ApplicationUpdater",
                                                         QStringLiteral("Use App.updater"));
    qmlRegisterUncreatableType<Permissions>(kModule, 1, 0, "Permissions",
                                            QStringLiteral("Use App.permissions"));
    qmlRegisterUncreatableType<notifications::INotificationManager>(
        kModule, 1, 0, "NotificationManager", QStringLiteral("Use Messenger.notifications"));
    qmlRegisterSingletonInstance(kModule, 1, 0, "NotificationManagerOld",
                                 NotificationManager::instance());
    qmlRegisterSingletonInstance(kModule, 1, 0, "SleepManager", SleepManager::instance());
}
