#pragma once

#include <QObject>
#include <QString>

namespace notifications {

class INotificationContent;

// The desktop notification back-end the messenger exposes as "notifications". notify() takes
// ownership of the content. permissionStatusChanged is emitted on every permission report,
// changed or not; clicked carries the identifier of the notification the user clicked, and the
// open* signals ask the interface to open what the notification was about.
class INotificationManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        PermissionStatus permissionStatus READ permissionStatus NOTIFY permissionStatusChanged)

public:
    enum PermissionStatus { Undefined = 0, Denied = 1, Granted = 2 };
    Q_ENUM(PermissionStatus)

    using QObject::QObject;

    virtual void notify(INotificationContent *content) = 0;
    Q_INVOKABLE virtual void removeById(const QString &id) = 0;
    virtual void checkPermission() = 0;
    virtual PermissionStatus permissionStatus() const = 0;

signals:
    void
    permissionStatusChanged(notifications::INotificationManager::PermissionStatus permissionStatus);
    void clicked(QString id);
    void openChatByMessageId(QString messageId);
    void openChatByHash(QString chatHash);
    void openProfile(QString pkHash);
};

} // namespace notifications
