// Where the conversation opens: the oldest incoming message of the chat that is still unread
// (persisted or delivered), whichever of the two statuses it has, and none when all is read; the
// messages of other chats and the user's own never count.
#include "ModelRecords.h"
#include "ModelTestDatabase.h"

#include "messenger/parsing/Peer.h"
#include "models/MessageListModel.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace ModelRecords;

namespace {

// Each case is a list of Row values that stored() turns into messages; the test saves them, opens
// MessageListModel on one chat and compares the unread id and the index to open at. Times are
// millisecond offsets from this base, so the order of messages in a case is set by small numbers.
// The cases differ in status, direction and chat, and each places the rows that must not count
// where counting them would change the answer.
constexpr qint64 kUnreadStart = 1700000000000;
// Serves both as the group of the stored messages and as the key of the group peer; the two must
// be equal for the chat to find its rows.
const QString kGroup = QStringLiteral("{5c8e2a94-0000-4000-8000-00000000f1r5}");

// One message of a case. The two flags at the end have defaults, so a plain message of the tested
// chat needs just the first four values.
struct Row
{
    qint64 id;
    qint64 time;
    bool fromPeer;
    const char *status;
    bool inGroup = false;
    bool otherChat = false;
};

// The direction is written twice, as sender and receiver and as the incoming flag, and both follow
// fromPeer so that they can't disagree. otherChat puts the message with a second contact.
Proto::Message stored(const Row &row)
{
    const QString own = ModelTestDatabase::kOwnKeyHash;
    const QString peer = row.otherChat ? keyHash(2) : keyHash(1);
    Proto::Message m = message(row.id, kUnreadStart + row.time, row.fromPeer ? peer : own,
                               row.fromPeer ? own : peer, QStringLiteral("m%1").arg(row.id),
                               row.inGroup ? kGroup : QString());
    m.setIncoming(row.fromPeer);
    m.setStatus(QString::fromLatin1(row.status));
    return m;
}

} // namespace

// Needed for the list to serve as a test data column; the macro has to stand outside any namespace
// and ahead of that use.
Q_DECLARE_METATYPE(QList<Row>)

class FirstUnreadTest : public QObject
{
    Q_OBJECT

private slots:
    void oldestUnreadOfTheChat_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("expected");
        // History shared by all cases, at offsets 10 to 30. None of it is unread, so an answer of
        // 1, 2 or 3 is a failure.
        const QList<Row> read {
            {1, 10, true, "read"}, {2, 20, false, "read"}, {3, 30, true, "read"}};
        QTest::newRow("all read") << read << false << QString();
        // This case and the next swap the two statuses at the same times. Looking for one status
        // before the other would give 5 in one of them.
        QTest::newRow("delivered older than persisted")
            << (read + QList<Row> {{4, 40, true, "delivered"}, {5, 50, true, "persisted"}}) << false
            << QStringLiteral("4");
        QTest::newRow("persisted older than delivered")
            << (read + QList<Row> {{4, 40, true, "persisted"}, {5, 50, true, "delivered"}}) << false
            << QStringLiteral("4");
        // The higher id is listed first, so insertion order can't produce the expected 6.
        QTest::newRow("same time: the lower id")
            << (read + QList<Row> {{7, 40, true, "delivered"}, {6, 40, true, "persisted"}}) << false
            << QStringLiteral("6");
        // Messages 4, 5 and 6 are all older than 8 but are the user's own, from another contact
        // and in a group, in that order.
        QTest::newRow("own messages sending, other chats unread")
            << (read
                + QList<Row> {{4, 5, false, "persisted"},
                              {5, 1, true, "delivered", false, true},
                              {6, 2, true, "delivered", true},
                              {8, 60, true, "delivered"}})
            << false << QStringLiteral("8");
        // Of the unread group messages, 6 at offset 45 is older than 5 at 50. Message 4 is older
        // still but outside the group, and 7 is read.
        QTest::newRow("group") << (read
                                   + QList<Row> {{4, 1, true, "delivered"},
                                                 {5, 50, true, "delivered", true},
                                                 {6, 45, true, "persisted", true},
                                                 {7, 40, true, "read", true}})
                               << true << QStringLiteral("6");
    }

    void oldestUnreadOfTheChat()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(bool, group);
        QFETCH(QString, expected);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        QList<Proto::Message> messages;
        for (const Row &row : rows)
            messages.append(stored(row));
        QVERIFY(db.store(DatabaseManager::PersistorMessages, records(messages)));
        vorlane::Peer peer(vorlane::PeerData {group ? vorlane::PeerData::PeerTypeGroup
                                                    : vorlane::PeerData::PeerTypeUser,
                                              group ? kGroup : keyHash(1)});
        MessageListModel model;
        model.setEnvironment(&db);
        // Attached before the peer is set, so it sees the whole setup, which must announce the
        // index once, also when nothing is unread.
        QSignalSpy index(&model, &MessageListModel::firstUnreadMessageIndexChanged);
        model.setPeer(&peer);
        model.setPersistor(db.db()->messages());
        QCOMPARE(model.firstUnreadMessageId(), expected);
        QCOMPARE(index.count(), 1);
        if (expected.isEmpty()) {
            QCOMPARE(model.firstUnreadMessageIndex(), -1);
            return;
        }
        // The page opens at the row just older than it, or at it when it is the oldest row.
        int row = -1;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.data(model.index(r, 0), MessageListModel::MessageIdRole).toString()
                == expected)
                row = r;
        QVERIFY(row >= 0);
        // With messages 1 to 5 shown newest first, id 4 is row 1, so the index is 2.
        QCOMPARE(model.firstUnreadMessageIndex(), row + 1 < model.rowCount() ? row + 1 : row);
    }
};

VORLANE_TEST_MAIN(FirstUnreadTest)
#include "FirstUnreadTest.moc"
