// The message a reply quotes, over a real messages table whose remote ids collide across chats
// and authors and meet local ids: the quote is looked for by its remote id in the reply's chat
// only, the other party's message preferred when both parties' hold the id.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "models/InfoCache.h"
#include "models/MessageInfo.h"
#include "models/SharedQuotedMessageInfo.h"
#include "support/TestMain.h"

#include <QTest>

using namespace ModelRecords;

namespace {

// The one group of the table; a reply with an empty group belongs to a one-to-one chat.
const QString kQuoteGroup = QStringLiteral("{quote-group}");

// A stored message with its own remote id.
Proto::Message quoteRow(qint64 localId, qint64 remoteId, const QString &sender,
                        const QString &receiver, const QString &group = QString())
{
    // The local id also goes into the time and the text, so no two rows look alike: 1001 gives
    // 1700000001001 and "message 1001".
    Proto::Message m = message(localId, 1700000000000 + localId, sender, receiver,
                               QStringLiteral("message %1").arg(localId), group);
    // Set apart from the local id, so that a row can be 888 locally and 5555 remotely.
    m.setRemoteMessageId(remoteId);
    return m;
}

// Turns the short names of the data table into key hashes. A name not listed, even an empty one,
// falls through to Dan's hash, so callers must handle an empty receiver themselves.
QString quoteParty(const QString &who)
{
    if (who == u"own")
        return ModelTestDatabase::kOwnKeyHash;
    if (who == u"sync")
        return ModelTestDatabase::kSyncKeyHash;
    if (who == u"ann")
        return keyHash(1);
    if (who == u"bob")
        return keyHash(2);
    if (who == u"cat")
        return keyHash(3);
    return keyHash(4); // dan
}

} // namespace

// The first test looks up one quote per data row in the same stored messages; the second stores
// the message only after a first lookup has failed.
class QuotedMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void quoteOfReply_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("sender"); // of the reply, as quoteParty() takes it
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<qint64>("quoted"); // the reply's replyMessageId
        QTest::addColumn<qint64>("found"); // local id, 0 for none

        QTest::newRow("Ann quotes her 5555, local 888") << QString() << "ann"
                                                        << "own" << qint64(5555) << qint64(888);
        // 888 is the local id of Ann's message whose remote id is 5555. No stored row has 888 as
        // its remote id, so a lookup that fell back to local ids would fail here.
        QTest::newRow("a local id is no remote one") << QString() << "ann"
                                                     << "own" << qint64(888) << qint64(0);
        QTest::newRow("Bob's 4242 is in another chat") << QString() << "ann"
                                                       << "own" << qint64(4242) << qint64(0);
        // Bob sent 3001 to the user and the reply goes from the user to Bob: the chat is the same
        // with the two ends swapped.
        QTest::newRow("the user's reply to Bob's 4242") << QString() << "own"
                                                        << "bob" << qint64(4242) << qint64(3001);
        // Local 1001 by Ann and local 777 by the user both hold remote 777 in this chat. Ann
        // replies, so the user's message is the other party's.
        QTest::newRow("777 of both, Ann replies: the user's")
            << QString() << "ann"
            << "own" << qint64(777) << qint64(777);
        QTest::newRow("777 of both, the user replies: Ann's")
            << QString() << "own"
            << "ann" << qint64(777) << qint64(1001);
        // The sync hash must count as the user on both points: finding the chat with Ann, and
        // telling which of the two messages is the other party's.
        QTest::newRow("777 of both, the user replies under the main device's hash: Ann's")
            << QString() << "sync"
            << "ann" << qint64(777) << qint64(1001);
        QTest::newRow("the user's 1500, Ann replies") << QString() << "ann"
                                                      << "own" << qint64(1500) << qint64(1500);
        QTest::newRow("the group's 777, not the one-to-one ones")
            << kQuoteGroup << "dan"
            << "own" << qint64(777) << qint64(4001);
        QTest::newRow("a one-to-one id in the group") << kQuoteGroup << "dan"
                                                      << "own" << qint64(5555) << qint64(0);
        // Rows 4002 by Dan and 4003 by Cat share 9000. Leaving out the replier's own message
        // leaves exactly one, Cat's.
        QTest::newRow("the group's 9000 of Cat and Dan, Dan replies: Cat's")
            << kQuoteGroup << "dan"
            << "own" << qint64(9000) << qint64(4003);
        // Here neither message is the replier's own, so two candidates remain and the result is no
        // quote, not an arbitrary one of them.
        QTest::newRow("the group's 9000 of Cat and Dan, the user replies: neither")
            << kQuoteGroup << "own" << QString() << qint64(9000) << qint64(0);
        // Both ends are the user, so there is no other party to prefer; the single match is taken
        // although the replier wrote it.
        QTest::newRow("a note to self") << QString() << "own"
                                        << "own" << qint64(6000) << qint64(6000);
        // Remote 777 exists with Ann and in the group. A chat with oneself must not match a row
        // merely because the user is one of its ends.
        QTest::newRow("the notes hold no 777") << QString() << "own"
                                               << "own" << qint64(777) << qint64(0);
    }

    void quoteOfReply()
    {
        QFETCH(QString, group);
        QFETCH(QString, sender);
        QFETCH(QString, receiver);
        QFETCH(qint64, quoted);
        QFETCH(qint64, found);
        InfoTestEnvironment env;
        QVERIFY(env.isOpen());
        const QString own = quoteParty(QStringLiteral("own"));
        // The same nine messages are stored for every data row, so each lookup has to get past all
        // the colliding ids.
        QVERIFY(env.store(
            DatabaseManager::PersistorMessages,
            records<Proto::Message>({
                quoteRow(1001, 777, quoteParty(QStringLiteral("ann")), own),
                quoteRow(777, 777, own, quoteParty(QStringLiteral("ann"))),
                quoteRow(888, 5555, quoteParty(QStringLiteral("ann")), own),
                quoteRow(1500, 1500, own, quoteParty(QStringLiteral("ann"))),
                quoteRow(3001, 4242, quoteParty(QStringLiteral("bob")), own),
                quoteRow(4001, 777, quoteParty(QStringLiteral("cat")), QString(), kQuoteGroup),
                quoteRow(4002, 9000, quoteParty(QStringLiteral("dan")), QString(), kQuoteGroup),
                quoteRow(4003, 9000, quoteParty(QStringLiteral("cat")), QString(), kQuoteGroup),
                quoteRow(6000, 6000, own, own),
            })));
        // An empty receiver, as group messages have, stays empty here because quoteParty() would
        // turn it into Dan's hash.
        const QuotedMessage::Reply reply {group, quoteParty(sender),
                                          receiver.isEmpty() ? QString() : quoteParty(receiver)};
        InfoCache cache(&env, &env);
        MessageInfo *quote = cache.holdQuote(QString::number(quoted), reply);
        // holdQuote() gives an object even when nothing is found; such a quote is not valid and
        // has an empty message id.
        QCOMPARE(quote->valid(), found != 0);
        QCOMPARE(quote->messageId(), found != 0 ? QString::number(found) : QString());

        // The handle a message item declares holds the same object once its values are set.
        SharedQuotedMessageInfo handle;
        // The values are set one at a time, as a declared item would set them, and info() is
        // compared only after the last one is in place.
        handle.setCache(&cache);
        handle.setReplyMessageId(QString::number(quoted));
        handle.setGroupUuid(group);
        handle.setSenderPkHash(reply.senderPkHash);
        handle.setReceiverPkHash(reply.receiverPkHash);
        // A quote that names nothing is looked up afresh for the next holder.
        if (found != 0)
            QCOMPARE(handle.info(), quote);
        else
            QVERIFY(!handle.info()->valid());
    }

    // A quote that named nothing becomes the message once it is stored, for the next holder.
    void quoteStoredLater()
    {
        InfoTestEnvironment env;
        QVERIFY(env.isOpen());
        const QString own = ModelTestDatabase::kOwnKeyHash;
        const QuotedMessage::Reply reply {QString(), keyHash(1), own};
        InfoCache cache(&env, &env);
        QVERIFY(!cache.holdQuote(QStringLiteral("4242"), reply)->valid());
        // The user's message to Ann has remote id 4242 and local id 50, and the reply above is
        // Ann's to the user, so it now matches.
        QVERIFY(env.store(DatabaseManager::PersistorMessages,
                          records<Proto::Message>({quoteRow(50, 4242, own, keyHash(1))})));
        // Held again with the same id and reply, since the promise is for the next holder; the
        // first object is not looked at again.
        MessageInfo *later = cache.holdQuote(QStringLiteral("4242"), reply);
        QVERIFY(later->valid());
        QCOMPARE(later->messageId(), QStringLiteral("50"));
    }
};

VORLANE_TEST_MAIN(QuotedMessageTest)
#include "QuotedMessageTest.moc"
