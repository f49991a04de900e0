/*
 * Sends stored messages to the server one at a time. sync() and syncFiles() read the head from the
 * database on each pass and hand over to each other by whether its attachment still lacks a uuid;
 * post() packs and seals the head, and onPostFinished() turns the answer into a new row status, a
 * pause or a new login. No list is kept in memory: a message leaves the queue only when its stored
 * status changes, so a step that gives one up must mark it before looking for the next. Both loops
 * check the same three gates: m_posting, the key wait and the retry timer.
 */
#include "messenger/messages/OutgoingQueue.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "database/DatabaseManager.h"
#include "foundation/network/HttpRequest.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/PostOutcome.h"
#include "messenger/messages/ReceiverKeyWait.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/MessageRequestJson.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/attachment.qpb.h"
#include "proto/group.qpb.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

// net is used during construction, since its crypto engine goes to the key wait, so it must not be
// null here. The key wait is a child of the queue and is deleted with it.
OutgoingQueue::OutgoingQueue(DatabaseManager *db, NetworkManager *net, ContactManager *contacts,
                             const OwnKeyHashes *keyHashes, RequestIds nextRequestId,
                             QObject *parent)
    : QObject(parent), m_db(db), m_net(net), m_contacts(contacts), m_keyHashes(keyHashes),
      m_nextRequestId(std::move(nextRequestId)),
      m_keyWait(new ReceiverKeyWait(contacts, net->cryptoEngine(), this))
{
    // A single-shot timer is already inactive when its timeout arrives, so the sync() it starts
    // passes the isActive() gate; a repeating one would keep that gate closed.
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &OutgoingQueue::sync);
    // A failed key request says nothing about whether the key exists, so the head is kept for a
    // pause. After any other answer sync() checks the same head again.
    connect(m_keyWait, &ReceiverKeyWait::answered, this, [this](bool requestFailed) {
        if (requestFailed)
            scheduleRetry();
        else
            sync();
    });
}

OutgoingQueue::~OutgoingQueue() = default;

QSharedPointer<Proto::Message> OutgoingQueue::head() const
{
    const auto persisted = ConditionUtil::make(
        QStringLiteral("status"),
        MessageManager::statusToString(MessageManager::MessageStatusPersisted),
        ConditionUtil::Equal);
    // A received message is "persisted" too until its delivered mark: never sent as our own.
    const auto outgoing
        = ConditionUtil::make(QStringLiteral("incoming"), false, ConditionUtil::Equal);
    // With own persisted rows at times 10, 20 and 30 this gives the row at 10; once that row is
    // marked it drops out of the filter and the one at 20 becomes the head.
    const auto rows = m_db->wmessages()->load(
        ConditionUtil::unionAll({&persisted, &outgoing}, ConditionUtil::And),
        {dwel::persistor::OrderedColumn(QStringLiteral("time"))}, 1, -1);
    return rows.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(rows.first());
}

// May be called at any time and any number of times: while a gate is closed the call does nothing,
// and the timer or the key wait's answer takes the queue up again.
void OutgoingQueue::sync()
{
    qCDebug(lcMessageManager) << "syncMessages" << m_posting;
    // A pass that gives its head up runs the next one here rather than by recursion.
    while (!m_posting && !m_keyWait->isWaiting() && !m_retryTimer.isActive()) {
        const QSharedPointer<Proto::Message> message = head();
        if (!message)
            return;
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "Sending message" << message->messageId();
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "receiverPkHash:" << message->receiverPkHash();
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "groupUuid:" << message->groupUuid();
        const QByteArray receiver = message->receiverPkHash().toLatin1();
        // Only a direct message with a named receiver waits for a key here. A group message is
        // sealed with a group key, which receiverCopy() looks up.
        if (message->groupUuid().isEmpty() && !receiver.isEmpty()) {
            switch (m_keyWait->check(message->messageId(), receiver)) {
            case ReceiverKeyWait::Ready:
                break;
            case ReceiverKeyWait::Waiting:
                // The answered signal resumes the queue, so nothing has to be remembered about
                // this head.
                return;
            case ReceiverKeyWait::Missing:
                // The server has no key for the receiver (or gave one that is not the hash's):
                // the message cannot be sealed and is never reported as sent.
                fail(message, QStringLiteral("The receiver's public key is not available"));
                // fail() has changed the stored status, so head() now gives the next message; with
                // the status unchanged this loop would meet the same one again.
                continue;
            }
        }
        // Attachment id 0 stands for a message without a file and spares the lookup.
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            message->attachmentId() == 0 ? nullptr
                                         : m_db->wattachments()->loadById(message->attachmentId()));
        if (attachment && attachment->uuid().isEmpty()) {
            syncFiles();
            return;
        }
        // The pass ends after one post: post() has either closed the m_posting gate, moved the
        // queue on itself, or left the head waiting for a group key.
        post(message, attachment.data());
        return;
    }
}

// Never posts by itself. For each head it hands back to sync(), gives the message up, or waits for
// an attachment row to change.
void OutgoingQueue::syncFiles()
{
    qCDebug(lcMessageManager) << "syncFileMessages" << m_posting;
    while (!m_posting && !m_keyWait->isWaiting() && !m_retryTimer.isActive()) {
        const QSharedPointer<Proto::Message> message = head();
        if (!message)
            return;
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            message->attachmentId() == 0 ? nullptr
                                         : m_db->wattachments()->loadById(message->attachmentId()));
        // This is the exact opposite of the test by which sync() comes here, so the two do not
        // bounce one unchanged head between them.
        if (!attachment || !attachment->uuid().isEmpty()) {
            // Not a file head, or one whose file is on the server: the post is the text queue's.
            sync();
            return;
        }
        // Tested after the uuid, so a file that has reached the server is still posted even if its
        // loading state reads Error.
        if (attachment->loadingState() == Proto::LoadingStateGadget::Error) {
            // Its file never went out; it must not hold back the messages after it.
            fail(message, QStringLiteral("The file could not be sent"));
            continue;
        }
        // One listener whatever the number of calls: the head is posted once its upload wrote
        // the uuid.
        if (!m_fileHeadWait) {
            // An update of any attachment wakes this, not only the head's. syncFiles() then reads
            // the head again and, if its uuid is still empty, listens once more.
            m_fileHeadWait = connect(m_db->attachments().data(),
                                     &dwel::persistor::Persistor::updated, this, [this] {
                                         // The listener is removed before syncFiles() runs,
                                         // because that call may have to set up a new one for the
                                         // same head or the next.
                                         disconnect(m_fileHeadWait);
                                         m_fileHeadWait = {};
                                         syncFiles();
                                     });
        }
        return;
    }
}

void OutgoingQueue::post(const QSharedPointer<Proto::Message> &message,
                         const Proto::Attachment *attachment)
{
    // Each attempt takes a new request id; a repeated post is recognised by the message id given
    // to PostMessageRequest below, not by this number.
    const qint64 requestId = m_nextRequestId();
    QByteArray preview;
    if (attachment)
        preview = attachment->hasImage() ? attachment->image().preview()
                                         : attachment->video().preview();
    const QByteArray packet
        = MessageRequestJson::packMessage(*message, attachment, preview, requestId);
    if (packet.isEmpty()) {
        fail(message, QStringLiteral("Nothing to send"));
        sync();
        return;
    }
    // The logged document is rebuilt from the message alone, so the preview handed to
    // packMessage() is not passed to the log.
    MessageParser::logJsonSecure(
        MessageRequestJson::rootDocument(MessageRequestJson::messageRequest(*message), requestId)
            .toVariantMap(),
        QStringLiteral("MessagePacket:"), QStringLiteral("syncMessages"));

    CryptoEngine *crypto = m_net->cryptoEngine();
    ApiClient *api = m_net->api();
    QByteArray ownCopy;
    // The own copy is sealed with the sync key when there is one, and otherwise with the key of
    // the local hash.
    if (crypto->getSyncPubKey()) {
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "Encrypt senderContent with sync" << crypto->pkHashSync();
        ownCopy = api->encryptMessage(packet, crypto->getSyncPubKey());
    } else {
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "Encrypt senderContent with local" << crypto->pkHash();
        ownCopy = api->encryptMessage(packet, crypto->getPubkey(crypto->pkHash()));
    }
    QByteArray receiverCopyBytes;
    // On false the message has either been failed and the queue moved on, or it waits for its
    // group's key. Nothing more may be done with it here, least of all another sync().
    if (!receiverCopy(message, packet, &receiverCopyBytes))
        return;
    // Tested only after receiverCopy(), so a message for which both copies fail is marked and
    // reported once.
    if (ownCopy.isEmpty()) {
        fail(message, QStringLiteral("The message cannot be sealed"));
        sync();
        return;
    }
    // The address is the group's uuid for a group message. For the favourites chat it is the own
    // hash, and the receiver copy beside it is empty.
    const QByteArray receiver = message->groupUuid().isEmpty()
        ? message->receiverPkHash().toLatin1()
        : message->groupUuid().toLatin1();
    auto *request
        = new PostMessageRequest(receiverCopyBytes, ownCopy, receiver, message->signaling(),
                                 QString::number(message->messageId()));
    // The request can finish after the queue is gone, hence the guarded pointer. The captured
    // shared pointer keeps the message alive until then.
    QPointer<OutgoingQueue> self(this);
    request->onFinished([self, request, message] {
        if (self)
            self->onPostFinished(request, message);
    });
    // Set before send(), so that a finish reported from within that call clears the flag instead
    // of having it set afterwards with no post in flight.
    m_posting = true;
    m_net->send(request, false);
    // Emitted at the handover, not on acceptance, so a post repeated after a pause emits it again.
    if (attachment)
        emit attachmentSent(attachment->attachmentId());
}

// An empty copy with a true result occurs only for the favourites chat. In the other cases an
// empty copy means sealing failed, and the message is given up at the end.
bool OutgoingQueue::receiverCopy(const QSharedPointer<Proto::Message> &message,
                                 const QByteArray &packet, QByteArray *copy)
{
    ApiClient *api = m_net->api();
    const QString groupUuid = message->groupUuid();
    if (groupUuid.isEmpty()) {
        // The favourites chat has no receiver copy: the own-device copy is the message.
        if (m_keyHashes->isMyPkHash(message->receiverPkHash()))
            return true;
        *copy = api->encryptMessage(packet, message->receiverPkHash().toLatin1());
    } else {
        // A one-shot key from the group manager takes precedence over the stored group key. Both
        // are read below as base64 DER.
        QByteArray key = m_groups ? m_groups->getOneshotKey(groupUuid) : QByteArray();
        if (key.isEmpty()) {
            const auto group = QProtobufPersistObject::cast<Proto::Group>(
                m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
            if (!group) {
                qCCritical(lcMessageManager) << "syncMessages"
                                             << "No group information to encrypt message";
                // A group the user left or was removed from comes back only by an invitation:
                // the message fails instead of holding up the queue behind it.
                fail(message, QStringLiteral("The group is not stored"));
                sync();
                return false;
            }
            if (group->publicKey().isEmpty()) {
                qCWarning(lcMessageManager) << "syncMessages"
                                            << "Group public key is empty for group" << groupUuid;
                if (m_groups) {
                    // The slot must disconnect itself, but its connection exists only once
                    // connect() has returned. The shared handle is captured empty and filled by
                    // the assignment, so the slot finds the real connection when it runs.
                    auto connection = std::make_shared<QMetaObject::Connection>();
                    *connection = connect(
                        m_groups, &GroupManager::groupLoaded, this,
                        [this, message, groupUuid, connection](const QString &uuid, bool ok) {
                            // Answers for other groups leave the listener in place until this
                            // group's own answer comes.
                            if (uuid != groupUuid)
                                return;
                            disconnect(*connection);
                            // A load that brought no key would be asked for again
                            // and again: the message fails once.
                            if (!ok || groupPublicKeyMissing(m_db, groupUuid))
                                fail(message, QStringLiteral("The group has no public key"));
                            // Needed in both cases: with a key stored the same head is tried
                            // again, and after fail() the next message gets its turn.
                            sync();
                        });
                    m_groups->loadGroups(false, groupUuid);
                }
                return false;
            }
            key = group->publicKey().toLatin1();
        }
        // The pointer owns the parsed key and frees it after sealing. A key that cannot be parsed
        // leaves the copy empty, which the check below treats like a failed encryption.
        EvpPkeyPtr publicKey(CryptoEngine::makePublicKeyFromB64Der(key));
        if (publicKey)
            *copy = api->encryptMessage(packet, publicKey.get());
    }
    if (copy->isEmpty()) {
        fail(message, QStringLiteral("The message cannot be sealed for its receiver"));
        sync();
        return false;
    }
    return true;
}

void OutgoingQueue::onPostFinished(dwel::network::Request *request,
                                   QSharedPointer<Proto::Message> message)
{
    // Cleared first, because the sync() calls below would otherwise return at once and the queue
    // would stop.
    m_posting = false;
    const auto *http = qobject_cast<dwel::network::HttpRequest *>(request);
    const QByteArray body = http ? http->responseContent() : QByteArray();
    PostMessageResponse response;
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "syncMessages PostMessageRequest::onFinished:" << request->errorString(false)
            << request->errors().constLast().code;
        qCWarning(lcMessageManager).noquote() << QString::fromUtf8(body);
        // This signal reports a failed attempt, not a lost message: under Retry or LogInAgain the
        // message stays at the head, and a further failure emits it again.
        emit sendMessageError(message->messageId(), request->errorString(true));
    } else {
        response.fromJson(m_net->api()->getJsonResponse(request, true));
    }
    // After a transport error the response is still the default one, so the outcome has to be
    // judged from the request and the body as well.
    const PostOutcome outcome = PostOutcomes::of(request, body, response);
    // Covers only answers that arrived without a request error, so one attempt does not emit
    // sendMessageError twice.
    if (request->errors().isEmpty() && outcome != PostOutcome::Accepted) {
        qCCritical(lcMessageManager)
            << "syncMessages PostMessageRequest::onFinished:" << response.errorCode() << ":"
            << response.errorMessage();
        qCWarning(lcMessageManager).noquote() << QString::fromUtf8(body);
        emit sendMessageError(message->messageId(), response.errorMessage());
    }
    switch (outcome) {
    case PostOutcome::Accepted:
        qCDebug(lcMessageManager) << "operator()"
                                  << "syncMessages" << message->messageId();
        // One accepted post ends the series of growing pauses; the next failure starts again from
        // the first delay.
        m_retryDelayMs = PostOutcomes::kFirstRetryMs;
        // The status must change before sync(), or head() would return this message and it would
        // be posted again.
        mark(message, MessageManager::statusToString(MessageManager::MessageStatusSent));
        sync();
        return;
    case PostOutcome::LogInAgain:
        // The message waits at the head for the new login, whose connection sequence starts the
        // queue again.
        m_net->api()->logIn();
        return;
    case PostOutcome::Refused:
        // Retrying cannot succeed and would hold up every message behind this one.
        if (!request->errors().isEmpty()) // HTTP 403: the relation may have ended
            m_contacts->onAccessError(message->receiverPkHash());
        // mark() is used rather than fail(), because the error has already been emitted above.
        mark(message, QStringLiteral("error"));
        sync();
        return;
    case PostOutcome::Retry:
        scheduleRetry();
        return;
    }
}

// Reads the group from the database anew, so after a load it tells whether a key was really
// stored, whatever the load itself reported.
bool OutgoingQueue::groupPublicKeyMissing(const DatabaseManager *db, const QString &groupUuid)
{
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    return !group || group->publicKey().isEmpty();
}

void OutgoingQueue::scheduleRetry()
{
    // The head keeps its place; later triggers wait for the timer instead of posting at once.
    qCDebug(lcMessageManager) << "scheduleRetry" << m_retryDelayMs;
    m_retryTimer.start(m_retryDelayMs);
    // The pause just started uses the old value; the doubled one is for the next failure. With a
    // first delay of 1000 and a limit of 5000, say, the pauses would be 1000, 2000, 4000, 5000 and
    // 5000 again.
    m_retryDelayMs = std::min(m_retryDelayMs * 2, PostOutcomes::kMaxRetryMs);
}

// Marks before it emits, so a slot that reads the row finds the new status. It does not go on to
// the next message: the caller must loop or call sync().
void OutgoingQueue::fail(const QSharedPointer<Proto::Message> &message, const QString &error)
{
    qCWarning(lcMessageManager) << "syncMessages"
                                << "Giving up message" << message->messageId() << error;
    mark(message, QStringLiteral("error"));
    emit sendMessageError(message->messageId(), error);
}

void OutgoingQueue::mark(const QSharedPointer<Proto::Message> &message, const QString &status)
{
    // Only a head that is still "persisted" moves on: a receipt may have raised it meanwhile.
    const auto stored = QProtobufPersistObject::cast<Proto::Message>(
        m_db->wmessages()->loadById(message->messageId()));
    if (!stored
        || stored->status()
            != MessageManager::statusToString(MessageManager::MessageStatusPersisted))
        return;
    // The row just read is changed, not the message passed in, which may date from before the
    // post. Other fields written meanwhile are thus kept.
    stored->setStatus(status);
    const auto transaction = m_db->beginWritableTransaction();
    // persist() is evaluated as an argument, so it runs after the transaction has begun and before
    // it ends, and its result goes to the call that ends it.
    m_db->endWritableTransaction(
        transaction, m_db->wmessages()->persist({QProtobufPersistObject::create(*stored)}, -1));
}

} // namespace vorlane
