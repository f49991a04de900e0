/*
 * Keeps each chat row's unread count, and the total over all chats, in step with the stored
 * messages. A count is worked out afresh by a query instead of being raised or lowered, so running
 * an update twice does no harm. updateUnreadCount does the work for one chat; loops call it with
 * updateTotal false and ask for the total once at the end. The total ends in setTotalUnread, which
 * feeds the badge and the change signal. Message batches only add their chats to m_refresh and
 * queue a refresh.
 */
#include "contacts/ChatManager.h"

#include "contacts/BadgeSink.h"
#include "contacts/ChatEnvironment.h"
#include "contacts/ChatManagerLogging.h"
#include "contacts/ChatRows.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

namespace vorlane {

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

void ChatManager::updateUnreadCount(Peer *peer, bool updateTotal)
{
    if (!peer)
        return;
    qCDebug(lcChatManager) << "updateUnreadCount" << peer->peerId();
    const PeerData data {peer->type(), peer->peerId()};
    if (data.type == PeerData::PeerTypeUnkown)
        return;
    const auto chat = ChatRows::loadChat(m_db->wchats(), data);
    if (!chat)
        return;
    // The own hashes matter for the favourites chat, which is counted through conversationWith;
    // for another user the messages that peer sent are counted.
    const qint64 count = m_db->messages()->loadCount(ChatRows::unreadOfChat(data, ownHashes()));
    chat->setUnreadCount(int(count));
    m_db->wchats()->persist({QProtobufPersistObject::create(*chat)}, -1);
    if (updateTotal)
        updateTotalUnreadCount();
}

void ChatManager::updateTotalUnreadCount()
{
    // An empty PeerData falls through to the last branch of unreadOfChat, which filters on
    // incoming and unread alone. Messages whose chat has no row are therefore in the total,
    // although no chat row carries them.
    setTotalUnread(m_db->messages()->loadCount(ChatRows::unreadOfChat({}, {})));
}

void ChatManager::setTotalUnread(qint64 value)
{
    // The badge is written before the comparison, so it is refreshed even when the total stays the
    // same. Going from 2 to 3 and then to 3 again sets the badge twice but emits once.
    if (m_badge)
        m_badge->setBadgeNumber(value);
    if (value == m_totalUnread)
        return;
    // Stored before the signal, so that a slot calling back with the same value stops at the
    // comparison above.
    m_totalUnread = value;
    emit totalUnreadChanged(value);
}

// Every message of a batch counts, in the chat of its sender (or group).
void ChatManager::countUnreadOfMessages(const Persistor::ObjectPtrVector &objects)
{
    m_refresh.addUnread(peersOfMessages(objects, false));
    queueRefresh();
}

void ChatManager::countUnreadOfChats(const QList<PeerData> &chats)
{
    bool counted = false;
    for (const PeerData &data : chats) {
        Peer peer(data);
        // A chat without a row has nowhere to keep a count. If none of the chats has one, the
        // total is not recounted either.
        if (ChatRows::loadChat(m_db->wchats(), data)) {
            updateUnreadCount(&peer, false);
            counted = true;
        }
    }
    if (counted)
        updateTotalUnreadCount();
}

void ChatManager::countUnreadAfterRemove(const Persistor::ObjectIdVector &ids)
{
    if (ids.isEmpty())
        return;
    for (const PeerData &data : peersOfCachedMessages(ids)) {
        Peer peer(data);
        updateUnreadCount(&peer, false);
    }
    // Recounted even when no chat was found for the ids, since a removed message may still have
    // been part of the total.
    updateTotalUnreadCount();
}

void ChatManager::onSyncCompleted()
{
    qCDebug(lcChatManager) << "onSyncCompleted";
    refreshFavorites();
    updateTotalUnreadCount();
}

void ChatManager::checkUnreadForChats()
{
    // Own messages stored under the standard alphabet by older writers take the stored form.
    if (m_environment) {
        const QString standard = m_environment->selfPkHash(false);
        const QString stored = m_environment->selfPkHash(true);
        // Equal forms mean there is nothing to rewrite. The rewrite comes before the recount below
        // because the counts filter on senderPkHash.
        if (!standard.isEmpty() && standard != stored) {
            const auto messages
                = m_db->wmessages()->loadByField(QStringLiteral("senderPkHash"), standard);
            Persistor::ObjectPtrVector repaired;
            for (const auto &object : messages) {
                const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
                if (!message)
                    continue;
                message->setSenderPkHash(stored);
                repaired.append(QProtobufPersistObject::create(*message));
            }
            if (!repaired.isEmpty())
                m_db->wmessages()->persist(repaired, -1);
        }
    }
    for (const auto &object : m_db->chats()->load()) {
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        // Corrects counts that are not zero; a row already at 0 is left alone, which saves a query
        // for each quiet chat.
        if (!chat || chat->unreadCount() == 0)
            continue;
        Peer peer(ChatRows::peerOfChat(*chat));
        updateUnreadCount(&peer, false);
    }
    updateTotalUnreadCount();
}

void ChatManager::readAllMessagesInChat(const QString &peerId, PeerData::PeerType type)
{
    qCDebug(lcChatManager) << "readAllMessagesInChat" << peerId;
    // messagesOfChat handles every type but a group by key hash, so an unknown type has to be
    // turned away here.
    if (!m_environment || peerId.isEmpty() || type == PeerData::PeerTypeUnkown)
        return;
    const Condition chat = ChatRows::messagesOfChat({type, peerId}, ownHashes());
    const Condition delivered = ConditionUtil::make(
        QStringLiteral("status"), QStringLiteral("delivered"), ConditionUtil::Equal);
    const Condition incoming
        = ConditionUtil::make(QStringLiteral("incoming"), true, ConditionUtil::Equal);
    // Narrower than unreadOfChat: the status must be "delivered", not merely something other than
    // "read".
    const auto messages = m_db->wmessages()->load(
        ConditionUtil::unionAll({&chat, &delivered, &incoming}, ConditionUtil::And));
    for (const auto &object : messages) {
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(object))
            m_environment->markMessageRead(message->messageId());
    }
}

} // namespace vorlane
