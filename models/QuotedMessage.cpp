/*
 * Finds the message a reply quotes by narrowing in steps: a database query by remote id and chat,
 * the stricter inChat test in memory, and the author if several are left. mayBe applies the same
 * id and chat tests to one message without the database. Key hashes are compared as Base64 values,
 * not as text, and the account's hashes count as one person.
 */
#include "models/QuotedMessage.h"

#include "contacts/ChatRows.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <algorithm>

using dwel::persistor::QProtobufPersistObject;

namespace QuotedMessage {

namespace {

bool isOwn(const QString &pkHash, const QList<QString> &own)
{
    return std::any_of(own.cbegin(), own.cend(),
                       [&](const QString &hash) { return Utils::isSameBase64(hash, pkHash); });
}

// One key hash of the account stands for all of them.
bool sameAuthor(const QString &a, const QString &b, const QList<QString> &own)
{
    return Utils::isSameBase64(a, b) || (isOwn(a, own) && isOwn(b, own));
}

// The reply's chat: its group, else the party that is not the user (the user for the favourites
// chat).
vorlane::PeerData chatOf(const Reply &reply, const QList<QString> &own)
{
    if (!reply.groupUuid.isEmpty())
        return {vorlane::PeerData::PeerTypeGroup, reply.groupUuid};
    const QString partner
        = isOwn(reply.senderPkHash, own) ? reply.receiverPkHash : reply.senderPkHash;
    return {vorlane::PeerData::PeerTypeUser, Utils::normalizePkHash(partner)};
}

// A reply from B to the user accepts messages from B to the user and from the user to B.
bool inChat(const Proto::Message &message, const QList<QString> &own, const Reply &reply)
{
    if (!reply.groupUuid.isEmpty())
        return message.groupUuid() == reply.groupUuid;
    // A group message between the same two people does not belong to their one-to-one chat.
    if (!message.groupUuid().isEmpty())
        return false;
    // The two parties of the reply, whichever way the message went.
    const auto party = [&](const QString &hash) {
        return sameAuthor(hash, reply.senderPkHash, own)
            || sameAuthor(hash, reply.receiverPkHash, own);
    };
    // Both ends must be parties of the reply and one must be the account, which rules out a
    // message from B to B.
    return party(message.senderPkHash()) && party(message.receiverPkHash())
        && (isOwn(message.senderPkHash(), own) || isOwn(message.receiverPkHash(), own));
}

} // namespace

QSharedPointer<Proto::Message> find(DatabaseManager *database, const QList<QString> &own,
                                    qint64 remoteId, const Reply &reply)
{
    const vorlane::PeerData chat = chatOf(reply, own);
    // A remote id of 0 means no id, and without own hashes the user's side of a chat cannot be
    // told.
    if (!database || remoteId == 0 || chat.peerId.isEmpty() || own.isEmpty())
        return {};
    QList<QSharedPointer<Proto::Message>> candidates;
    for (const auto &row : database->messages()->load(
             ModelValues::allOf({ModelValues::equal("remoteMessageId", remoteId),
                                 vorlane::ChatRows::messagesOfChat(chat, own)}))) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        if (message && inChat(*message, own, reply))
            candidates.append(message);
    }
    // The author counts only in a tie, so a reply to one's own message is still found when it is
    // the sole candidate. If A replies and both A and B wrote a message with the id, B's is taken;
    // if B wrote both, two remain and the result is null.
    if (candidates.size() > 1) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const QSharedPointer<Proto::Message> &message) {
                                            return sameAuthor(message->senderPkHash(),
                                                              reply.senderPkHash, own);
                                        }),
                         candidates.end());
    }
    return candidates.size() == 1 ? candidates.first() : nullptr;
}

// True does not mean that find would return this message, since another one may hold the same id.
bool mayBe(const Proto::Message &message, const QList<QString> &own, qint64 remoteId,
           const Reply &reply)
{
    return remoteId != 0 && message.remoteMessageId() == remoteId && inChat(message, own, reply);
}

} // namespace QuotedMessage
