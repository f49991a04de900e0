#include "messenger/messages/MessageNotificationManager.h"

#include <utility>

namespace vorlane {

MessageNotificationManager::MessageNotificationManager(dwel::persistor::PersistorPtr messages,
                                                       QObject *parent)
    : QObject(parent), m_messages(std::move(messages))
{ }

FriendRequestNotificationManager::FriendRequestNotificationManager(QObject *parent)
    : QObject(parent)
{ }

} // namespace vorlane
