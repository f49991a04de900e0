#pragma once

#include "messenger/messages/PostOutcome.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <functional>

class DatabaseManager;

namespace dwel::network {
class Request;
}

namespace Proto {
class Attachment;
class Message;
} // namespace Proto

namespace vorlane {

class ContactManager;
class GroupManager;
class NetworkManager;
class OwnKeyHashes;
class ReceiverKeyWait;

// The outgoing chat-message queue, a view of the stored rows: the oldest own "persisted" message
// by time is the head, and one post is in flight. The head goes out once its receiver's key is at
// hand and, for a file message, once its upload wrote the file's uuid, sealed for the receiver
// (its key, or the group's) and for the user's own devices, in a PostMessageRequest whose
// deduplication id is the message id, so a post repeated after a failure or a restart is dropped
// by the server. An accepted post makes the head "sent"; a refusal, or a head that cannot be
// sealed, makes it "error" and the next follows; a transport failure keeps it at the head for a
// pause (PostOutcomes::kFirstRetryMs, doubling); a lost session keeps it there for the new login,
// whose connection sequence runs the queue again.
//
// Nothing given is owned. The group manager comes through setGroupManager and may stay null (a
// group head without a stored key then waits). Request ids come from nextRequestId, which the
// service-message queue shares. GUI thread; log category "messagemanager".
class OutgoingQueue : public QObject
{
    Q_OBJECT

public:
    using RequestIds = std::function<qint32()>;

    OutgoingQueue(DatabaseManager *db, NetworkManager *net, ContactManager *contacts,
                  const OwnKeyHashes *keyHashes, RequestIds nextRequestId,
                  QObject *parent = nullptr);
    ~OutgoingQueue() override;

    void setGroupManager(GroupManager *groups) { m_groups = groups; }

    // Whether the group is not stored, or stored without its public key.
    static bool groupPublicKeyMissing(const DatabaseManager *db, const QString &groupUuid);

    // Posts the head unless a post is in flight, a key is being fetched or a retry pause runs.
    // A file head whose file is not on the server yet is left to syncFiles.
    void sync();
    // Gives up a file head whose upload failed, and waits for the upload of the next one; a head
    // whose file is on the server, or that has none, is posted as sync does.
    void syncFiles();

signals:
    void sendMessageError(qlonglong messageId, const QString &errorMessage);
    // The message of this attachment has just been handed to the network.
    void attachmentSent(qlonglong attachmentId);

private:
    QSharedPointer<Proto::Message> head() const;
    void post(const QSharedPointer<Proto::Message> &message, const Proto::Attachment *attachment);
    // The receiver's sealed copy; false, with the message left at the head, when it cannot be
    // made yet (the group's key is being loaded) or must not be posted (the message was marked
    // "error").
    bool receiverCopy(const QSharedPointer<Proto::Message> &message, const QByteArray &packet,
                      QByteArray *copy);
    void onPostFinished(dwel::network::Request *request, QSharedPointer<Proto::Message> message);
    void mark(const QSharedPointer<Proto::Message> &message, const QString &status);
    void fail(const QSharedPointer<Proto::Message> &message, const QString &error);
    void scheduleRetry();

    DatabaseManager *m_db;
    NetworkManager *m_net;
    ContactManager *m_contacts;
    const OwnKeyHashes *m_keyHashes;
    GroupManager *m_groups = nullptr;
    RequestIds m_nextRequestId;
    bool m_posting = false;
    // The head's wait for its receiver's key; triggers meanwhile ask nothing.
    ReceiverKeyWait *m_keyWait;
    QTimer m_retryTimer;
    int m_retryDelayMs = PostOutcomes::kFirstRetryMs;
    // The file head's wait for its upload.
    QMetaObject::Connection m_fileHeadWait;
};

} // namespace vorlane
