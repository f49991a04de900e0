/*
 * Answers the notification code by asking the messenger anew each time, so a changed active chat
 * or database is seen at once. The window state comes from a callback that is set separately after
 * construction.
 */
#include "messenger/MessengerNotificationEnvironment.h"

#include "attachments/avatars/AvatarStorage.h"
#include "messenger/Messenger.h"

namespace vorlane {

MessengerNotificationEnvironment::MessengerNotificationEnvironment(Messenger *messenger,
                                                                   AppSettings *settings)
    : m_messenger(messenger), m_settings(settings)
{ }

DatabaseManager *MessengerNotificationEnvironment::database() const
{
    return m_messenger->db();
}

notifications::INotificationManager *MessengerNotificationEnvironment::notifications() const
{
    return m_messenger->notifications();
}

bool MessengerNotificationEnvironment::isMyPkHash(const QString &pkHash) const
{
    return m_messenger->isMyPkHash(pkHash);
}

QString MessengerNotificationEnvironment::activeChat() const
{
    return m_messenger->activeChat();
}

bool MessengerNotificationEnvironment::hasActiveWindow() const
{
    // Calling an empty std::function would throw, so the callback is tested first.
    return m_activeWindow && m_activeWindow();
}

QString MessengerNotificationEnvironment::avatarPath(const QString &id) const
{
    AvatarStorage *avatars = m_messenger->avatarStorage();
    // The avatar storage may be null, which gives an empty path; QSize(-1, -1) is an invalid size
    // and names no dimensions.
    return avatars ? avatars->getImagePath(id, QSize(-1, -1), false) : QString();
}

} // namespace vorlane
