// Statuses of stored messages: receipts apply only from the message's other party (its
// receiver, for an outgoing message) or, for an incoming message, from the user's own devices;
// updateMessageStatus never lowers a status and queues one receipt per level.
#include "MessengerFixture.h"

#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include "proto/message.qpb.h"

#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using vorlane::MessageManager;

namespace {

// First value of m_nextId, and so the lowest local id these tests store. The small remote ids of
// remoteIdsWithinTheirChat stay clear of local ids because they are far below it.
constexpr qint64 kId = 1700000000123;
// The other party of the messages that receiptFromWhom stores; kStranger below has no part in
// those. The account's own hash comes from selfPkHash at run time.
const QString kReceiptPeer = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
const QString kStranger = QStringLiteral("HxwdGhsYGRYXFBUSExAREA8ODQwLCgkIBwYFBAMCAQA=");

// Stored as the writers of messages store them: without an expiry time (0 would be one).
void store(DatabaseManager *db, Proto::Message message)
{
    message.setExpiration(-1);
    const auto transaction = db->beginWritableTransaction();
    // persist runs while the arguments are evaluated, so it still falls inside the transaction,
    // and its result tells endWritableTransaction whether the write succeeded.
    db->endWritableTransaction(transaction,
                               db->wmessages()->persist({QProtobufPersistObject::create(message)}));
}

// Loads the row anew on each call, so a test compares what is stored and not the object it built.
// A missing row gives an empty string, which matches none of the expected statuses.
QString statusOf(DatabaseManager *db, qint64 id)
{
    const auto message
        = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadById(id));
    return message ? message->status() : QString();
}

} // namespace

// Each test stores its own messages under ids from one counter, then raises them through the
// MessageManager and reads the status back with statusOf.
class ReceiptsTest : public MessengerRoadTest
{
    Q_OBJECT

private slots:
    // Each row is a direction and starting status, who sends the receipt and at which level, then
    // the status that must be stored. Where the sender has no say, the expected status equals the
    // starting one.
    void receiptFromWhom_data()
    {
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("from"); // "peer", "stranger" or "self"
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outgoing, receiver's read receipt") << false << "sent"
                                                           << "peer" << true << "read";
        QTest::newRow("outgoing, receiver's delivered receipt") << false << "sent"
                                                                << "peer" << false << "delivered";
        QTest::newRow("outgoing, stranger's receipt") << false << "sent"
                                                      << "stranger" << true << "sent";
        QTest::newRow("outgoing, own device's receipt") << false << "sent"
                                                        << "self" << true << "sent";
        QTest::newRow("incoming, own device's read receipt") << true << "delivered"
                                                             << "self" << true << "read";
        QTest::newRow("incoming, sender's receipt") << true << "delivered"
                                                    << "peer" << true << "delivered";
        // The receiver is entitled to send this receipt, so only the order of levels can stop it:
        // "delivered" arrives after "read" and must change nothing.
        QTest::newRow("read stays read") << false << "read"
                                         << "peer" << false << "read";
    }

    void receiptFromWhom()
    {
        QFETCH(bool, incoming);
        QFETCH(QString, status);
        QFETCH(QString, from);
        QFETCH(bool, read);
        QFETCH(QString, expected);
        vorlane::Messenger *messenger = m_fixture->messenger();
        const QString self = QString::fromLatin1(messenger->selfPkHash(true));
        // A fresh id per row, so a status raised by one row cannot carry over into the next.
        const qint64 id = m_nextId++;
        Proto::Message message;
        message.setMessageId(id);
        // Local and remote id are equal here, so the id named in the receipt fits the message by
        // either one; this test is about the sender alone.
        message.setRemoteMessageId(id);
        message.setTime(id);
        message.setIncoming(incoming);
        message.setSenderPkHash(incoming ? kReceiptPeer : self);
        message.setReceiverPkHash(incoming ? self : kReceiptPeer);
        message.setStatus(status);
        store(messenger->db(), message);

        Proto::SignalMessage receipt;
        // Any name other than "peer" or "self" falls through to the stranger.
        receipt.setSenderPkHash(from == QLatin1String("peer")       ? kReceiptPeer
                                    : from == QLatin1String("self") ? self
                                                                    : kStranger);
        // The chat the receipt is about, as the intake names it: the peer for the user's own
        // devices, the user for anyone else.
        receipt.setReceiverPkHash(from == QLatin1String("self") ? kReceiptPeer : self);
        // Which of the two id fields is set decides the level the receipt asks for; only one is
        // filled in.
        if (read)
            receipt.setReadMessageId(QString::number(id));
        else
            receipt.setDeliverMessageId(QString::number(id));
        messenger->messages()->processSignalMessages({QProtobufPersistObject::create(receipt)});
        // Compared without waiting: the new status has to be stored by the time
        // processSignalMessages returns.
        QCOMPARE(statusOf(messenger->db(), id), expected);
    }

    // A level reached is kept: a lower one changes nothing and queues no receipt.
    void statusNeverGoesBack()
    {
        vorlane::Messenger *messenger = m_fixture->messenger();
        const QString self = QString::fromLatin1(messenger->selfPkHash(true));
        const qint64 id = m_nextId++;
        Proto::Message message;
        message.setMessageId(id);
        // Differs from the local id, so the calls below, which pass the local id and no chat, find
        // the message by that id alone.
        message.setRemoteMessageId(id + 5);
        message.setTime(id);
        message.setIncoming(true);
        message.setSenderPkHash(kReceiptPeer);
        message.setReceiverPkHash(self);
        message.setStatus(QStringLiteral("persisted"));
        store(messenger->db(), message);
        // Taken after the message is stored and before its first change, so the final check counts
        // only receipts queued by the three updates below.
        const qint64 receiptsBefore = messenger->db()->signalMessages()->loadCount();
        MessageManager *messages = messenger->messages();
        // Goes from "persisted" straight to "read", skipping "delivered". This is the one call
        // that may queue a receipt.
        messages->updateMessageStatus(QString::number(id), MessageManager::MessageStatusRead);
        QCOMPARE(statusOf(messenger->db(), id), QStringLiteral("read"));
        // First a lower level, then the level already reached: neither may change the status or
        // add a receipt.
        messages->updateMessageStatus(QString::number(id), MessageManager::MessageStatusDelivered);
        messages->updateMessageStatus(QString::number(id), MessageManager::MessageStatusRead);
        QCOMPARE(statusOf(messenger->db(), id), QStringLiteral("read"));
        // The count is polled, while the status above must be right at once.
        QTRY_COMPARE(messenger->db()->signalMessages()->loadCount(), receiptsBefore + 1);
    }

    // A remote id is the sender's clock: two peers' messages can share one. Asked for by remote
    // id, only the message of the chat named is read, and without a chat neither.
    void remoteIdsWithinTheirChat_data()
    {
        // An index into the chats array of the test function, so the order there and the numbers
        // here must change together.
        QTest::addColumn<int>("chat"); // 0 none, 1 the peer's, 2 the stranger's
        QTest::addColumn<QString>("peerStatus");
        QTest::addColumn<QString>("strangerStatus");
        // Both messages fit the remote id and no chat tells them apart, so neither is raised.
        QTest::newRow("no chat") << 0 << "delivered"
                                 << "delivered";
        QTest::newRow("the peer's chat") << 1 << "read"
                                         << "delivered";
        QTest::newRow("the stranger's chat") << 2 << "delivered"
                                             << "read";
    }

    void remoteIdsWithinTheirChat()
    {
        QFETCH(int, chat);
        QFETCH(QString, peerStatus);
        QFETCH(QString, strangerStatus);
        vorlane::Messenger *messenger = m_fixture->messenger();
        const QString self = QString::fromLatin1(messenger->selfPkHash(true));
        // A remote id no local id has, one per row.
        const qint64 remoteId = 500 + (m_nextId - kId);
        // Stores a "delivered" message from the given sender under the shared remote id and
        // returns its local id, by which the checks find it.
        const auto incoming = [&](const QString &sender) {
            const qint64 id = m_nextId++;
            Proto::Message message;
            message.setMessageId(id);
            message.setRemoteMessageId(remoteId);
            message.setTime(id);
            message.setIncoming(true);
            message.setSenderPkHash(sender);
            message.setReceiverPkHash(self);
            message.setStatus(QStringLiteral("delivered"));
            store(messenger->db(), message);
            return id;
        };
        const qint64 fromPeer = incoming(kReceiptPeer);
        const qint64 fromStranger = incoming(kStranger);
        // The first entry is a default PeerData, which stands for no chat.
        const vorlane::PeerData chats[] = {
            {},
            {vorlane::PeerData::PeerTypeUser, kReceiptPeer},
            {vorlane::PeerData::PeerTypeUser, kStranger},
        };
        // The number passed matches no local id, so a message can be found only through its remote
        // id, and the chat has to pick between the two.
        messenger->messages()->updateMessageStatus(QString::number(remoteId),
                                                   MessageManager::MessageStatusRead, chats[chat]);
        QCOMPARE(statusOf(messenger->db(), fromPeer), peerStatus);
        // Both messages are checked, since raising the right one would not show that the other was
        // left alone.
        QCOMPARE(statusOf(messenger->db(), fromStranger), strangerStatus);
    }

private:
    // Only ever grows and is shared by all tests and rows of the object, so its distance from kId
    // is the number of ids handed out so far.
    qint64 m_nextId = kId;
};

VORLANE_TEST_MAIN(ReceiptsTest)
#include "ReceiptsTest.moc"
