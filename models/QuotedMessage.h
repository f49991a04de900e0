#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>

class DatabaseManager;
class ModelEnvironment;

namespace Proto {
class Message;
}

// The message a reply quotes. A reply names it by the id its author gave it ("replymessageid"),
// which is that author's clock and so may be any author's id elsewhere; nor does it name the
// author. The quote is therefore looked for only in the reply's chat: a group's messages, or
// those between the two parties of a one-to-one reply. When two messages there hold the id, the
// one the reply's author did not write is taken (a reply answers the other side more often than
// not); when that leaves two, none is.
namespace QuotedMessage {

// The reply's chat and author, from its parties as stored.
struct Reply
{
    QString groupUuid;
    QString senderPkHash;
    QString receiverPkHash;
};

// The quoted message of reply with that remote id; null when there is none or no single one.
// own: the account's key hashes (ModelValues::ownKeyHashes).
QSharedPointer<Proto::Message> find(DatabaseManager *database, const QList<QString> &own,
                                    qint64 remoteId, const Reply &reply);
// Whether message may be the quote of reply with that remote id.
bool mayBe(const Proto::Message &message, const QList<QString> &own, qint64 remoteId,
           const Reply &reply);

} // namespace QuotedMessage
