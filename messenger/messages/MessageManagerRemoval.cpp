#include "messenger/messages/MessageManager.h"

#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "contacts/ChatRows.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/AttachmentFileRemoval.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/MessageParser.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/attachment.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

#include <QDateTime>

#include <algorithm>

namespace vorlane {

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;
namespace {

constexpr int kRemovalSystemType = 7;
constexpr int kClearSystemType = 8;
constexpr int kRemoveChatSystemType = 120;

Condition columnIs(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::Equal);
}

} // namespace

void MessageManager::removeMessages(const QVariantList &messageIds, bool removeForRemote)
{
    qCDebug(lcMessageManager) << "removeMessages" << messageIds.size();
    const QString ownHash = QString::fromLatin1(m_keyHashes->selfPkHash(false));
    for (const QVariant &value : messageIds) {
        const qint64 id = value.toString().toLongLong();
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(m_db->wmessages()->loadById(id));
        if (!message) {
            qCWarning(lcMessageManager) << "removeMessages"
                                        << "Couldn't find message with id" << id << "for removal";
            continue;
        }
        const qint64 attachmentId = message->attachmentId();
        const bool ownAttachment = attachmentId != 0
            && m_db->messages()->load(columnIs("attachmentId", attachmentId), {}, 2).size() < 2;

        const auto transaction = m_db->beginWritableTransaction();
        const auto done = [&](bool ok) {
            m_db->endWritableTransaction(transaction, ok);
        };
        if (removeForRemote) {
            Proto::SignalMessage removal;
            const qint64 now
                = m_ids.next(LocalIds::SignalMessages, QDateTime::currentMSecsSinceEpoch());
            removal.setMessageId(now);
            removal.setTime(now);
            removal.setSenderPkHash(ownHash);
            if (message->groupUuid().isEmpty())
                removal.setReceiverPkHash(message->incoming() ? message->senderPkHash()
                                                              : message->receiverPkHash());
            removal.setGroupUuid(message->groupUuid());
            removal.setRemoteMessageId(message->remoteMessageId());
            removal.setRemoveMessageId(message->remoteMessageId());
            removal.setRemoveMessageAuthor(m_keyHashes->authorOf(message->senderPkHash()));
            removal.setStatus(QStringLiteral("sending"));
            removal.setIncoming(false);
            removal.setSystemType(kRemovalSystemType);
            if (!m_db->wsignalMessages()->persist({QProtobufPersistObject::create(removal)})) {
                done(false);
                continue;
            }
        }
        // The server may hand the message over again: its marker keeps it from coming back.
        if (!m_db->wmessages()->removeById(id) || !m_parser->markRemoved({message})) {
            done(false);
            continue;
        }
        const QString type = message->messageType();
        if ((type == QLatin1String("call") || type == QLatin1String("conference"))
            && !m_db->wcalls()->removeById(QString::number(id))) {
            done(false);
            continue;
        }
        if (ownAttachment && !removeAttachment(attachmentId)) {
            done(false);
            continue;
        }
        done(true);
        if (m_notifications)
            m_notifications->removeById(QString::number(id));
        if (removeForRemote)
            syncSignalMessages();
    }
}

bool MessageManager::removeAttachment(qint64 attachmentId)
{
    qCDebug(lcMessageManager) << "removeAttachment" << attachmentId;
    if (attachmentId == 0)
        return true;
    const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(
        m_db->wattachments()->loadById(attachmentId));
    if (!attachment)
        return true;
    if (!m_db->wattachments()->removeById(attachmentId))
        return false;
    AttachmentFileRemoval::removeStoredFiles(m_account->path(QString()), *attachment);
    return true;
}

bool MessageManager::clearChat(const QString &pkHash, const QString &groupUuid,
                               bool removeForRemote, bool removeChat)
{
    qCDebug(lcMessageManager) << "clearChat" << pkHash << groupUuid
                              << (removeForRemote ? "true" : "false")
                              << (removeChat ? "true" : "false");
    const Condition rows = groupUuid.isEmpty()
        ? ChatRows::conversationWith(pkHash, m_keyHashes->ownHashes())
        : ChatRows::messagesOfChat({PeerData::PeerTypeGroup, groupUuid}, {});
    if (!rows.isValid()) {
        qCWarning(lcMessageManager) << "clearChat"
                                    << "No chat to clear" << pkHash << groupUuid;
        return false; // the condition would name every one-to-one message
    }
    // The marker covers every stored message of the chat, also one whose time ran a little ahead
    // of the clock: the server hands them over again at every start. As the peer's clearing, it
    // reaches no further than kClearSkewMs past now, or one message dated far ahead would hide
    // every later one.
    const auto newest = m_db->wmessages()->load(
        rows,
        {dwel::persistor::OrderedColumn(QStringLiteral("time"),
                                        dwel::persistor::OrderedColumn::Desc)},
        1);
    const auto newestMessage
        = newest.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(newest.first());
    const qint64 current = getCurrentMSecs();
    const qint64 clearedUpTo = std::clamp(newestMessage ? newestMessage->time() : current, current,
                                          current + MessageParser::kClearSkewMs);
    // Unsent service messages of the chat (receipts, edits, removals) still go out, and the
    // removal markers keep removed messages away; the rest of its rows are done with.
    const Condition done = ConditionUtil::makeIn(
        QStringLiteral("status"),
        QList<QString> {QStringLiteral("sending"), QStringLiteral("delete")}, ConditionUtil::NotIn);
    const auto transaction = m_db->beginWritableTransaction();
    m_db->wsignalMessages()->remove(ConditionUtil::unionAll({&rows, &done}, ConditionUtil::And));
    if (!m_db->wmessages()->remove(rows)
        || !m_parser->markCleared(pkHash, groupUuid, clearedUpTo)) {
        m_db->endWritableTransaction(transaction, false);
        return false;
    }
    if (removeChat) {
        const QString key = groupUuid.isEmpty() ? pkHash : groupUuid;
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
            m_db->wchats()->loadByUnique(QStringLiteral("contactPkHash"), key));
        if (chat) {
            chat->setLmTime(0);
            m_db->wchats()->store({QProtobufPersistObject::create(*chat)});
        }
    }
    if (removeForRemote) {
        Proto::SignalMessage clear;
        const qint64 now = m_ids.next(LocalIds::SignalMessages, getCurrentMSecs());
        clear.setMessageId(now);
        clear.setTime(now);
        clear.setSenderPkHash(QString::fromLatin1(m_keyHashes->selfPkHash(false)));
        clear.setReceiverPkHash(pkHash);
        clear.setGroupUuid(groupUuid);
        clear.setStatus(QStringLiteral("sending"));
        clear.setIncoming(false);
        clear.setSystemType(removeChat ? kRemoveChatSystemType : kClearSystemType);
        if (!m_db->wsignalMessages()->persist({QProtobufPersistObject::create(clear)})) {
            m_db->endWritableTransaction(transaction, false);
            return false;
        }
    }
    m_db->endWritableTransaction(transaction, true);
    // Only for the user: the user's other devices clear the chat too.
    if (!removeForRemote)
        sendDeleteClearSelf(pkHash, groupUuid, removeChat);
    syncSignalMessages();
    emit chatCallsRemovalWanted(groupUuid.isEmpty() ? pkHash : groupUuid);
    return true;
}

void MessageManager::clearGroupMessages(const QString &uuid)
{
    qCDebug(lcMessageManager) << "clearGroupMessages" << uuid;
    if (uuid.isEmpty())
        return; // would name every one-to-one row
    m_db->wmessages()->remove(columnIs("groupUuid", uuid));
    m_db->wsignalMessages()->remove(columnIs("groupUuid", uuid));
}

QString MessageManager::findChatByMessageId(const QString &messageId,
                                            const QString &authorPkHash) const
{
    qCDebug(lcMessageManager) << "findChatByMessageId" << messageId;
    // Remote ids are each author's clock: without the author the id may name messages of
    // several chats, and then none is the one.
    QString chat;
    for (const auto &row :
         m_db->messages()->load(columnIs("remoteMessageId", messageId.toLongLong()))) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        if (!message)
            continue;
        const QString author = message->senderPkHash();
        if (!authorPkHash.isEmpty() && !Utils::isSameBase64(author, authorPkHash)
            && !(m_keyHashes->isMyPkHash(author) && m_keyHashes->isMyPkHash(authorPkHash)))
            continue;
        const QString peer = message->incoming() ? author : message->receiverPkHash();
        if (chat.isEmpty()) {
            chat = peer;
        } else if (!Utils::isSameBase64(chat, peer)) {
            qCDebug(lcMessageManager) << "findChatByMessageId"
                                      << "The id names messages of several chats";
            return {};
        }
    }
    return chat;
}

QString MessageManager::findChatOfForwardOriginal(const QString &forwardId) const
{
    const auto forward = QProtobufPersistObject::cast<Proto::Message>(
        m_db->messages()->loadById(forwardId.toLongLong()));
    if (!forward || forward->forwardOriginalMessageId() == 0)
        return {};
    // The copy names the original's author with its chat, or else names the sender it was
    // forwarded from, who wrote the original when that copy was no forward itself.
    QString author = forward->forwardOriginalFingerprint();
    if (author.isEmpty() && forward->forwardMessageId() == forward->forwardOriginalMessageId())
        author = forward->forwardFingerprint();
    return findChatByMessageId(QString::number(forward->forwardOriginalMessageId()), author);
}

} // namespace vorlane
