#pragma once

#include "messenger/messages/NotificationEnvironment.h"

#include <functional>

namespace vorlane {

class Messenger;

// The notification managers' view of the messenger and of the application's windows.
class MessengerNotificationEnvironment : public NotificationEnvironment
{
public:
    MessengerNotificationEnvironment(Messenger *messenger, AppSettings *settings);

    // Whether a window of the program is active; without one, none is.
    void setActiveWindowCheck(std::function<bool()> check) { m_activeWindow = std::move(check); }

    AppSettings *settings() const override { return m_settings; }
    DatabaseManager *database() const override;
    notifications::INotificationManager *notifications() const override;
    bool isMyPkHash(const QString &pkHash) const override;
    QString activeChat() const override;
    bool hasActiveWindow() const override;
    QString avatarPath(const QString &id) const override;

private:
    Messenger *m_messenger;
    AppSettings *m_settings;
    std::function<bool()> m_activeWindow;
};

} // namespace vorlane
