/*
 * Keeps the copy of the newest message that each chat row carries in its lm fields in step with
 * the messages table. Inserts and edits are only gathered here and worked off later by the queued
 * refresh: inserts lead to a new query per chat, edits just replace the cached text. Removals are
 * recomputed directly, for the chats that still cache a removed id. Chat rows are updated where
 * they exist and never created.
 */
#include "contacts/ChatManager.h"

#include "app/account/Account.h"
#include "contacts/ChatManagerLogging.h"
#include "contacts/ChatRows.h"
#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/OrderedColumn.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

#include <QHash>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

QList<PeerData> ChatManager::peersOfMessages(const Persistor::ObjectPtrVector &objects,
                                             bool byReceiver) const
{
    QList<PeerData> peers;
    for (const auto &object : objects) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
        if (!message)
            continue;
        // A message that yields no peer id is left out, as there is no chat to recompute for it.
        const PeerData peer = ChatRows::peerOfMessage(*message, byReceiver);
        if (!peer.peerId.isEmpty() && !peers.contains(peer))
            peers.append(peer);
    }
    return peers;
}

// Removal gives only ids, so the chats are found by the message id they cache. A removed message
// that was not the newest of its chat matches no row, and that chat's last message rightly stays.
QList<PeerData> ChatManager::peersOfCachedMessages(const Persistor::ObjectIdVector &ids)
{
    QList<PeerData> peers;
    for (const QVariant &id : ids) {
        const auto chats
            = m_db->chats()->loadByField(QStringLiteral("lmMessageId"), id.toLongLong());
        for (const auto &object : chats) {
            const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
            if (!chat)
                continue;
            const PeerData peer = ChatRows::peerOfChat(*chat);
            if (!peers.contains(peer))
                peers.append(peer);
        }
    }
    return peers;
}

// Every message of a batch counts: a batch can hold several chats' messages.
void ChatManager::updateLastMessageOnInsert(const Persistor::ObjectPtrVector &objects)
{
    qCDebug(lcChatManager) << "updateLastMessageOnInsert" << objects.size();
    m_refresh.addNewest(peersOfMessages(objects, true));
    queueRefresh();
}

void ChatManager::updateLastMessageOnEdit(const Persistor::ObjectPtrVector &objects)
{
    qCDebug(lcChatManager) << "updateLastMessageOnEdit" << objects.size();
    // The messages themselves are kept, not their chats, because applyEdits takes the new text
    // from them.
    m_refresh.addEdited(objects);
    queueRefresh();
}

void ChatManager::applyEdits(const Persistor::ObjectPtrVector &objects)
{
    // The latest text of each message; one look-up of the chats they are the last message of.
    QHash<qint64, QString> texts;
    for (const auto &object : objects)
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(object))
            texts.insert(message->messageId(), message->text());
    if (texts.isEmpty())
        return;
    Persistor::ObjectPtrVector changed;
    for (const auto &object : m_db->wchats()->load(
             ConditionUtil::makeInArray(QStringLiteral("lmMessageId"), texts.keys()))) {
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        if (!chat)
            continue;
        const QString text = texts.value(chat->lmMessageId());
        // A message can be updated without a change of text; its chat row is then not written.
        if (chat->lmText() == text)
            continue;
        chat->setLmText(text);
        changed.append(QProtobufPersistObject::create(*chat));
    }
    if (!changed.isEmpty())
        m_db->wchats()->persist(changed, -1);
}

void ChatManager::updateLastMessageOnRemove(const Persistor::ObjectIdVector &ids)
{
    for (const PeerData &data : peersOfCachedMessages(ids)) {
        Peer peer(data);
        updateLastMessage(&peer, true);
        // The unread handler that follows finds the chat no longer by the removed id.
        updateUnreadCount(&peer, false);
    }
}

// Picks the name to cache for a sender: the account's own name for the user, else a contact name
// that was edited, else the profile name, else the placeholder. A contact "Bob" without the edited
// mark and a profile "Robert" give "Robert".
QString ChatManager::senderName(const QString &senderPkHash)
{
    if (isMine(senderPkHash))
        return m_account ? m_account->userName() : QString();
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->contacts()->loadByUnique(QStringLiteral("pkHash"), senderPkHash));
    const auto user = QProtobufPersistObject::cast<Proto::User>(
        m_db->users()->loadByUnique(QStringLiteral("pkHash"), senderPkHash));
    // Asked for even when an edited contact name will be used, since it depends on the missing
    // profile row alone.
    if (!user)
        emit profileWanted(senderPkHash);
    QString name;
    if (contact && contact->nameEdited())
        name = contact->name();
    if (name.isEmpty() && user)
        name = user->name();
    if (name.isEmpty())
        name = MigrationSupport::unknownContactName();
    return name;
}

// Queries the newest message anew instead of comparing with the cached one, so it gives the same
// result after an insert and a removal, and in whatever order the calls come. A chat without a row
// is left alone in both branches.
void ChatManager::updateLastMessage(Peer *peer, bool resetIfEmpty)
{
    if (!peer)
        return;
    qCDebug(lcChatManager) << "updateLastMessage" << peer->peerId();
    const PeerData data {peer->type(), peer->peerId()};
    if (data.peerId.isEmpty() || data.type == PeerData::PeerTypeUnkown)
        return;
    // Sorted by time, latest first, and cut to one row. The user's own hashes go into the
    // condition because they tell the favourites chat from the others.
    const auto newest
        = m_db->messages()->load(ChatRows::messagesOfChat(data, ownHashes()),
                                 {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc)}, 1);
    const auto message
        = newest.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(newest.first());
    if (!message) {
        // Without resetIfEmpty, a chat that has no messages keeps its cached fields as they are.
        if (!resetIfEmpty)
            return;
        const auto chat = ChatRows::loadChat(m_db->wchats(), data);
        if (!chat)
            return;
        // The unread count goes to 0 with the message fields, as no message is left to count. The
        // lmTime field is not touched, so the emptied chat keeps the time of its former last
        // message.
        chat->setUnreadCount(0);
        chat->setLmMessageId(0);
        chat->setLmSenderPkHash(QString());
        chat->setLmSenderName(QString());
        chat->setLmStatus(QString());
        chat->setLmText(QString());
        chat->setLmIncoming(true);
        m_db->wchats()->persist({QProtobufPersistObject::create(*chat)}, -1);
        return;
    }
    const auto chat = ChatRows::loadChat(m_db->wchats(), data);
    if (!chat)
        return;
    chat->setLmMessageId(message->messageId());
    chat->setLmSenderPkHash(message->senderPkHash());
    chat->setLmSenderName(senderName(message->senderPkHash()));
    chat->setLmTime(message->time());
    chat->setLmText(message->text());
    chat->setLmIncoming(message->incoming());

    // One transaction spans the chat row and the contact's flag. It is ended with the result of
    // the last store tried, so a failure of either one is passed on.
    const auto transaction = m_db->beginWritableTransaction();
    bool stored = m_db->wchats()->store({QProtobufPersistObject::create(*chat)}, -1);
    // A chat without a contact key hash has no contact to flag, so the look-up is skipped.
    const auto contact = chat->contactPkHash().isEmpty()
        ? QSharedPointer<Proto::Contact>()
        : QProtobufPersistObject::cast<Proto::Contact>(
            m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), chat->contactPkHash()));
    // The flag is only ever raised here, and only on the first message; later calls find it set
    // and write just the chat. The branch for an emptied chat returns earlier and leaves it set.
    if (stored && contact && !contact->hasMessages()) {
        contact->setHasMessages(true);
        stored = m_db->wcontacts()->store({QProtobufPersistObject::create(*contact)}, -1);
    }
    m_db->endWritableTransaction(transaction, stored);
}

} // namespace vorlane
