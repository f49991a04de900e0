#pragma once

#include "persistor/Persistor.h"

#include <QObject>

#include <utility>

namespace notifications {
class MessageNotificationContent;
}

namespace Proto {
class Message;
}

namespace vorlane {

class NotificationEnvironment;

// Decides whether the newest stored message deserves a desktop notification and what it may
// show. Each insertion into the messages table considers the one message with the greatest time,
// so a batch gives at most one notification; a message notifies at most once, and never after a
// newer one did. Nothing for the own messages, read ones, friend-request acceptances, muted
// chats, or the chat open in an active window. A hidden chat or group, and one locked by a PIN,
// never shows a name or the text: "Vorlane" and "New message" stand in. Without an environment
// nothing is notified. GUI thread; log category "message_notification_manager".
class MessageNotificationManager : public QObject
{
    Q_OBJECT

public:
    explicit MessageNotificationManager(dwel::persistor::PersistorPtr messages,
                                        QObject *parent = nullptr);

    // Not owned; must outlive the manager.
    void setEnvironment(const NotificationEnvironment *environment) { m_environment = environment; }

public slots:
    void notifyInsertedMessages();

private:
    // The content for message, or null when it must not notify.
    std::unique_ptr<notifications::MessageNotificationContent>
    contentFor(const Proto::Message &message) const;

    dwel::persistor::PersistorPtr m_messages;
    const NotificationEnvironment *m_environment = nullptr;
    // Time and id of the newest message notified: only a newer one notifies, so each message
    // notifies at most once without a record of every one, and one left newest by a removal
    // does not notify late.
    std::pair<qint64, qint64> m_lastNotified {-1, -1};
};

} // namespace vorlane
