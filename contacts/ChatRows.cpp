/*
 * Works out which chat a message or chat row belongs to, and builds the conditions that select a
 * chat's messages. messagesOfChat and unreadOfChat split the cases alike: a group goes by its
 * uuid, the user's own chat through conversationWith, another user by key hash outside groups. The
 * order of these tests matters, because an own hash is also a valid user hash. No state is kept
 * here, and loadChat is the one function that queries the database; the conditions are run by the
 * callers.
 */
#include "contacts/ChatRows.h"

#include "messenger/parsing/Base64Utils.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

#include <algorithm>

namespace vorlane::ChatRows {

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;

namespace {

// A hash that is not a key hash stays as it is: it can only match rows stored in that form.
QString storedPkHash(const QString &text)
{
    const QString canonical = Utils::normalizePkHash(text);
    return canonical.isEmpty() ? text : canonical;
}

// A key hash in both Base64 alphabets; nothing for an empty one.
QList<QString> bothAlphabets(const QList<QString> &hashes)
{
    QList<QString> forms;
    for (const QString &hash : hashes) {
        if (hash.isEmpty())
            continue;
        const QString stored = storedPkHash(hash);
        // Decoding the URL-safe form and encoding it in the default alphabet swaps the two
        // differing characters: "ab-_" becomes "ab+/".
        const QString standard = QString::fromLatin1(
            QByteArray::fromBase64(stored.toLatin1(), QByteArray::Base64UrlEncoding).toBase64());
        // The text as given stays in the list in case rows hold exactly that. Forms that coincide
        // are added once.
        for (const QString &form : {hash, stored, standard})
            if (!form.isEmpty() && !forms.contains(form))
                forms.append(form);
    }
    return forms;
}

} // namespace

PeerData peerOfMessage(const Proto::Message &message, bool byReceiver)
{
    if (!message.groupUuid().isEmpty())
        return {PeerData::PeerTypeGroup, message.groupUuid()};
    // For an outgoing message from A to B the chat is B with byReceiver and A without it; an
    // incoming one from B gives B either way.
    const bool receiver = byReceiver && !message.incoming();
    return {PeerData::PeerTypeUser,
            storedPkHash(receiver ? message.receiverPkHash() : message.senderPkHash())};
}

PeerData peerOfChat(const Proto::Chat &chat)
{
    if (!chat.groupUuid().isEmpty())
        return {PeerData::PeerTypeGroup, chat.groupUuid()};
    // Taken as the row holds it, without storedPkHash, so it equals the result of peerOfMessage
    // where the row has the stored form.
    return {PeerData::PeerTypeUser, chat.contactPkHash()};
}

QString chatKey(PeerData::PeerType type)
{
    // Every type but a group, the unknown one included, maps to the contact column.
    return type == PeerData::PeerTypeGroup ? QStringLiteral("groupUuid")
                                           : QStringLiteral("contactPkHash");
}

QSharedPointer<Proto::Chat> loadChat(const dwel::persistor::PersistorPtr &chats,
                                     const PeerData &peer)
{
    // An empty id gives null without a query, so callers have to test the pointer.
    if (peer.peerId.isEmpty())
        return {};
    return dwel::persistor::QProtobufPersistObject::cast<Proto::Chat>(
        chats->loadByUnique(chatKey(peer.type), peer.peerId));
}

bool isOwnChat(const PeerData &peer, const QList<QString> &own)
{
    return peer.type == PeerData::PeerTypeUser
        && std::any_of(own.cbegin(), own.cend(),
                       [&](const QString &hash) { return Utils::isSameBase64(hash, peer.peerId); });
}

Condition messagesOfChat(const PeerData &peer, const QList<QString> &own)
{
    if (peer.type == PeerData::PeerTypeGroup)
        return ConditionUtil::make(QStringLiteral("groupUuid"), peer.peerId, ConditionUtil::Equal);
    // Has to come before the general case: an own hash matched as sender or receiver would pull in
    // the user's direct messages with everybody.
    if (isOwnChat(peer, own))
        return conversationWith(peer.peerId, own);
    // Compares the text exactly, unlike conversationWith, so peerId has to be in the form the rows
    // hold.
    const Condition sender
        = ConditionUtil::make(QStringLiteral("senderPkHash"), peer.peerId, ConditionUtil::Equal);
    const Condition receiver
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), peer.peerId, ConditionUtil::Equal);
    const Condition either = ConditionUtil::unionAll({&sender, &receiver}, ConditionUtil::Or);
    // Without this, what the peer wrote in shared groups would turn up in the direct chat.
    const Condition noGroup = ConditionUtil::make(QStringLiteral("groupUuid"), QStringLiteral(""),
                                                  ConditionUtil::Equal);
    return ConditionUtil::unionAll({&either, &noGroup}, ConditionUtil::And);
}

Condition conversationWith(const QString &peer, const QList<QString> &own)
{
    const QList<QString> ownForms = bothAlphabets(own);
    if (peer.isEmpty() || ownForms.isEmpty())
        return {};
    const auto in = [](const char *column, const QList<QString> &values) {
        return ConditionUtil::makeIn(QString::fromLatin1(column), values, ConditionUtil::In);
    };
    const Condition noGroup = ConditionUtil::make(QStringLiteral("groupUuid"), QStringLiteral(""),
                                                  ConditionUtil::Equal);
    const Condition fromMe = in("senderPkHash", ownForms);
    const Condition toMe = in("receiverPkHash", ownForms);
    // With own hashes A and B and peer A, the pairing further down would miss a note from B to B.
    // Testing both columns against the whole own set covers all four pairs.
    const bool toSelf = std::any_of(own.cbegin(), own.cend(), [&](const QString &hash) {
        return Utils::isSameBase64(hash, peer);
    });
    if (toSelf)
        return ConditionUtil::unionAll({&fromMe, &toMe, &noGroup}, ConditionUtil::And);
    const QList<QString> peerForms = bothAlphabets({peer});
    const Condition fromPeer = in("senderPkHash", peerForms);
    const Condition toPeer = in("receiverPkHash", peerForms);
    // Sender and receiver are tied together for each direction. Joining the single columns with Or
    // would let in what the peer sent to somebody else.
    const Condition received = ConditionUtil::unionAll({&fromPeer, &toMe}, ConditionUtil::And);
    const Condition sent = ConditionUtil::unionAll({&fromMe, &toPeer}, ConditionUtil::And);
    const Condition either = ConditionUtil::unionAll({&received, &sent}, ConditionUtil::Or);
    return ConditionUtil::unionAll({&either, &noGroup}, ConditionUtil::And);
}

Condition unreadOfChat(const PeerData &peer, const QList<QString> &own)
{
    const Condition incoming
        = ConditionUtil::make(QStringLiteral("incoming"), true, ConditionUtil::Equal);
    // Any status other than "read" counts, "delivered" among them.
    const Condition unread = ConditionUtil::make(QStringLiteral("status"), QStringLiteral("read"),
                                                 ConditionUtil::NotEqual);
    if (peer.type == PeerData::PeerTypeGroup) {
        const Condition group
            = ConditionUtil::make(QStringLiteral("groupUuid"), peer.peerId, ConditionUtil::Equal);
        return ConditionUtil::unionAll({&group, &incoming, &unread}, ConditionUtil::And);
    }
    // The sender column alone would also match incoming rows the user sent to other people, so the
    // own chat is narrowed to notes from the user to the user.
    if (isOwnChat(peer, own)) {
        const Condition notes = conversationWith(peer.peerId, own);
        return ConditionUtil::unionAll({&notes, &incoming, &unread}, ConditionUtil::And);
    }
    // The sender is enough here: an incoming message of a direct chat comes from the peer.
    if (peer.type == PeerData::PeerTypeUser) {
        const Condition sender = ConditionUtil::make(QStringLiteral("senderPkHash"), peer.peerId,
                                                     ConditionUtil::Equal);
        const Condition noGroup = ConditionUtil::make(QStringLiteral("groupUuid"),
                                                      QStringLiteral(""), ConditionUtil::Equal);
        return ConditionUtil::unionAll({&sender, &noGroup, &incoming, &unread}, ConditionUtil::And);
    }
    // Reached when the type is neither group nor user. updateTotalUnreadCount uses this to count
    // groups and users in one query.
    return ConditionUtil::unionAll({&incoming, &unread}, ConditionUtil::And);
}

} // namespace vorlane::ChatRows
