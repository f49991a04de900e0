/*
 * Posts the stored service messages one at a time, in the order of their time. sync() takes the
 * head row from the database, sees to the receiver's key and hands the row to post(), which seals
 * it and sends it; onPostFinished() then marks the row, schedules a retry or logs in. A row stays
 * in the queue until mark() gives it another status. While a post, a key wait, a group load or the
 * retry timer is pending, sync() does nothing, so it can be called at any moment.
 */
#include "messenger/messages/SignalQueue.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "foundation/network/HttpRequest.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/PostOutcome.h"
#include "messenger/messages/ReceiverKeyWait.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/SignalRequestJson.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/group.qpb.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

// The status that keeps a row in the queue; mark() ends it with "sent" or "error".
const QString signalSending = QStringLiteral("sending");

} // namespace

SignalQueue::SignalQueue(DatabaseManager *db, NetworkManager *net, ContactManager *contacts,
                         const OwnKeyHashes *keyHashes, RequestIds nextRequestId, QObject *parent)
    : QObject(parent), m_db(db), m_net(net), m_keyHashes(keyHashes),
      m_nextRequestId(std::move(nextRequestId)),
      m_keyWait(new ReceiverKeyWait(contacts, net->cryptoEngine(), this))
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &SignalQueue::sync);
    // A failed key request shares the timer and the growing delay of failed posts; an answer, with
    // or without the key, leads to a new pass at once.
    connect(m_keyWait, &ReceiverKeyWait::answered, this, [this](bool requestFailed) {
        if (requestFailed)
            scheduleRetry();
        else
            sync();
    });
}

SignalQueue::~SignalQueue() = default;

// The head is read anew at each pass and not kept in memory, so rows stored or marked in the
// meantime count. Null when nothing is left to send.
QSharedPointer<Proto::SignalMessage> SignalQueue::head() const
{
    const auto sending
        = ConditionUtil::make(QStringLiteral("status"), signalSending, ConditionUtil::Equal);
    const auto rows = m_db->wsignalMessages()->load(
        sending, {dwel::persistor::OrderedColumn(QStringLiteral("time"))}, 1, -1);
    return rows.isEmpty() ? nullptr
                          : QProtobufPersistObject::cast<Proto::SignalMessage>(rows.first());
}

void SignalQueue::sync()
{
    qCDebug(lcMessageManager) << "syncSignalMessages" << m_posting;
    // A row given up runs the next pass here rather than by recursion.
    while (!m_posting && !m_keyWait->isWaiting() && !m_waitingForGroupKey
           && !m_retryTimer.isActive()) {
        const auto row = head();
        if (!row)
            return;
        // Own-device messages get no receiver copy, so they need no receiver key and pass this
        // step.
        if (!SignalRequestJson::isOwnDeviceType(row->systemType()) && !receiverKeyReady(row))
            return;
        // False means that the row was marked and has left the queue, so the loop goes on. With
        // rows A and B where A cannot be sealed, A is marked "error" and the next turn reads B as
        // the head.
        if (post(row))
            return;
    }
}

bool SignalQueue::receiverKeyReady(const QSharedPointer<Proto::SignalMessage> &row)
{
    const QByteArray receiver = row->receiverPkHash().toLatin1();
    // Group rows are sealed with a group key and rows to the user's own hashes get only the own
    // copy, so neither waits for a contact's key. A row without any receiver passes too and fails
    // later in receiverCopy().
    if (!row->groupUuid().isEmpty() || receiver.isEmpty()
        || m_keyHashes->isMyPkHash(row->receiverPkHash()))
        return true;
    switch (m_keyWait->check(row->messageId(), receiver)) {
    case ReceiverKeyWait::Ready:
        return true;
    case ReceiverKeyWait::Waiting:
        // The row stays untouched as the head; the answered signal starts the pass that checks it
        // again.
        return false;
    case ReceiverKeyWait::Missing:
        break;
    }
    // No key exists for the receiver (or the one given is not the hash's): the row cannot be
    // sealed, and it must not count as sent.
    mark(row, QStringLiteral("error"),
         QStringLiteral("The receiver's public key is not available"));
    // The caller's loop takes the next row.
    return true;
}

// Returns true when the queue has to stop, because a request is under way or a group is being
// loaded, and false when the row was given up and the next can be taken. It starts from the
// beginning at each attempt, so a retried row is built and sealed anew.
bool SignalQueue::post(const QSharedPointer<Proto::SignalMessage> &row)
{
    // mark() changes the status on this same shared object, so no database read is needed to see
    // it.
    if (row->status() != signalSending) // given up by receiverKeyReady
        return false;
    const bool ownDevice = SignalRequestJson::isOwnDeviceType(row->systemType());
    // An own-device message carries 0 and uses up no id; other rows draw a new one at each
    // attempt.
    const qint64 requestId = ownDevice ? 0 : m_nextRequestId();
    const QJsonObject document
        = SignalRequestJson::document(*row, requestId, QDateTime::currentMSecsSinceEpoch());
    MessageParser::logJsonSecure(document.toVariantMap(), QStringLiteral("MessagePacket:"),
                                 QStringLiteral("syncSignalMessages"));
    // The same packed bytes go into the receiver's copy and the own copy, so both hold one
    // document.
    const QByteArray packet = MessagePacket(QJsonDocument(document), {}).pack();

    CryptoEngine *crypto = m_net->cryptoEngine();
    QByteArray receiverId;
    QByteArray receiverCopyBytes;
    if (ownDevice) {
        receiverId = Utils::normalizePkHash(crypto->pkHash()).toLatin1();
    } else {
        // A group uuid takes precedence over a receiver hash when the row has both.
        receiverId = row->groupUuid().isEmpty() ? row->receiverPkHash().toLocal8Bit()
                                                : row->groupUuid().toLocal8Bit();
        switch (receiverCopy(*row, packet, &receiverCopyBytes)) {
        case SealWait:
            // Nothing is marked, so the row is still the head when the group has been loaded.
            return true;
        case SealFailed:
            mark(row, QStringLiteral("error"),
                 QStringLiteral("The service message cannot be sealed for its "
                                "receiver"));
            return false;
        case SealGroupGone:
            // Left or removed: the group comes back only by an invitation, and every later
            // service message waits behind this row.
            mark(row, QStringLiteral("error"), QStringLiteral("The group is not stored"));
            return false;
        case SealDone:
            break;
        }
    }
    QByteArray ownCopy;
    // One own copy is made: sealed with the sync key when there is one, else with the user's own
    // public key.
    if (crypto->getSyncPubKey()) {
        qCDebug(lcMessageManager) << "syncSignalMessages"
                                  << "Encrypt senderContent with sync" << crypto->pkHashSync();
        ownCopy = m_net->api()->encryptMessage(packet, crypto->getSyncPubKey());
    } else {
        qCDebug(lcMessageManager) << "syncSignalMessages"
                                  << "Encrypt senderContent with local" << crypto->pkHash();
        ownCopy = m_net->api()->encryptMessage(packet, crypto->getPubkey(crypto->pkHash()));
    }
    // receiverCopyBytes is not tested, since it is rightly empty for own-device rows and rows to
    // the user's own hashes; receiverCopy() has already reported any failure to seal.
    if (packet.isEmpty() || ownCopy.isEmpty()) {
        mark(row, QStringLiteral("error"), QStringLiteral("The service message cannot be sealed"));
        return false;
    }
    auto *request = new PostMessageRequest(receiverCopyBytes, ownCopy, receiverId, true,
                                           QString::number(row->messageId()));
    // The request may finish after the queue is gone, so the callback tests a guarded pointer. The
    // captured row stays alive through its shared pointer.
    QPointer<SignalQueue> self(this);
    request->onFinished([self, request, row] {
        if (self)
            self->onPostFinished(request, row);
    });
    // Set before send(): if the request finished within that call, setting the flag afterwards
    // would undo the reset in onPostFinished() and hold the queue for good.
    m_posting = true;
    m_net->send(request, false);
    return true;
}

// Seals the packet for the row's group or single receiver. The caller passes an empty copy,
// because an empty one at the end is read as failure; SealDone with an empty copy occurs just for
// the user's own hashes.
SignalQueue::SealResult SignalQueue::receiverCopy(const Proto::SignalMessage &row,
                                                  const QByteArray &packet, QByteArray *copy)
{
    ApiClient *api = m_net->api();
    const QString groupUuid = row.groupUuid();
    if (groupUuid.isEmpty()) {
        if (row.receiverPkHash().isEmpty())
            return SealFailed;
        // A row for the user's own devices has only the own-device copy.
        if (m_keyHashes->isMyPkHash(row.receiverPkHash()))
            return SealDone;
        *copy = api->encryptMessage(packet, row.receiverPkHash().toLatin1());
        return copy->isEmpty() ? SealFailed : SealDone;
    }
    // The group manager's one-shot key is tried first; without it, or without a manager, the key
    // stored with the group serves.
    QByteArray key = m_groups ? m_groups->getOneshotKey(groupUuid) : QByteArray();
    if (key.isEmpty()) {
        const auto group = QProtobufPersistObject::cast<Proto::Group>(
            m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
        if (!group) {
            qCCritical(lcMessageManager) << "syncSignalMessages"
                                         << "No group information to encrypt message";
            return SealGroupGone;
        }
        if (group->publicKey().isEmpty()) {
            qCWarning(lcMessageManager) << "syncSignalMessages"
                                        << "Group public key is empty for group" << groupUuid;
            if (!m_groups)
                return SealFailed;
            // One load per row: a load that brings no key fails the row instead of being asked
            // for again at every pass.
            m_waitingForGroupKey = true;
            // Only the id is kept for the wait, as the row is read again afterwards.
            const qint64 waitingId = row.messageId();
            // The slot has to end its own connection, but the handle exists only once connect()
            // has returned; the shared holder is captured first and filled then.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection
                = connect(m_groups, &GroupManager::groupLoaded, this,
                          [this, groupUuid, waitingId, connection](const QString &uuid, bool ok) {
                              if (uuid != groupUuid)
                                  return;
                              disconnect(*connection);
                              m_waitingForGroupKey = false;
                              // Read again because the row may have been marked or removed during
                              // the load. It is given up only if it is still to be sent and the
                              // load failed or brought no key; otherwise sync() picks it up with
                              // the new key.
                              const auto waiting
                                  = QProtobufPersistObject::cast<Proto::SignalMessage>(
                                      m_db->wsignalMessages()->loadById(waitingId));
                              if (waiting && waiting->status() == signalSending
                                  && (!ok || OutgoingQueue::groupPublicKeyMissing(m_db, groupUuid)))
                                  mark(waiting, QStringLiteral("error"),
                                       QStringLiteral("The group has no public key"));
                              sync();
                          });
            // Started after the flag and the connection are in place, so an answer that comes
            // within the call is not missed.
            m_groups->loadGroups(false, groupUuid);
            return SealWait;
        }
        key = group->publicKey().toLocal8Bit();
    }
    // A key that cannot be parsed gives null, leaves the copy empty and so ends in SealFailed. The
    // pointer owns the parsed key until the return.
    EvpPkeyPtr publicKey(CryptoEngine::makePublicKeyFromB64Der(key));
    if (publicKey)
        *copy = api->encryptMessage(packet, publicKey.get());
    return copy->isEmpty() ? SealFailed : SealDone;
}

void SignalQueue::onPostFinished(dwel::network::Request *request,
                                 QSharedPointer<Proto::SignalMessage> row)
{
    // Cleared first, since the branches below call sync(), which does nothing while a post is
    // under way.
    m_posting = false;
    const auto *http = qobject_cast<dwel::network::HttpRequest *>(request);
    // The raw body is kept beside the parsed response because after a 403 the response is not
    // filled, and the error code can be read from the body only.
    const QByteArray body = http ? http->responseContent() : QByteArray();
    PostMessageResponse response;
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "syncSignalMessages PostSignalingMessageRequest::onFinished:"
            << request->errorString(false);
        emit sendMessageError(row->messageId(), request->errorString(true));
    } else {
        response.fromJson(m_net->api()->getJsonResponse(request, true));
    }
    const PostOutcome outcome = PostOutcomes::of(request, body, response);
    // Covers a post that went through but was answered with an error. Together with the branch
    // above, a failed post is announced once, even when it will be retried.
    if (request->errors().isEmpty() && outcome != PostOutcome::Accepted) {
        qCCritical(lcMessageManager)
            << "syncSignalMessages PostSignalingMessageRequest::onFinished:" << response.errorCode()
            << ":" << response.errorMessage();
        emit sendMessageError(row->messageId(), response.errorMessage());
    }
    switch (outcome) {
    case PostOutcome::Accepted:
        qCDebug(lcMessageManager) << "operator()"
                                  << "syncSignalMessages" << row->messageId();
        // Success ends the back-off: the next failure waits 1000 ms again.
        m_retryDelayMs = PostOutcomes::kFirstRetryMs;
        mark(row, QStringLiteral("sent"), {});
        sync();
        return;
    case PostOutcome::LogInAgain:
        // The row keeps its place; the new login's connection sequence starts the queue again.
        m_net->api()->logIn();
        return;
    case PostOutcome::Refused:
        // The receiver blocked the user, or the receiver is gone: retrying cannot succeed, and
        // every later receipt, edit and removal waits behind this row.
        qCWarning(lcMessageManager)
            << "syncSignalMessages"
            << "Giving up service message" << row->messageId() << "refused by the server";
        // The error text is left empty because sendMessageError has been emitted above; a text
        // here would emit it a second time.
        mark(row, QStringLiteral("error"), {});
        sync();
        return;
    case PostOutcome::Retry:
        scheduleRetry();
        return;
    }
}

void SignalQueue::scheduleRetry()
{
    qCDebug(lcMessageManager) << "scheduleSignalRetry" << m_retryDelayMs;
    // The current delay is used before it is doubled. From 1000 ms the pauses are 1000, 2000,
    // 4000, 8000, 16000 and 32000, then 60000, as 64000 is cut to the maximum.
    m_retryTimer.start(m_retryDelayMs);
    m_retryDelayMs = std::min(m_retryDelayMs * 2, PostOutcomes::kMaxRetryMs);
}

// Ends a row's time in the queue. A non-empty error is also logged and emitted; an empty one
// changes the status silently.
void SignalQueue::mark(const QSharedPointer<Proto::SignalMessage> &row, const QString &status,
                       const QString &error)
{
    if (!error.isEmpty()) {
        qCWarning(lcMessageManager) << "syncSignalMessages"
                                    << "Giving up service message" << row->messageId() << error;
        emit sendMessageError(row->messageId(), error);
    }
    row->setStatus(status);
    // The new status must reach the database before the next pass, because head() selects by the
    // stored status and would otherwise return the same row again.
    const auto transaction = m_db->beginWritableTransaction();
    m_db->endWritableTransaction(
        transaction, m_db->wsignalMessages()->persist({QProtobufPersistObject::create(*row)}, -1));
}

} // namespace vorlane
