#pragma once

#include "messenger/messages/OutgoingQueue.h"
#include "messenger/messages/PostOutcome.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class DatabaseManager;

namespace dwel::network {
class Request;
}

namespace Proto {
class SignalMessage;
}

namespace vorlane {

class ContactManager;
class GroupManager;
class NetworkManager;
class OwnKeyHashes;
class ReceiverKeyWait;

// The service-message queue (receipts, edits, removals, own-device rows), a view of the stored
// rows: the oldest "sending" row by time is the head, and one post is in flight. A row for a
// peer goes out once its receiver's key is at hand, sealed for the receiver (its key, or the
// group's) and for the user's own devices; an own-device row has the own-device copy only. Each
// post's deduplication id is the row's id. An accepted post makes the row "sent"; a refusal, or a
// row that cannot be sealed, makes it "error" and the next follows; a transport failure keeps it
// at the head for a pause (PostOutcomes::kFirstRetryMs, doubling); a lost session keeps it there
// for the new login. A group row without a stored key waits for one load of the group.
//
// Nothing given is owned. The group manager comes through setGroupManager and may stay null (a
// group row without a stored key then fails). Request ids of rows for peers come from
// nextRequestId, which the chat-message queue shares. GUI thread; log category "messagemanager".
class SignalQueue : public QObject
{
    Q_OBJECT

public:
    using RequestIds = OutgoingQueue::RequestIds;

    SignalQueue(DatabaseManager *db, NetworkManager *net, ContactManager *contacts,
                const OwnKeyHashes *keyHashes, RequestIds nextRequestId, QObject *parent = nullptr);
    ~SignalQueue() override;

    void setGroupManager(GroupManager *groups) { m_groups = groups; }

    // Posts the head unless a post is in flight, a key is being fetched or loaded, or a retry
    // pause runs; rows given up on the way make way for the next.
    void sync();

signals:
    void sendMessageError(qlonglong messageId, const QString &errorMessage);

private:
    enum SealResult { SealDone, SealWait, SealFailed, SealGroupGone };

    QSharedPointer<Proto::SignalMessage> head() const;
    // True when the head may be sealed now; false while its receiver's key is being fetched. A
    // receiver without a key has its row marked "error" (true: the loop goes on).
    bool receiverKeyReady(const QSharedPointer<Proto::SignalMessage> &row);
    // True when the queue must stop (posted, or waiting for a group key); false when the row was
    // given up and the next may follow.
    bool post(const QSharedPointer<Proto::SignalMessage> &row);
    SealResult receiverCopy(const Proto::SignalMessage &row, const QByteArray &packet,
                            QByteArray *copy);
    void onPostFinished(dwel::network::Request *request, QSharedPointer<Proto::SignalMessage> row);
    void scheduleRetry();
    void mark(const QSharedPointer<Proto::SignalMessage> &row, const QString &status,
              const QString &error);

    DatabaseManager *m_db;
    NetworkManager *m_net;
    const OwnKeyHashes *m_keyHashes;
    GroupManager *m_groups = nullptr;
    RequestIds m_nextRequestId;
    bool m_posting = false;
    // The head's wait for its receiver's key; triggers meanwhile ask nothing.
    ReceiverKeyWait *m_keyWait;
    // Set while the head waits for its group's key to load.
    bool m_waitingForGroupKey = false;
    QTimer m_retryTimer;
    int m_retryDelayMs = PostOutcomes::kFirstRetryMs;
};

} // namespace vorlane
