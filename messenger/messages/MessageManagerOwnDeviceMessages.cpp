// The own-device service messages: changes of this device that the account's other devices
// repeat, and the chat entries no one types (quick call answers, accepted friend requests, calls).
#include "messenger/messages/MessageManager.h"

#include "api/NetworkManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/parsing/HistoryEntries.h"
#include "messenger/parsing/MessageParser.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

enum OwnDeviceType : int {
    ContactAdded = 10001,
    ContactUpdated = 10002,
    ContactRemoved = 10003,
    QuickCallAnswer = 10004,
    MessagesRemovedSelf = 10005,
    ChatDeletedSelf = 10006,
    ContactAvatar = 10007,
    FriendRequestAccepted = 10008,
    ChatClearedSelf = 10009,
    FavoritesUpdate = 10010,
    FriendRequestTemplate = 10011,
    CallEnded = 10012,
};

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

void MessageManager::setOwnDeviceChanges(OwnDeviceChanges *changes)
{
    m_parser->setOwnDeviceChanges(changes);
}

QString MessageManager::ownPkHashText() const
{
    return QString::fromLatin1(m_net->cryptoEngine()->pkHash());
}

Proto::SignalMessage MessageManager::ownDeviceRow(int systemType, const QString &editText,
                                                  qint64 now)
{
    Proto::SignalMessage row;
    // A row's id is its key: two rows of one millisecond must not share it.
    const qint64 id = m_ids.next(LocalIds::SignalMessages, now);
    row.setMessageId(id);
    row.setRemoteMessageId(id);
    row.setSenderPkHash(ownPkHashText());
    row.setReceiverPkHash(ownPkHashText());
    row.setTime(now);
    row.setStatus(QStringLiteral("sending"));
    row.setIncoming(false);
    row.setSystemType(systemType);
    row.setEditText(editText);
    return row;
}

void MessageManager::queueOwnDeviceRow(const Proto::SignalMessage &row)
{
    if (m_db->wsignalMessages()->persist({QProtobufPersistObject::create(row)}, -1))
        syncSignalMessages();
}

void MessageManager::sendContact(const QJsonObject &contact, bool updated)
{
    const qint64 now = getCurrentMSecs();
    qCDebug(lcMessageManager) << "sendContact" << now;
    MessageParser::logJsonSecure(contact.toVariantMap(), QString(), QStringLiteral("sendContact"));
    queueOwnDeviceRow(
        ownDeviceRow(updated ? ContactUpdated : ContactAdded, compactJson(contact), now));
}

void MessageManager::sendContactAvatar(const QJsonObject &contact)
{
    const qint64 now = getCurrentMSecs();
    qCDebug(lcMessageManager) << "sendContactAvatar" << now;
    MessageParser::logJsonSecure(contact.toVariantMap(), QString(),
                                 QStringLiteral("sendContactAvatar"));
    queueOwnDeviceRow(ownDeviceRow(ContactAvatar, compactJson(contact), now));
}

void MessageManager::sendContactRemoved(const QString &pkHash, qlonglong messageTime)
{
    qCDebug(lcMessageManager) << "sendContactRemoved" << pkHash << messageTime;
    const qint64 now = getCurrentMSecs();
    Proto::SignalMessage row = ownDeviceRow(ContactRemoved, pkHash, now);
    if (messageTime > 0)
        row.setTime(messageTime);
    queueOwnDeviceRow(row);
}

void MessageManager::sendMessagesRemovedSelf(const QVariantList &messageIds)
{
    qCDebug(lcMessageManager) << "sendMessagesRemovedSelf" << messageIds;
    QJsonArray remoteIds;
    for (const QVariant &value : messageIds) {
        const qint64 id = value.toString().toLongLong();
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(m_db->wmessages()->loadById(id));
        if (!message) {
            qCWarning(lcMessageManager) << "sendMessagesRemovedSelf"
                                        << "Couldn't find message with id" << id << "for removal";
            continue;
        }
        remoteIds.append(QString::number(message->remoteMessageId()));
    }
    const qint64 now = getCurrentMSecs();
    queueOwnDeviceRow(ownDeviceRow(
        MessagesRemovedSelf,
        QString::fromUtf8(QJsonDocument(remoteIds).toJson(QJsonDocument::Indented)), now));
}

void MessageManager::sendDeleteClearSelf(const QString &pkHash, const QString &groupUuid,
                                         bool removeChat)
{
    qCDebug(lcMessageManager) << "sendDeleteClearSelf" << pkHash << groupUuid;
    const qint64 now = getCurrentMSecs();
    Proto::SignalMessage row
        = ownDeviceRow(removeChat ? ChatDeletedSelf : ChatClearedSelf, QString(), now);
    row.setReceiverPkHash(pkHash);
    row.setGroupUuid(groupUuid);
    queueOwnDeviceRow(row);
}

void MessageManager::sendFavoritesUpdate(const QJsonObject &jsonData)
{
    qCDebug(lcMessageManager) << "sendFavoritesUpdate";
    const qint64 now = getCurrentMSecs();
    qCDebug(lcMessageManager) << "sendFavoritesUpdate" << now;
    MessageParser::logJsonSecure(jsonData.toVariantMap(), QString(),
                                 QStringLiteral("sendFavoritesUpdate"));
    queueOwnDeviceRow(ownDeviceRow(FavoritesUpdate, compactJson(jsonData), now));
}

void MessageManager::sendFriendRequestTemplateUpdate(const QString &message)
{
    queueOwnDeviceRow(ownDeviceRow(FriendRequestTemplate, message, getCurrentMSecs()));
}

void MessageManager::sendQuickCallAnswer(const QString &message, const QString &pkHash)
{
    qCDebug(lcMessageManager) << "sendQuickCallAnswer" << pkHash;
    const qint64 now = getCurrentMSecs();
    auto answer = QSharedPointer<Proto::Message>::create();
    const qint64 id = m_ids.next(LocalIds::Messages, now);
    answer->setMessageId(id);
    answer->setRemoteMessageId(id);
    answer->setSenderPkHash(pkHash);
    answer->setTime(now);
    answer->setText(message);
    answer->setIncoming(true);
    persistQuickCallAnswer(answer);

    Proto::SignalMessage row = ownDeviceRow(QuickCallAnswer, message, now);
    row.setRemoteMessageId(id);
    row.setSenderPkHash(pkHash);
    row.setIncoming(true);
    queueOwnDeviceRow(row);
}

void MessageManager::persistQuickCallAnswer(const QSharedPointer<Proto::Message> &message)
{
    HistoryEntries::asQuickCallAnswer(message.get());
    m_db->wmessages()->persist({QProtobufPersistObject::create(*message)}, -1);
}

void MessageManager::sendFriendRequestAcceptedMessage(const QString &pkHash, qint64 time)
{
    qCDebug(lcMessageManager) << "sendFriendRequestAcceptedMessage" << pkHash << time;
    auto notice = QSharedPointer<Proto::Message>::create();
    notice->setRemoteMessageId(time);
    notice->setSenderPkHash(pkHash);
    notice->setTime(time);
    notice->setIncoming(true);
    HistoryEntries::asFriendRequestAccepted(notice.get());
    // Accepted twice at one time: one entry. An unrelated message holding the id stays.
    notice->setMessageId(m_parser->historyRowId(*notice, time));
    if (notice->messageId() == 0)
        return;
    persistFriendRequestAcceptedMessage(notice);

    Proto::SignalMessage row = ownDeviceRow(FriendRequestAccepted, QString(), time);
    row.setRemoteMessageId(time);
    row.setSenderPkHash(pkHash);
    row.setIncoming(true);
    queueOwnDeviceRow(row);
}

void MessageManager::persistFriendRequestAcceptedMessage(
    const QSharedPointer<Proto::Message> &message)
{
    HistoryEntries::asFriendRequestAccepted(message.get());
    m_db->wmessages()->persist({QProtobufPersistObject::create(*message)}, -1);
}

void MessageManager::sendCallMessage(const QSharedPointer<Proto::Call> &call)
{
    qCDebug(lcMessageManager) << "sendCallMessage" << call->sessionId();
    const QString own = ownPkHashText();
    const bool conference = !call->groupUuid().isEmpty();
    auto entry = QSharedPointer<Proto::Message>::create();
    entry->setMessageId(call->callId());
    entry->setRemoteMessageId(call->callId());
    entry->setSenderPkHash(call->incoming() ? call->contactPkHash() : own);
    entry->setReceiverPkHash(call->incoming() ? own : call->contactPkHash());
    entry->setGroupUuid(call->groupUuid());
    entry->setTime(call->endTime());
    entry->setIncoming(call->incoming());
    const bool missed = call->incoming() && !conference && call->voiceStartedAt() == 0;
    entry->setStatus(missed ? QStringLiteral("delivered") : QStringLiteral("read"));
    persistCallMessage(entry);

    Proto::CallSignalMessage callMessage;
    callMessage.setCallId(call->sessionId());
    callMessage.setPeer(conference ? call->groupUuid() : call->contactPkHash());
    callMessage.setStartTime(call->startedAt());
    callMessage.setEndTime(call->voiceStartedAt() != 0 ? call->endTime() : call->startedAt());
    callMessage.setIncoming(call->incoming());
    callMessage.setConference(conference);

    Proto::SignalMessage row = ownDeviceRow(CallEnded, QString(), call->callId());
    // The same call ending again updates its row rather than adding one.
    for (const auto &stored : m_db->wsignalMessages()->load(ConditionUtil::make(
             QStringLiteral("remoteMessageId"), call->callId(), ConditionUtil::Equal))) {
        const auto earlier = QProtobufPersistObject::cast<Proto::SignalMessage>(stored);
        if (earlier && earlier->systemType() == CallEnded)
            row.setMessageId(earlier->messageId());
    }
    row.setRemoteMessageId(call->callId());
    row.setSenderPkHash(entry->senderPkHash());
    row.setReceiverPkHash(entry->receiverPkHash());
    row.setIncoming(call->incoming());
    row.setCallMessage(callMessage);
    queueOwnDeviceRow(row);
}

void MessageManager::persistCallMessage(const QSharedPointer<Proto::Message> &message)
{
    HistoryEntries::asCallMessage(message.get());
    m_db->wmessages()->persist({QProtobufPersistObject::create(*message)}, -1);
}

bool MessageManager::removeCallMessage(const QString &id)
{
    return m_db->wmessages()->removeById(id);
}

} // namespace vorlane
