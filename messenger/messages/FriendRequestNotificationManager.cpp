/*
 * Builds the content of a friend-request notification from the given texts and the avatar path the
 * environment supplies, then passes it to the environment's notification manager.
 */
#include "messenger/messages/FriendRequestNotificationManager.h"

#include "app/notifications/FriendRequestNotificationContent.h"
#include "app/notifications/INotificationManager.h"
#include "messenger/messages/NotificationEnvironment.h"

#include <memory>

namespace vorlane {

FriendRequestNotificationManager::FriendRequestNotificationManager(QObject *parent)
    : QObject(parent)
{ }

void FriendRequestNotificationManager::createAndSendNotification(const QString &pkHash,
                                                                 const QString &requestId,
                                                                 const QString &status,
                                                                 const QString &name) const
{
    // Without an environment or a notification manager the request is dropped silently, not kept
    // for later. The enabled setting is asked on each call, so a change applies from the next
    // request on.
    if (!m_environment || !m_environment->notifications() || !m_environment->notificationsEnabled())
        return;
    auto content = std::make_unique<notifications::FriendRequestNotificationContent>();
    content->requestId = requestId;
    content->name = name;
    content->pkHash = pkHash;
    content->imagePath = m_environment->avatarPath(pkHash);
    if (status == QLatin1String("accepted"))
        content->status = notifications::FriendRequestNotificationContent::Accepted;
    else if (status == QLatin1String("rejected"))
        content->status = notifications::FriendRequestNotificationContent::Rejected;
    else
        content->status = notifications::FriendRequestNotificationContent::Pending;
    // release() gives up ownership: from here on the content is no longer freed by this method.
    m_environment->notifications()->notify(content.release());
}

} // namespace vorlane
