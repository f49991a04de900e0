#pragma once

#include <QString>

class AppSettings;
class DatabaseManager;

namespace notifications {
class INotificationManager;
}

namespace vorlane {

// What the notification managers of messages and friend requests read of the messenger and the
// application, which sit above them. The messenger implements it; tests give their own.
class NotificationEnvironment
{
public:
    virtual ~NotificationEnvironment() = default;

    // The application settings; null reads as the settings' defaults.
    virtual AppSettings *settings() const = 0;
    virtual DatabaseManager *database() const = 0;
    virtual notifications::INotificationManager *notifications() const = 0;
    // The own user or the linked main device.
    virtual bool isMyPkHash(const QString &pkHash) const = 0;
    // The peer id of the chat open in the interface.
    virtual QString activeChat() const = 0;
    virtual bool hasActiveWindow() const = 0;
    // The avatar file of a user or group; empty when there is none.
    virtual QString avatarPath(const QString &id) const = 0;

    // Whether the settings let desktop notifications be shown (the default: yes).
    bool notificationsEnabled() const;
};

} // namespace vorlane
