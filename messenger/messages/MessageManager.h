#pragma once

#include "api/requests/MessageRequests.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "persistor/PersistableObject.h"

#include "proto/message.qpb.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class Account;
class DatabaseManager;
class NtpClock;

namespace notifications {
class INotificationManager;
}

namespace vorlane {

class ChatManager;
class ContactManager;
class FileManager;
class GroupManager;
class MessageParser;
class NetworkManager;
class OwnKeyHashes;
class Peer;
class SendMessageData;
class SyncManager;

// The message flow of one account: fetching what peers sent (on pushes and in the connection
// sequence) and handing it to the parser, delivered marks and receipts, composing outgoing text
// and forwarded messages, and the outgoing text queue, which is a view of the stored rows: the
// oldest "persisted" message by time is the head, one post is in flight, and every post of a
// message carries the same deduplication id, so a repeated post after a failure or a restart is
// dropped by the server.
//
// Ids of composed records come from one LocalIds shared with the parser, so records made in the
// same millisecond never share an id. Times come from the corrected clock (NTP time plus a
// monotonic timer, the system clock until a synchronisation succeeded).
//
// The manager does not own the managers it is given. The group manager and the notification
// back-end come through setters (the messenger's; either may stay null). GUI thread; log
// category "messagemanager".
class MessageManager : public QObject, public MessageClock
{
    Q_OBJECT

public:
    enum MessageStatus {
        MessageStatusPersisted = 0,
        MessageStatusSent = 1,
        MessageStatusDelivered = 2,
        MessageStatusRead = 3,
    };
    Q_ENUM(MessageStatus)

    // Delays between retries of a head whose post failed for a transport reason.
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kMaxRetryMs = 60000;

    MessageManager(Account *account, DatabaseManager *db, NetworkManager *net, FileManager *files,
                   ChatManager *chats, ContactManager *contacts, SyncManager *sync,
                   QObject *parent = nullptr);
    ~MessageManager() override;

    void setGroupManager(GroupManager *groups) { m_groups = groups; }
    void setNotifications(notifications::INotificationManager *notifications)
    {
        m_notifications = notifications;
    }
    const OwnKeyHashes &keyHashes() const { return *m_keyHashes; }
    LocalIds *localIds() { return &m_ids; }

    // Statuses.
    Q_INVOKABLE static MessageStatus stringToStatus(const QString &stringStatus);
    Q_INVOKABLE static QString statusToString(MessageStatus status);
    Q_INVOKABLE void updateMessageStatus(const QString &id, MessageStatus newStatus);

    // Fetching.
    void getMessages(bool signaling, bool force);
    void
    processSignalMessages(const QList<QSharedPointer<dwel::persistor::PersistableObject>> &records);

    // Composing and the text queue.
    Q_INVOKABLE QList<quint64> sendMessage(vorlane::SendMessageData *data);
    void syncMessages();
    void syncFileMessages();
    void syncSignalMessages();
    // The message body object of a post (without "systemType" and "documents").
    static QJsonObject messageToJson(const QSharedPointer<Proto::Message> &message);

    // The corrected clock.
    qint64 getCurrentMSecs();
    qint64 currentMSecs() const override;
    void syncTime();

public slots:
    void onLongPollMessageReceived(const QByteArray &message);
    void onLoggedIn();
    void onReconnected();
    void onHackReconnected();
    void onSyncCompleted() { }
    void processMessages(const QList<vorlane::GetMessageResponse::Message> &messages,
                         bool isSignaling);
    void sendQuickCallAnswer(const QString &message, const QString &pkHash);

signals:
    void getMessagesFinished();
    void getSignalingMessagesFinished();
    void sendMessageError(qlonglong messageId, const QString &errorMessage);

private:
    // Raises the id allocator above the highest id stored in each message table.
    void seedLocalIds();
    void onFetchFinished(dwel::network::Request *request, bool signaling, bool force);
    void fetchAgainIfAsked(bool signaling);
    void waitForGroup(const GetMessageResponse::Message &item);
    // Stores message as the next outgoing record of the receiver; false when the write failed.
    bool storeComposed(const Proto::Message &message);
    Proto::Message composedMessage(const Peer &peer, qint64 id, const SendMessageData &data) const;
    void addForwardFields(Proto::Message *message, const Proto::Message &forwarded,
                          bool showForwardSender) const;

    // The text queue.
    QSharedPointer<Proto::Message> queueHead() const;
    // The stored message with this local id, or else with this remote id; null when none.
    QSharedPointer<Proto::Message> findMessage(const QVariant &id) const;
    // The receiver's sealed copy; false, with the message left at the head, when it cannot be
    // made yet (a key is being fetched) or must not be posted (the message was marked "error").
    bool receiverCopy(const QSharedPointer<Proto::Message> &message, const QByteArray &packet,
                      QByteArray *copy);
    void postMessage(const QSharedPointer<Proto::Message> &message);
    void onPostFinished(dwel::network::Request *request, QSharedPointer<Proto::Message> message);
    void markMessage(const QSharedPointer<Proto::Message> &message, const QString &status);
    void failHead(const QSharedPointer<Proto::Message> &message, const QString &error);
    void scheduleRetry();

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    FileManager *m_files;
    ChatManager *m_chats;
    ContactManager *m_contacts;
    MessageParser *m_parser;
    SyncManager *m_sync;
    GroupManager *m_groups = nullptr;
    notifications::INotificationManager *m_notifications = nullptr;
    std::unique_ptr<OwnKeyHashes> m_keyHashes;
    LocalIds m_ids;
    NtpClock *m_clock;

    qint32 m_requestCounter = 0;
    QString m_lastMessageId = QStringLiteral("0");
    QString m_lastSignalMessageId = QStringLiteral("0");
    bool m_messageSyncInProgress = false;
    bool m_signalMessagesFetchRunning = false;
    bool m_messagesFetchRunning = false;
    // A push came while a fetch of the kind was in flight.
    bool m_signalMessagesFetchAgain = false;
    bool m_messagesFetchAgain = false;
    // Set while the head waits for its receiver's key, so that triggers meanwhile ask once.
    bool m_waitingForKey = false;
    QTimer m_retryTimer;
    int m_retryDelayMs = kFirstRetryMs;
};

} // namespace vorlane
