#pragma once

#include "app/notifications/BaseNotificationManager.h"

namespace notifications {

// A back-end that shows nothing: notify destroys the content, the permission stays Undefined.
class NotificationManagerDummy : public BaseNotificationManager
{
    Q_OBJECT

public:
    using BaseNotificationManager::BaseNotificationManager;
};

} // namespace notifications
