#pragma once

#include "app/notifications/BaseNotificationManager.h"

#include <QDBusConnection>
#include <QHash>
#include <QString>
#include <QStringList>

namespace notifications {

// Desktop notifications over the freedesktop notification service (org.freedesktop.Notifications
// on the session bus). Every call is asynchronous with a short time-out, so a missing or hung
// service never stalls the caller. Permission is whether the service answers: the check made at
// construction, each focus of the application (wired by the program) and every posting report it
// through permissionRequested (refused, after the call returns, when there is no session bus).
// Bodies are posted with their markup characters escaped; titles, which the service never reads as
// markup, as they are. A click arrives as the service's ActionInvoked signal (only from the
// service's owner) and becomes clicked(identifier); removeById closes the shown notification.
// Identifiers are fresh UUIDs; the service's numeric ids are kept beside them. A content is kept
// only while its notification can still be clicked: a posting the service refused and a
// notification it reports closed drop theirs.
class NotificationManagerLinux : public BaseNotificationManager
{
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 3000;

    explicit NotificationManagerLinux(QObject *parent = nullptr);
    NotificationManagerLinux(const QDBusConnection &bus, QObject *parent);

    void notify(INotificationContent *content) override;
    void removeById(const QString &id) override;
    void checkPermission() override;

    // The service's id of a posted notification; 0 until the service has answered.
    uint serverId(const QString &identifier) const { return m_serverIds.value(identifier); }

signals:
    // The service answered (or failed) a posting; for observers that wait on the bus.
    void notifyFinished(QString identifier, bool delivered);

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    void closeOnServer(uint serverId);

    QDBusConnection m_bus;
    QHash<QString, uint> m_serverIds;
};

} // namespace notifications
