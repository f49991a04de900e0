/*
 * Answers yes while there is no settings object, and otherwise passes on the setting's value.
 */
#include "messenger/messages/NotificationEnvironment.h"

#include "app/settings/AppSettings.h"

namespace vorlane {

bool NotificationEnvironment::notificationsEnabled() const
{
    const AppSettings *appSettings = settings();
    return !appSettings || appSettings->notificationEnable();
}

} // namespace vorlane
