#pragma once

#include "persistor/Persistor.h"

#include <QObject>

namespace vorlane {

// Desktop notifications of new messages. Not built yet: it is given the messages persistor it
// will follow and notifies nothing. GUI thread.
class MessageNotificationManager : public QObject
{
    Q_OBJECT

public:
    explicit MessageNotificationManager(dwel::persistor::PersistorPtr messages,
                                        QObject *parent = nullptr);

private:
    dwel::persistor::PersistorPtr m_messages;
};

// Desktop notifications of friend requests. Not built yet: nothing calls it. GUI thread.
class FriendRequestNotificationManager : public QObject
{
    Q_OBJECT

public:
    explicit FriendRequestNotificationManager(QObject *parent = nullptr);
};

} // namespace vorlane
