#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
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

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

const QString signalSending = QStringLiteral("sending");

} // namespace

QSharedPointer<Proto::SignalMessage> MessageManager::signalQueueHead() const
{
    const auto sending
        = ConditionUtil::make(QStringLiteral("status"), signalSending, ConditionUtil::Equal);
    const auto rows = m_db->wsignalMessages()->load(
        sending, {dwel::persistor::OrderedColumn(QStringLiteral("time"))}, 1, -1);
    return rows.isEmpty() ? nullptr
                          : QProtobufPersistObject::cast<Proto::SignalMessage>(rows.first());
}

void MessageManager::syncSignalMessages()
{
    qCDebug(lcMessageManager) << "syncSignalMessages" << m_signalSyncInProgress;
    // A row given up runs the next pass here rather than by recursion.
    while (!m_signalSyncInProgress && !m_signalWaitingForKey && !m_signalRetryTimer.isActive()) {
        const auto row = signalQueueHead();
        if (!row)
            return;
        if (!SignalRequestJson::isOwnDeviceType(row->systemType()) && !receiverKeyReady(row))
            return;
        if (postSignalMessage(row))
            return;
    }
}

bool MessageManager::receiverKeyReady(const QSharedPointer<Proto::SignalMessage> &row)
{
    const QByteArray receiver = row->receiverPkHash().toLatin1();
    if (!row->groupUuid().isEmpty() || receiver.isEmpty()
        || m_keyHashes->isMyPkHash(row->receiverPkHash())
        || m_net->cryptoEngine()->isHavePubkey(receiver))
        return true;
    if (m_contacts->getPubkeys({receiver})) {
        m_signalWaitingForKey = true;
        auto saved = std::make_shared<QMetaObject::Connection>();
        auto failed = std::make_shared<QMetaObject::Connection>();
        const auto done = [this, saved, failed](bool ok) {
            disconnect(*saved);
            disconnect(*failed);
            m_signalWaitingForKey = false;
            if (ok)
                syncSignalMessages();
            else
                scheduleSignalRetry();
        };
        *saved = connect(m_contacts, &ContactManager::pubKeysSaved, this, [done] { done(true); });
        *failed = connect(m_contacts, &ContactManager::pubkeyRequestError, this,
                          [done] { done(false); });
        return false;
    }
    // No key exists for the receiver (or the one given is not the hash's): the row cannot be
    // sealed, and it must not count as sent.
    markSignalMessage(row, QStringLiteral("error"),
                      QStringLiteral("The receiver's public key is not available"));
    // The caller's loop takes the next row.
    return true;
}

bool MessageManager::postSignalMessage(const QSharedPointer<Proto::SignalMessage> &row)
{
    if (row->status() != signalSending) // given up by receiverKeyReady
        return false;
    const bool ownDevice = SignalRequestJson::isOwnDeviceType(row->systemType());
    const qint64 requestId = ownDevice ? 0 : m_requestCounter;
    const QJsonObject document
        = SignalRequestJson::document(*row, requestId, QDateTime::currentMSecsSinceEpoch());
    if (!ownDevice)
        ++m_requestCounter;
    MessageParser::logJsonSecure(document.toVariantMap(), QStringLiteral("MessagePacket:"),
                                 QStringLiteral("syncSignalMessages"));
    const QByteArray packet = MessagePacket(QJsonDocument(document), {}).pack();

    CryptoEngine *crypto = m_net->cryptoEngine();
    QByteArray receiverId;
    QByteArray receiverCopy;
    if (ownDevice) {
        receiverId = Utils::normalizePkHash(crypto->pkHash()).toLatin1();
    } else {
        receiverId = row->groupUuid().isEmpty() ? row->receiverPkHash().toLocal8Bit()
                                                : row->groupUuid().toLocal8Bit();
        switch (signalReceiverCopy(*row, packet, &receiverCopy)) {
        case SealWait:
            return true;
        case SealFailed:
            markSignalMessage(row, QStringLiteral("error"),
                              QStringLiteral("The service message cannot be sealed for its "
                                             "receiver"));
            return false;
        case SealDone:
            break;
        }
    }
    QByteArray ownCopy;
    if (crypto->getSyncPubKey()) {
        qCDebug(lcMessageManager) << "syncSignalMessages"
                                  << "Encrypt senderContent with sync" << crypto->pkHashSync();
        ownCopy = m_net->api()->encryptMessage(packet, crypto->getSyncPubKey());
    } else {
        qCDebug(lcMessageManager) << "syncSignalMessages"
                                  << "Encrypt senderContent with local" << crypto->pkHash();
        ownCopy = m_net->api()->encryptMessage(packet, crypto->getPubkey(crypto->pkHash()));
    }
    if (packet.isEmpty() || ownCopy.isEmpty()) {
        markSignalMessage(row, QStringLiteral("error"),
                          QStringLiteral("The service message cannot be sealed"));
        return false;
    }
    auto *request = new PostMessageRequest(receiverCopy, ownCopy, receiverId, true,
                                           QString::number(row->messageId()));
    QPointer<MessageManager> self(this);
    request->onFinished([self, request, row] {
        if (self)
            self->onSignalPostFinished(request, row);
    });
    m_signalSyncInProgress = true;
    m_net->send(request, false);
    return true;
}

MessageManager::SealResult MessageManager::signalReceiverCopy(const Proto::SignalMessage &row,
                                                              const QByteArray &packet,
                                                              QByteArray *copy)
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
    QByteArray key = m_groups ? m_groups->getOneshotKey(groupUuid) : QByteArray();
    if (key.isEmpty()) {
        const auto group = QProtobufPersistObject::cast<Proto::Group>(
            m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
        if (!group) {
            qCCritical(lcMessageManager) << "syncSignalMessages"
                                         << "No group information to encrypt message";
            return SealWait;
        }
        if (group->publicKey().isEmpty()) {
            qCWarning(lcMessageManager) << "syncSignalMessages"
                                        << "Group public key is empty for group" << groupUuid;
            if (m_groups) {
                auto connection = std::make_shared<QMetaObject::Connection>();
                *connection = connect(m_groups, &GroupManager::groupLoaded, this,
                                      [this, groupUuid, connection](const QString &uuid, bool ok) {
                                          if (uuid != groupUuid)
                                              return;
                                          disconnect(*connection);
                                          if (ok)
                                              syncSignalMessages();
                                      });
                m_groups->loadGroups(false, groupUuid);
            }
            return SealWait;
        }
        key = group->publicKey().toLocal8Bit();
    }
    EvpPkeyPtr publicKey(CryptoEngine::makePublicKeyFromB64Der(key));
    if (publicKey)
        *copy = api->encryptMessage(packet, publicKey.get());
    return copy->isEmpty() ? SealFailed : SealDone;
}

void MessageManager::onSignalPostFinished(dwel::network::Request *request,
                                          QSharedPointer<Proto::SignalMessage> row)
{
    m_signalSyncInProgress = false;
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "syncSignalMessages PostSignalingMessageRequest::onFinished:"
            << request->errorString(false);
        emit sendMessageError(row->messageId(), request->errorString(true));
        scheduleSignalRetry();
        return;
    }
    PostMessageResponse response;
    response.fromJson(m_net->api()->getJsonResponse(request, true));
    if (response.errorCode() == 0 && !response.isError()) {
        qCDebug(lcMessageManager) << "operator()"
                                  << "syncSignalMessages" << row->messageId();
        m_signalRetryDelayMs = kFirstRetryMs;
        markSignalMessage(row, QStringLiteral("sent"), {});
        syncSignalMessages();
        return;
    }
    qCCritical(lcMessageManager) << "syncSignalMessages PostSignalingMessageRequest::onFinished:"
                                 << response.errorCode() << ":" << response.errorMessage();
    emit sendMessageError(row->messageId(), response.errorMessage());
    scheduleSignalRetry();
}

void MessageManager::scheduleSignalRetry()
{
    qCDebug(lcMessageManager) << "scheduleSignalRetry" << m_signalRetryDelayMs;
    m_signalRetryTimer.start(m_signalRetryDelayMs);
    m_signalRetryDelayMs = std::min(m_signalRetryDelayMs * 2, kMaxRetryMs);
}

void MessageManager::markSignalMessage(const QSharedPointer<Proto::SignalMessage> &row,
                                       const QString &status, const QString &error)
{
    if (!error.isEmpty()) {
        qCWarning(lcMessageManager) << "syncSignalMessages"
                                    << "Giving up service message" << row->messageId() << error;
        emit sendMessageError(row->messageId(), error);
    }
    row->setStatus(status);
    const auto transaction = m_db->beginWritableTransaction();
    m_db->endWritableTransaction(
        transaction, m_db->wsignalMessages()->persist({QProtobufPersistObject::create(*row)}, -1));
}

} // namespace vorlane
