/*
 * Builds a benchmark history as record objects and writes it through the messenger's database.
 * seed() goes chat by chat and collects the user, request, contact and chat rows, while message
 * rows are written in chunks as they gather; the other tables follow after the last chat. Peer
 * hashes, texts, directions and reply targets come from indexes and a generator with a constant
 * seed, so equal arguments give the same content, while the times follow the clock. A failed write
 * ends the seeding with an error answer.
 */
#include "SeedCommands.h"

#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

namespace {

using dwel::persistor::QProtobufPersistObject;

// Far above the ids of what a new account holds.
constexpr qint64 kFirstId = 1000000000;
// Seconds between the long chat's messages, and between the other chats' one message each.
constexpr qint64 kMessageStepMs = 10000;
constexpr qint64 kChatStepMs = 20000;
// Message rows gathered before a write, which bounds the buffer and the size of one transaction
// however long the history is.
constexpr qsizetype kChunk = 2000;

// In the URL-safe alphabet the account's records keep key hashes in.
QString peerKeyHash(int index)
{
    // The hash depends on the index alone, so seed() can compute the long chat's hash again for
    // its answer. The 32 bytes of SHA-256 become 44 characters, the last one a '=' of padding.
    const QByteArray seed = "bench peer " + QByteArray::number(index);
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding));
}

// One to sixty words; every seventh with Markdown, every fifth line break.
QString messageText(QRandomGenerator &random, int index)
{
    static const QStringList words {
        QStringLiteral("plan"),    QStringLiteral("meeting"),  QStringLiteral("lunch"),
        QStringLiteral("report"),  QStringLiteral("tomorrow"), QStringLiteral("photo"),
        QStringLiteral("call"),    QStringLiteral("project"),  QStringLiteral("weekend"),
        QStringLiteral("station"), QStringLiteral("draft"),    QStringLiteral("numbers")};
    // About one text in three is long, 20 to 60 words; the others have 1 to 12.
    const int count = random.bounded(3) == 0 ? 20 + random.bounded(41) : 1 + random.bounded(12);
    QStringList text;
    for (int w = 0; w < count; ++w)
        text.append(words.at(random.bounded(int(words.size()))));
    // The marks take the first three words, so the count test also keeps the indexes in range.
    // Index 0 passes this test and the next one, so a chat's first message gets both when it is
    // long enough.
    if (index % 7 == 0 && count > 3) {
        text[0] = QStringLiteral("*%1*").arg(text.at(0));
        text[1] = QStringLiteral("_%1_").arg(text.at(1));
        text[2] = QStringLiteral("`%1`").arg(text.at(2));
    }
    // The break follows a middle word: with 20 words it is appended to text[10], the eleventh.
    if (index % 5 == 0 && count > 8)
        text[count / 2].append(u'\n');
    return text.join(u' ');
}

bool store(DatabaseManager *db, const dwel::persistor::PersistorPtr &persistor,
           const dwel::persistor::PersistableObjectPtrVector &records)
{
    // One transaction per call. It is ended on failure too, with the result of persist() passed
    // along.
    const auto transaction = db->beginWritableTransaction();
    const bool ok = persistor->persist(records);
    db->endWritableTransaction(transaction, ok);
    return ok;
}

QJsonObject seed(vorlane::Messenger *messenger, int chats, int messages)
{
    DatabaseManager *db = messenger->db();
    const QString own = messenger->myPkHash();
    // Each draw moves the sequence on, so an added, removed or reordered draw changes the messages
    // generated after it.
    QRandomGenerator random(67);
    // Recent times, so that the automatic removal of old messages keeps them: the long chat's
    // last message is the newest.
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() - qint64(messages) * kMessageStepMs;
    dwel::persistor::PersistableObjectPtrVector userRows, requestRows, contactRows, chatRows,
        messageRows;
    qint64 nextMessageId = kFirstId;
    // Appends one message row and returns the record, from which the chat row's last-message
    // fields are filled. Ids grow by one per message across the chats, without gaps.
    const auto addMessage = [&](const QString &peer, qint64 time, qint64 reply, int index) {
        Proto::Message m;
        m.setMessageId(nextMessageId);
        m.setRemoteMessageId(nextMessageId);
        ++nextMessageId;
        // The direction is a coin toss; the two hashes and the incoming flag have to agree with
        // it.
        const bool incoming = random.bounded(2) == 1;
        m.setSenderPkHash(incoming ? peer : own);
        m.setReceiverPkHash(incoming ? own : peer);
        m.setGroupUuid(QString());
        m.setIncoming(incoming);
        m.setStatus(QStringLiteral("read"));
        m.setMessageType(QStringLiteral("text"));
        m.setLinks(QString());
        m.setAttachmentFileName(QString());
        m.setTime(time);
        // Never expires (0 would be an expiry long past, removed at the next start).
        m.setExpiration(-1);
        // Never edited.
        m.setEditTime(-1);
        m.setReplyMessageId(reply);
        m.setText(messageText(random, index));
        messageRows.append(QProtobufPersistObject::create(m));
        return m;
    };
    for (int c = 0; c < chats; ++c) {
        const QString peer = peerKeyHash(c);
        const QString name
            = c == 0 ? QStringLiteral("Long chat") : QStringLiteral("Chat %1").arg(c);
        // The public profile the server gave: the name a contact shows unless the user renamed it.
        Proto::User user;
        // The same number, kFirstId + c, identifies the chat's user, request, contact and chat
        // rows; each kind goes to its own persistor.
        user.setUserId(kFirstId + c);
        user.setPkHash(peer);
        user.setName(name);
        userRows.append(QProtobufPersistObject::create(user));
        // Friends: the user's request, accepted.
        Proto::FriendRequest request;
        request.setFriendRequestId(kFirstId + c);
        request.setInviterPkHash(messenger->myPkHash(true));
        request.setReceiverPkHash(peer);
        request.setName(name);
        request.setStatus(QStringLiteral("accepted"));
        requestRows.append(QProtobufPersistObject::create(request));
        Proto::Contact contact;
        contact.setContactId(kFirstId + c);
        contact.setPkHash(peer);
        contact.setName(name);
        contact.setHasMessages(true);
        contactRows.append(QProtobufPersistObject::create(contact));
        // The long chat is the newest; the others have one message each, older.
        const int count = c == 0 ? messages : 1;
        // Chat 3's message, for example, is 60 seconds older than the first one of the long chat.
        const qint64 first = c == 0 ? startMs : startMs - qint64(c) * kChatStepMs;
        Proto::Message last;
        for (int i = 0; i < count; ++i) {
            // Every tenth message after the first answers one of the up to 50 before it; the rest
            // pass 0. At i = 10 the next id is kFirstId + 10, so the target lies from kFirstId to
            // kFirstId + 9. That stays inside the long chat because it is seeded first and the ids
            // have no gaps.
            const qint64 reply
                = i > 0 && i % 10 == 0 ? nextMessageId - 1 - random.bounded(qMin(i, 50)) : 0;
            last = addMessage(peer, first + qint64(i) * kMessageStepMs, reply, i);
            // The buffer is shared by the chats, so one chunk may mix them; the remainder is
            // written after the outer loop.
            if (messageRows.size() >= kChunk) {
                if (!store(db, db->wmessages(), messageRows))
                    return {{QStringLiteral("ok"), false},
                            {QStringLiteral("error"), QStringLiteral("messages not stored")}};
                messageRows.clear();
            }
        }
        // The chat row repeats fields of its newest message, so it can be filled only after the
        // loop has set "last".
        Proto::Chat chat;
        chat.setChatId(kFirstId + c);
        chat.setContactPkHash(peer);
        chat.setName(name);
        chat.setLmMessageId(last.messageId());
        chat.setLmSenderPkHash(last.senderPkHash());
        chat.setLmTime(last.time());
        chat.setLmStatus(last.status());
        chat.setLmText(last.text());
        chat.setLmIncoming(last.incoming());
        chatRows.append(QProtobufPersistObject::create(chat));
    }
    // The chain stops at the first table that fails, and the later ones are not attempted.
    if (!store(db, db->wmessages(), messageRows) || !store(db, db->wusers(), userRows)
        || !store(db, db->wfriendRequests(), requestRows)
        || !store(db, db->wcontacts(), contactRows) || !store(db, db->wchats(), chatRows))
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("the history was not stored")}};
    return {{QStringLiteral("ok"), true}, {QStringLiteral("longChat"), peerKeyHash(0)}};
}

} // namespace

QHash<QString, ControlServer::Command> seedCommands(vorlane::Messenger *messenger)
{
    return {{QStringLiteral("seed"), [messenger](const QJsonObject &arguments) {
                 return seed(messenger, arguments.value(QStringLiteral("chats")).toInt(1),
                             arguments.value(QStringLiteral("messages")).toInt(0));
             }}};
}
