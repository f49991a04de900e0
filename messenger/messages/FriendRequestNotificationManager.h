#pragma once

#include <QObject>
#include <QString>

namespace vorlane {

class NotificationEnvironment;

// Turns a friend-request change the contact manager announces into a desktop notification.
// GUI thread.
class FriendRequestNotificationManager : public QObject
{
    Q_OBJECT

public:
    explicit FriendRequestNotificationManager(QObject *parent = nullptr);

    void setEnvironment(const NotificationEnvironment *environment) { m_environment = environment; }

public slots:
    // status "pending", "accepted" or "rejected" (exact); any other text counts as pending.
    void createAndSendNotification(const QString &pkHash, const QString &requestId,
                                   const QString &status, const QString &name) const;

private:
    const NotificationEnvironment *m_environment = nullptr;
};

} // namespace vorlane
