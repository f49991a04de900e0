#include "messenger/messages/MessageManager.h"

#include "api/NetworkManager.h"
#include "app/notifications/INotificationManager.h"
#include "contacts/ChatManager.h"
#include "contacts/ChatRows.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include <QDateTime>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

MessageManager::MessageStatus MessageManager::stringToStatus(const QString &stringStatus)
{
    if (stringStatus.compare(QLatin1String("sent"), Qt::CaseInsensitive) == 0)
        return MessageStatusSent;
    if (stringStatus.compare(QLatin1String("delivered"), Qt::CaseInsensitive) == 0)
        return MessageStatusDelivered;
    if (stringStatus.compare(QLatin1String("read"), Qt::CaseInsensitive) == 0)
        return MessageStatusRead;
    return MessageStatusPersisted;
}

QString MessageManager::statusToString(MessageStatus status)
{
    switch (status) {
    case MessageStatusSent:
        return QStringLiteral("sent");
    case MessageStatusDelivered:
        return QStringLiteral("delivered");
    case MessageStatusRead:
        return QStringLiteral("read");
    case MessageStatusPersisted:
        break;
    }
    return QStringLiteral("persisted");
}

QSharedPointer<Proto::Message> MessageManager::findMessage(qint64 id, const PeerData &chat) const
{
    if (const auto message
        = QProtobufPersistObject::cast<Proto::Message>(m_db->wmessages()->loadById(id)))
        return message;
    if (chat.peerId.isEmpty() || chat.type == PeerData::PeerTypeUnkown)
        return {};
    // Remote ids are the senders' clocks: only the chat's own incoming message is meant.
    using dwel::persistor::ConditionUtil;
    const auto rows = ChatRows::messagesOfChat(chat, m_keyHashes->ownHashes());
    const auto remote
        = ConditionUtil::make(QStringLiteral("remoteMessageId"), id, ConditionUtil::Equal);
    const auto incoming
        = ConditionUtil::make(QStringLiteral("incoming"), true, ConditionUtil::Equal);
    const auto found = m_db->wmessages()->load(
        ConditionUtil::unionAll({&rows, &remote, &incoming}, ConditionUtil::And), {}, 1);
    return found.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(found.first());
}

void MessageManager::updateMessageStatus(const QString &id, MessageStatus newStatus,
                                         const PeerData &chat)
{
    const qint64 n = id.toLongLong();
    const auto message = findMessage(n, chat);
    if (!message) {
        qCDebug(lcMessageManager) << "updateMessageStatus" << id;
        qCWarning(lcMessageManager) << "updateMessageStatus"
                                    << "Can't find message for id" << n;
        return;
    }
    raiseMessageStatus(*message, id, newStatus);
}

void MessageManager::raiseMessageStatus(Proto::Message message, const QString &id,
                                        MessageStatus newStatus)
{
    qCDebug(lcMessageManager) << "updateMessageStatus" << id;
    const MessageStatus old = stringToStatus(message.status());
    if (old >= newStatus) {
        qCDebug(lcMessageManager) << "updateMessageStatus"
                                  << "Skip - new status:" << newStatus << " <= "
                                  << "old status:" << old;
        return;
    }
    message.setStatus(statusToString(newStatus));
    const auto transaction = m_db->beginWritableTransaction();
    // Only the status changes: the row's other columns and their index entries stay as they are.
    const bool stored = m_db->wmessages()->updateFields({QProtobufPersistObject::create(message)},
                                                        {QStringLiteral("status")}, -1)
        && storeReceipt(message, newStatus);
    m_db->endWritableTransaction(transaction, stored);

    if (newStatus == MessageStatusRead) {
        Peer peer(PeerData {
            message.groupUuid().isEmpty() ? PeerData::PeerTypeUser : PeerData::PeerTypeGroup,
            message.groupUuid().isEmpty() ? message.senderPkHash() : message.groupUuid()});
        if (m_notifications)
            m_notifications->removeById(id);
        m_chats->updateUnreadCount(&peer, true);
    }
    syncSignalMessages();
}

bool MessageManager::storeReceipt(const Proto::Message &message, MessageStatus status)
{
    Proto::SignalMessage receipt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    receipt.setMessageId(m_ids.next(LocalIds::SignalMessages, now));
    receipt.setTime(now);
    receipt.setRemoteMessageId(message.remoteMessageId());
    receipt.setSenderPkHash(QString::fromLatin1(m_net->cryptoEngine()->pkHash()));
    receipt.setReceiverPkHash(message.groupUuid().isEmpty() ? message.senderPkHash() : QString());
    receipt.setGroupUuid(message.groupUuid());
    receipt.setStatus(QStringLiteral("sending"));
    receipt.setIncoming(false);
    const QString remoteId = QString::number(message.remoteMessageId());
    if (status == MessageStatusDelivered)
        receipt.setDeliverMessageId(remoteId);
    else
        receipt.setReadMessageId(remoteId);
    const auto transaction = m_db->beginWritableTransaction();
    const bool stored
        = m_db->wsignalMessages()->persist({QProtobufPersistObject::create(receipt)}, -1);
    m_db->endWritableTransaction(transaction, stored);
    return stored;
}

} // namespace vorlane
