#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "database/DatabaseManager.h"
#include "foundation/network/HttpRequest.h"
#include "groups/GroupManager.h"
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

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

QJsonObject MessageManager::messageToJson(const QSharedPointer<Proto::Message> &message)
{
    QJsonObject body = MessageRequestJson::messageRequest(*message);
    body.remove(QStringLiteral("systemType"));
    return body;
}

QSharedPointer<Proto::Message> MessageManager::queueHead() const
{
    const auto persisted = ConditionUtil::make(
        QStringLiteral("status"), statusToString(MessageStatusPersisted), ConditionUtil::Equal);
    // A received message is "persisted" too until its delivered mark: never sent as our own.
    const auto outgoing
        = ConditionUtil::make(QStringLiteral("incoming"), false, ConditionUtil::Equal);
    const auto rows = m_db->wmessages()->load(
        ConditionUtil::unionAll({&persisted, &outgoing}, ConditionUtil::And),
        {dwel::persistor::OrderedColumn(QStringLiteral("time"))}, 1, -1);
    return rows.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(rows.first());
}

void MessageManager::syncMessages()
{
    qCDebug(lcMessageManager) << "syncMessages" << m_messageSyncInProgress;
    // A pass that gives its head up runs the next one here rather than by recursion.
    while (!m_messageSyncInProgress && !m_messageKeyWait->isWaiting() && !m_retryTimer.isActive()) {
        const QSharedPointer<Proto::Message> message = queueHead();
        if (!message)
            return;
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "Sending message" << message->messageId();
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "receiverPkHash:" << message->receiverPkHash();
        qCDebug(lcMessageManager) << "syncMessages"
                                  << "groupUuid:" << message->groupUuid();
        const QByteArray receiver = message->receiverPkHash().toLatin1();
        if (message->groupUuid().isEmpty() && !receiver.isEmpty()) {
            switch (m_messageKeyWait->check(message->messageId(), receiver)) {
            case ReceiverKeyWait::Ready:
                break;
            case ReceiverKeyWait::Waiting:
                return;
            case ReceiverKeyWait::Missing:
                // The server has no key for the receiver (or gave one that is not the hash's):
                // the message cannot be sealed and is never reported as sent.
                failHead(message, QStringLiteral("The receiver's public key is not available"));
                continue;
            }
        }
        const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
            message->attachmentId() == 0 ? nullptr
                                         : m_db->wattachments()->loadById(message->attachmentId()));
        if (attachment && attachment->uuid().isEmpty()) {
            syncFileMessages();
            return;
        }
        postMessage(message, attachment.data());
        return;
    }
}

void MessageManager::postMessage(const QSharedPointer<Proto::Message> &message,
                                 const Proto::Attachment *attachment)
{
    const qint64 requestId = m_requestCounter++;
    QByteArray preview;
    if (attachment)
        preview = attachment->hasImage() ? attachment->image().preview()
                                         : attachment->video().preview();
    const QByteArray packet
        = MessageRequestJson::packMessage(*message, attachment, preview, requestId);
    if (packet.isEmpty()) {
        failHead(message, QStringLiteral("Nothing to send"));
        syncMessages();
        return;
    }
    MessageParser::logJsonSecure(
        MessageRequestJson::rootDocument(MessageRequestJson::messageRequest(*message), requestId)
            .toVariantMap(),
        QStringLiteral("MessagePacket:"), QStringLiteral("syncMessages"));

    CryptoEngine *crypto = m_net->cryptoEngine();
    ApiClient *api = m_net->api();
    QByteArray ownCopy;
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
    if (!receiverCopy(message, packet, &receiverCopyBytes))
        return;
    if (ownCopy.isEmpty()) {
        failHead(message, QStringLiteral("The message cannot be sealed"));
        syncMessages();
        return;
    }
    const QByteArray receiver = message->groupUuid().isEmpty()
        ? message->receiverPkHash().toLatin1()
        : message->groupUuid().toLatin1();
    auto *request
        = new PostMessageRequest(receiverCopyBytes, ownCopy, receiver, message->signaling(),
                                 QString::number(message->messageId()));
    QPointer<MessageManager> self(this);
    request->onFinished([self, request, message] {
        if (self)
            self->onPostFinished(request, message);
    });
    m_messageSyncInProgress = true;
    m_net->send(request, false);
    if (attachment)
        emit attachmentSent(attachment->attachmentId());
}

bool MessageManager::receiverCopy(const QSharedPointer<Proto::Message> &message,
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
        QByteArray key = m_groups ? m_groups->getOneshotKey(groupUuid) : QByteArray();
        if (key.isEmpty()) {
            const auto group = QProtobufPersistObject::cast<Proto::Group>(
                m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
            if (!group) {
                qCCritical(lcMessageManager) << "syncMessages"
                                             << "No group information to encrypt message";
                // A group the user left or was removed from comes back only by an invitation:
                // the message fails instead of holding up the queue behind it.
                failHead(message, QStringLiteral("The group is not stored"));
                syncMessages();
                return false;
            }
            if (group->publicKey().isEmpty()) {
                qCWarning(lcMessageManager) << "syncMessages"
                                            << "Group public key is empty for group" << groupUuid;
                if (m_groups) {
                    auto connection = std::make_shared<QMetaObject::Connection>();
                    *connection = connect(
                        m_groups, &GroupManager::groupLoaded, this,
                        [this, message, groupUuid, connection](const QString &uuid, bool ok) {
                            if (uuid != groupUuid)
                                return;
                            disconnect(*connection);
                            // A load that brought no key would be asked for again
                            // and again: the message fails once.
                            if (!ok || groupPublicKeyMissing(groupUuid))
                                failHead(message, QStringLiteral("The group has no public key"));
                            syncMessages();
                        });
                    m_groups->loadGroups(false, groupUuid);
                }
                return false;
            }
            key = group->publicKey().toLatin1();
        }
        EvpPkeyPtr publicKey(CryptoEngine::makePublicKeyFromB64Der(key));
        if (publicKey)
            *copy = api->encryptMessage(packet, publicKey.get());
    }
    if (copy->isEmpty()) {
        failHead(message, QStringLiteral("The message cannot be sealed for its receiver"));
        syncMessages();
        return false;
    }
    return true;
}

void MessageManager::onPostFinished(dwel::network::Request *request,
                                    QSharedPointer<Proto::Message> message)
{
    m_messageSyncInProgress = false;
    const auto *http = qobject_cast<dwel::network::HttpRequest *>(request);
    const QByteArray body = http ? http->responseContent() : QByteArray();
    PostMessageResponse response;
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "syncMessages PostMessageRequest::onFinished:" << request->errorString(false)
            << request->errors().constLast().code;
        qCWarning(lcMessageManager).noquote() << QString::fromUtf8(body);
        emit sendMessageError(message->messageId(), request->errorString(true));
    } else {
        response.fromJson(m_net->api()->getJsonResponse(request, true));
    }
    const PostOutcome outcome = PostOutcomes::of(request, body, response);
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
        m_retryDelayMs = kFirstRetryMs;
        markMessage(message, statusToString(MessageStatusSent));
        syncMessages();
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
        markMessage(message, QStringLiteral("error"));
        syncMessages();
        return;
    case PostOutcome::Retry:
        scheduleRetry();
        return;
    }
}

bool MessageManager::groupPublicKeyMissing(const QString &groupUuid) const
{
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    return !group || group->publicKey().isEmpty();
}

void MessageManager::scheduleRetry()
{
    // The head keeps its place; later triggers wait for the timer instead of posting at once.
    qCDebug(lcMessageManager) << "scheduleRetry" << m_retryDelayMs;
    m_retryTimer.start(m_retryDelayMs);
    m_retryDelayMs = std::min(m_retryDelayMs * 2, kMaxRetryMs);
}

void MessageManager::failHead(const QSharedPointer<Proto::Message> &message, const QString &error)
{
    qCWarning(lcMessageManager) << "syncMessages"
                                << "Giving up message" << message->messageId() << error;
    markMessage(message, QStringLiteral("error"));
    emit sendMessageError(message->messageId(), error);
}

void MessageManager::markMessage(const QSharedPointer<Proto::Message> &message,
                                 const QString &status)
{
    // Only a head that is still "persisted" moves on: a receipt may have raised it meanwhile.
    const auto stored = QProtobufPersistObject::cast<Proto::Message>(
        m_db->wmessages()->loadById(message->messageId()));
    if (!stored || stored->status() != statusToString(MessageStatusPersisted))
        return;
    stored->setStatus(status);
    const auto transaction = m_db->beginWritableTransaction();
    m_db->endWritableTransaction(
        transaction, m_db->wmessages()->persist({QProtobufPersistObject::create(*stored)}, -1));
}

} // namespace vorlane
