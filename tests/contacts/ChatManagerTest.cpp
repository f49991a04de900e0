// The chat manager over a real account database: the chat rows it derives from message events,
// read back from the table (SQL through Python's sqlite3) and as records.

#include "ContactsFixture.h"

#include "../database/DatabaseOracle.h"

#include "contacts/ChatManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/user.qpb.h"

#include "support/FixtureTexts.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using dwel::persistor::ConditionUtil;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;
using vorlane::ChatManager;

namespace {

// The seeded group row, the `gin` messages and the lookup of chat G share this one uuid; if they
// differed, the messages would belong to no stored chat.
const QString kGroup = QStringLiteral("5f0c2a94-1d7e-4c55-9d8b-2f8e1b3c6a70");

// Turns the letters of the scripts into peer hashes. F maps to the user's own hash, because the
// favourites chat is a chat with oneself. G is absent, since a group is found by its uuid. An
// unknown letter yields an empty string and raises no error here.
QString hashOfChat(const QString &name)
{
    if (name == QLatin1String("A"))
        return TestHashes::alice();
    if (name == QLatin1String("B"))
        return TestHashes::bob();
    if (name == QLatin1String("F"))
        return TestHashes::own();
    return {};
}

} // namespace

// Runs a ChatManager against a real database and checks the chat rows it keeps up to date as
// messages are stored, edited, removed and read. Most tests describe their events as short text
// steps: apply() turns a step into database writes or a manager call and then settles, and
// chatOf() loads the resulting row. The table-driven tests fold those rows into one string, so a
// mismatch shows the whole state at once. init() builds a new database, manager and three empty
// chats for each row of data, and cleanup() takes them down in reverse order.
class ChatManagerTest : public QObject
{
    Q_OBJECT

private:
    // Owns the database that m_chats works on through a raw pointer, so it has to be created
    // before the manager and outlive it.
    std::unique_ptr<DatabaseFixture> m_fixture;
    std::unique_ptr<ChatManager> m_chats;
    // The manager is given the address of this object and of m_badge. Both live as long as the
    // test object, so they are still there when cleanup() destroys the manager.
    FakeChatEnvironment m_environment;
    RecordingBadge m_badge;

    // Valid only between init() and cleanup(), as it dereferences the fixture.
    DatabaseManager *db() const { return m_fixture->db(); }

    // Stores a chat row without any message. Callers fill either the contact hash or the group
    // uuid and leave the other empty, which is how the two kinds of chat are told apart.
    // lmIncoming starts as true, the same value an emptied chat is expected to show.
    void addChat(qint64 id, const QString &contact, const QString &group, const QString &name)
    {
        Proto::Chat chat;
        chat.setChatId(id);
        chat.setContactPkHash(contact);
        chat.setGroupUuid(group);
        chat.setName(name);
        chat.setLmIncoming(true);
        QVERIFY(db()->wchats()->persist({QProtobufPersistObject::create(chat)}));
    }

    // Loads the row anew on each call, by groupUuid for G and by contactPkHash for the other
    // letters. The result is null when no such row exists, so tests check it before reading where
    // the row may be absent.
    QSharedPointer<Proto::Chat> chatOf(const QString &name)
    {
        const bool group = name == QLatin1String("G");
        return QProtobufPersistObject::cast<Proto::Chat>(db()->chats()->loadByUnique(
            group ? QStringLiteral("groupUuid") : QStringLiteral("contactPkHash"),
            group ? kGroup : hashOfChat(name)));
    }

    // One event of the table's scripts; see the rows for the forms.
    void apply(const QString &step)
    {
        // Words are split at spaces, so a message text in a script has to be a single word.
        // value(0) gives an empty verb for an empty step instead of asserting, and that step then
        // fails as unknown.
        const QStringList w = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = w.value(0);
        if (verb == QLatin1String("in") || verb == QLatin1String("out")
            || verb == QLatin1String("gin")) {
            // in <chat> <id> <time> <status> <text> | out <chat> <id> <time> <text>
            // gin <id> <time> <text> (a group message from A)
            Proto::Message message;
            // The direction decides which side holds the chat's hash: `in A 10 100 delivered
            // hello` becomes message 10 from Alice to the user at time 100, while `out A 11 200
            // reply` has the user as sender and Alice as receiver. A group message has an empty
            // receiver and carries the uuid instead.
            if (verb == QLatin1String("in"))
                message = makeMessage(w[2].toLongLong(), hashOfChat(w[1]), TestHashes::own(),
                                      w[3].toLongLong(), true, w[4], w[5]);
            else if (verb == QLatin1String("out"))
                message = makeMessage(w[2].toLongLong(), TestHashes::own(), hashOfChat(w[1]),
                                      w[3].toLongLong(), false, QStringLiteral("sent"), w[4]);
            else
                message = makeMessage(w[1].toLongLong(), TestHashes::alice(), QString(),
                                      w[2].toLongLong(), true, QStringLiteral("delivered"), w[3],
                                      kGroup);
            // A failing QVERIFY returns from apply() alone, not from the test that called it,
            // which is why the callers look at currentTestFailed() after each step.
            QVERIFY(m_fixture->storeMessage(message));
        } else if (verb == QLatin1String("note")) {
            // note <id> <time> <status> <text> <incoming>: from the user to the user, written
            // here (0) or on another device (1).
            QVERIFY(m_fixture->storeMessage(makeMessage(w[1].toLongLong(), TestHashes::own(),
                                                        TestHashes::own(), w[2].toLongLong(),
                                                        w[5] == QLatin1String("1"), w[3], w[4])));
        } else if (verb == QLatin1String("batch")) {
            // batch <chat>:<id>:<time> ...: incoming delivered messages stored in one write.
            Persistor::ObjectPtrVector objects;
            // Starts at 1 to skip the verb. The text is made from the id, so `A:12:300` gives
            // message 12 with the text m12.
            for (int i = 1; i < w.size(); ++i) {
                const QStringList p = w[i].split(QLatin1Char(':'));
                objects.append(QProtobufPersistObject::create(makeMessage(
                    p[1].toLongLong(), hashOfChat(p[0]), TestHashes::own(), p[2].toLongLong(), true,
                    QStringLiteral("delivered"), QStringLiteral("m") + p[1])));
            }
            // All messages go into a single persist call, so one change can name several chats,
            // and one chat more than once.
            QVERIFY(db()->wmessages()->persist(objects));
        } else if (verb == QLatin1String("commit")) {
            // commit <chat>:<id>:<time> ...: incoming messages stored one write each and then
            // marked delivered, all in one transaction, as a fetched batch is.
            const auto transaction = db()->beginWritableTransaction();
            for (int i = 1; i < w.size(); ++i) {
                const QStringList p = w[i].split(QLatin1Char(':'));
                // The message is first stored as persisted and turned to delivered by a second
                // write, so each message of a commit touches the table twice before the
                // transaction ends.
                Proto::Message message = makeMessage(
                    p[1].toLongLong(), hashOfChat(p[0]), TestHashes::own(), p[2].toLongLong(), true,
                    QStringLiteral("persisted"), QStringLiteral("m") + p[1]);
                QVERIFY(db()->wmessages()->persist({QProtobufPersistObject::create(message)}));
                message.setStatus(QStringLiteral("delivered"));
                // Updates the status column alone, unlike the edit and read steps, which write the
                // whole message back.
                QVERIFY(db()->wmessages()->updateFields({QProtobufPersistObject::create(message)},
                                                        {QStringLiteral("status")}, -1));
            }
            // Ends the transaction after the last message, so the writes above become one commit.
            // The settle() at the end of the step therefore follows the whole group and not its
            // single writes.
            db()->endWritableTransaction(transaction, true);
        } else if (verb == QLatin1String("edit") || verb == QLatin1String("read")) {
            // The stored message is loaded, changed in one field and written back whole, so its
            // time, parties and the remaining fields keep their values.
            const auto message = QProtobufPersistObject::cast<Proto::Message>(
                db()->wmessages()->loadById(w[1].toLongLong()));
            // Catches a script that names an id which was never stored or has already been
            // removed.
            QVERIFY(message);
            if (verb == QLatin1String("edit"))
                message->setText(w[2]);
            else
                message->setStatus(QStringLiteral("read"));
            // Persisting under an existing id replaces the row. The edit rows rely on this: after
            // `edit 10 changed` the unread count is still 1.
            QVERIFY(db()->wmessages()->persist({QProtobufPersistObject::create(*message)}));
        } else if (verb == QLatin1String("edits")) {
            // edits <id>:<text> ...: new texts stored in one write.
            Persistor::ObjectPtrVector objects;
            // Each turn loads the message from the database, where the earlier edits of this step
            // are not yet written. With `edits 10:first 10:second` the write thus holds two
            // versions of message 10, both based on the stored one, and the later has to win.
            for (int i = 1; i < w.size(); ++i) {
                const QStringList p = w[i].split(QLatin1Char(':'));
                const auto message = QProtobufPersistObject::cast<Proto::Message>(
                    db()->wmessages()->loadById(p[0].toLongLong()));
                QVERIFY(message);
                message->setText(p[1]);
                objects.append(QProtobufPersistObject::create(*message));
            }
            QVERIFY(db()->wmessages()->persist(objects));
        } else if (verb == QLatin1String("remove")) {
            QVERIFY(db()->wmessages()->removeById(w[1].toLongLong()));
        } else if (verb == QLatin1String("clear")) {
            // Matches messages with the hash on either side, so both directions of the chat go.
            // Two effects to know when adding scripts: a group message from A also has A as sender
            // and would be removed by `clear A`, and `clear F` would match every message the user
            // is a party of.
            const auto sender = ConditionUtil::make(QStringLiteral("senderPkHash"),
                                                    hashOfChat(w[1]), ConditionUtil::Equal);
            const auto receiver = ConditionUtil::make(QStringLiteral("receiverPkHash"),
                                                      hashOfChat(w[1]), ConditionUtil::Equal);
            QVERIFY(db()->wmessages()->remove(
                ConditionUtil::unionAll({&sender, &receiver}, ConditionUtil::Or)));
        } else if (verb == QLatin1String("readall")) {
            // Goes through the manager instead of the table, so the step covers the manager's
            // choice of which messages to mark. F takes this path too, as a user peer with the own
            // hash.
            m_chats->readAllMessagesInChat(hashOfChat(w[1]), vorlane::PeerData::PeerTypeUser);
        } else {
            // A misspelt verb fails the test instead of being skipped, which could leave the
            // expected state true by accident.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // Settles once per step, so the next step starts from the chat rows this one led to.
        DatabaseFixture::settle();
    }

private slots:
    void init()
    {
        // Has to come first, since db() reads the fixture and the manager takes the database
        // pointer in its constructor.
        m_fixture = std::make_unique<DatabaseFixture>();
        // Only the database is real; the other four arguments are null. The own-message row of
        // senderName_data() depends on this, as it expects an empty name without an account.
        m_chats = std::make_unique<ChatManager>(nullptr, db(), nullptr, nullptr, nullptr);
        // Qt Test uses the same test object for all functions and rows, so the ids marked read by
        // an earlier row are dropped here. The pointers have to be set after this assignment,
        // which would overwrite them.
        m_environment = FakeChatEnvironment();
        m_environment.db = db();
        m_environment.chats = m_chats.get();
        m_chats->setEnvironment(&m_environment);
        // Cleared before the sink is handed over, so the numbers recorded from here on come from
        // the new manager.
        m_badge.numbers.clear();
        m_chats->setBadgeSink(&m_badge);
        // The ids matter: commitRecountsEachChatOnce() names chats 1 and 2, and
        // messageWithoutChatCreatesNone() counts on exactly three rows.
        addChat(1, TestHashes::alice(), QString(), QStringLiteral("Alice"));
        addChat(2, TestHashes::bob(), QString(), QStringLiteral("Bob"));
        addChat(3, QString(), kGroup, QStringLiteral("Group"));
        DatabaseFixture::settle();
    }

    void cleanup()
    {
        // The manager goes first, while the database it points to still exists.
        m_chats.reset();
        m_fixture.reset();
    }

    // Each row gives a script and the state it must end in. In `A=11/two/1/2 B=0/0 G=0/0 total=2`
    // chat A shows incoming message 11 with the text two and has two unread messages.
    void events_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Chat A: newest message id, its text, incoming, unread; chat B and the group: newest
        // id and unread; the total.
        QTest::addColumn<QString>("expected");

        QTest::newRow("incoming") << QStringList {u"in A 10 100 delivered hello"_s}
                                  << u"A=10/hello/1/1 B=0/0 G=0/0 total=1"_s;
        // Message 11 has the user as sender, so chat A can be found by the receiver only. It
        // becomes the newest and turns the incoming flag to 0, while the count stays at the 1 from
        // message 10.
        QTest::newRow("own message cached by receiver, not counted")
            << QStringList {u"in A 10 100 delivered hello"_s, u"out A 11 200 reply"_s}
            << u"A=11/reply/0/1 B=0/0 G=0/0 total=1"_s;
        // The newest message is chosen by time and not by id: 10 at time 200 stays ahead of 11 at
        // time 100. The late arrival still counts as unread, even with the status sent.
        QTest::newRow("older message does not replace the newest")
            << QStringList {u"in A 10 200 delivered new"_s, u"in A 11 100 sent old"_s}
            << u"A=10/new/1/2 B=0/0 G=0/0 total=2"_s;
        QTest::newRow("edit of the newest")
            << QStringList {u"in A 10 100 delivered hello"_s, u"edit 10 changed"_s}
            << u"A=10/changed/1/1 B=0/0 G=0/0 total=1"_s;
        // Message 10 is not the one the chat shows, so its new text must not reach the row.
        QTest::newRow("edit of an older message")
            << QStringList {u"in A 10 100 delivered one"_s, u"in A 11 200 delivered two"_s,
                            u"edit 10 changed"_s}
            << u"A=11/two/1/2 B=0/0 G=0/0 total=2"_s;
        // The write lists the older message first and the newest last; the row has to take y from
        // message 11, and two edits must not raise the count.
        QTest::newRow("edits of the newest and an older message in one write")
            << QStringList {u"in A 10 100 delivered one"_s, u"in A 11 200 delivered two"_s,
                            u"edits 10:x 11:y"_s}
            << u"A=11/y/1/2 B=0/0 G=0/0 total=2"_s;
        QTest::newRow("the latter of two edits of one message in one write")
            << QStringList {u"in A 10 100 delivered one"_s, u"edits 10:first 10:second"_s}
            << u"A=10/second/1/1 B=0/0 G=0/0 total=1"_s;
        // The row has to go back to message 10 by looking at the remaining messages, and the count
        // drops from 2 to 1.
        QTest::newRow("removed newest falls back and is no longer counted")
            << QStringList {u"in A 10 100 delivered one"_s, u"in A 11 200 delivered two"_s,
                            u"remove 11"_s}
            << u"A=10/one/1/1 B=0/0 G=0/0 total=1"_s;
        // An empty chat shows id 0, no text, the incoming flag set and nothing unread.
        QTest::newRow("removed only message empties the cache")
            << QStringList {u"in A 10 100 delivered one"_s, u"remove 10"_s}
            << u"A=0//1/0 B=0/0 G=0/0 total=0"_s;
        // Before the clearing the newest message is the user's own, with the incoming flag at 0;
        // the expected 1 shows that emptying the chat sets the flag back. Chat B keeps its message
        // and count.
        QTest::newRow("cleared chat")
            << QStringList {u"in A 10 100 delivered one"_s, u"out A 11 200 two"_s,
                            u"in B 12 300 delivered three"_s, u"clear A"_s}
            << u"A=0//1/0 B=12/1 G=0/0 total=1"_s;
        // Reading the older message lowers the count from 2 to 1 and leaves the newest message as
        // it was.
        QTest::newRow("read receipt") << QStringList {u"in A 10 100 delivered one"_s,
                                                      u"in A 11 200 delivered two"_s, u"read 10"_s}
                                      << u"A=11/two/1/1 B=0/0 G=0/0 total=1"_s;
        // Only message 10 was delivered, so only it is read. Message 11 with the status sent keeps
        // A at 1, and with the one in B the total is 2.
        QTest::newRow("read-all leaves sent ones unread")
            << QStringList {u"in A 10 100 delivered one"_s, u"in A 11 200 sent two"_s,
                            u"in B 12 300 delivered three"_s, u"readall A"_s}
            << u"A=11/two/1/1 B=12/1 G=0/0 total=2"_s;
        // Both messages have Alice as sender, and the group's is the later one. Chat A must still
        // show message 10, so a match by sender alone is not enough.
        QTest::newRow("group and one-to-one messages of one member")
            << QStringList {u"in A 10 100 delivered direct"_s, u"gin 11 200 ingroup"_s}
            << u"A=10/direct/1/1 B=0/0 G=11/1 total=2"_s;
        // A gets messages 10 and 12 and shows the later one, B gets 11, and the total is 2 + 1 =
        // 3.
        QTest::newRow("a batch updates every chat in it")
            << QStringList {u"batch A:10:100 B:11:200 A:12:300"_s}
            << u"A=12/m12/1/2 B=11/1 G=0/0 total=3"_s;
        // Expects the same state as the batch row: how the messages were written must make no
        // difference to the chats.
        QTest::newRow("a commit of single writes updates every chat in it")
            << QStringList {u"commit A:10:100 B:11:200 A:12:300"_s}
            << u"A=12/m12/1/2 B=11/1 G=0/0 total=3"_s;
        // Shows that nothing from the finished commit lingers: after the removal the chat falls
        // back to message 10 and counts 1.
        QTest::newRow("a removal after a commit of single writes")
            << QStringList {u"commit A:10:100 A:11:200"_s, u"remove 11"_s}
            << u"A=10/m10/1/1 B=0/0 G=0/0 total=1"_s;
    }

    // The chats that the separate writes of one commit name are recomputed once each, not once per
    // write: each row is written for its newest message and for its count, each sender without a
    // profile is asked for once, and the total and the badge follow once.
    void commitRecountsEachChatOnce()
    {
        // The spies are set up after init() has stored its chats, so they see just the writes and
        // requests of the commit below.
        QSignalSpy updated(db()->chats().data(), &Persistor::updated);
        QSignalSpy wanted(m_chats.get(), &ChatManager::profileWanted);
        // The sink may already hold numbers, so only those added after this point are compared.
        const qsizetype badgeSettings = m_badge.numbers.size();
        apply(u"commit A:10:100 B:11:200 A:12:300 A:13:400 B:14:500 A:15:600"_s);
        // Four messages for A and two for B give 6. The one-element list also rules out partial
        // totals on the way.
        QCOMPARE(m_badge.numbers.mid(badgeSettings), QList<qint64> {6});
        // Six messages but two senders, Alice and Bob, so two requests.
        QCOMPARE(wanted.size(), 2);
        // Counts the writes per chat over all signals, since one signal can carry several rows.
        QMap<qint64, int> writes;
        for (const QList<QVariant> &signal : std::as_const(updated)) {
            for (const auto &object : signal.first().value<Persistor::ObjectPtrVector>())
                ++writes[QProtobufPersistObject::cast<Proto::Chat>(object)->chatId()];
        }
        // Two writes for each chat, where two per message would give chat 1 eight. Comparing the
        // whole map also shows that the group, chat 3, was not written at all.
        QCOMPARE(writes, (QMap<qint64, int> {{1, 2}, {2, 2}}));
        QCOMPARE(chatOf(u"A"_s)->lmMessageId(), 15);
        QCOMPARE(chatOf(u"A"_s)->unreadCount(), 4);
        QCOMPARE(chatOf(u"B"_s)->lmMessageId(), 14);
        QCOMPARE(chatOf(u"B"_s)->unreadCount(), 2);
        QCOMPARE(m_chats->totalUnread(), 6);
    }

    void events()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        for (const QString &step : steps) {
            apply(step);
            // Stops at the first failed step; the comparison below would otherwise report a
            // follow-up error.
            if (QTest::currentTestFailed())
                return;
        }
        const auto a = chatOf(QStringLiteral("A"));
        const auto b = chatOf(QStringLiteral("B"));
        const auto g = chatOf(QStringLiteral("G"));
        QVERIFY(a && b && g);
        // Each arg() call fills the lowest marker left, including one inside text already
        // inserted, so the texts in the scripts must not contain a percent sign followed by a
        // digit.
        const QString actual = QStringLiteral("A=%1/%2/%3/%4 B=%5/%6 G=%7/%8 total=%9")
                                   .arg(a->lmMessageId())
                                   .arg(a->lmText())
                                   .arg(int(a->lmIncoming()))
                                   .arg(a->unreadCount())
                                   .arg(b->lmMessageId())
                                   .arg(b->unreadCount())
                                   .arg(g->lmMessageId())
                                   .arg(g->unreadCount())
                                   .arg(m_chats->totalUnread());
        QCOMPARE(actual, expected);
        // The indexed column agrees with the record, as another reader of the file sees it.
        const QJsonValue stored = DatabaseOracle::scalar(
            m_fixture->path(),
            QStringLiteral("SELECT lmMessageId FROM chats WHERE contactPkHash = ?"),
            {TestHashes::alice()});
        // The conversion by way of QVariant accepts the id as a JSON number or as text.
        QCOMPARE(stored.toVariant().toLongLong(), a->lmMessageId());
        // Guards the last() below, which must not be called on an empty list.
        QVERIFY(!m_badge.numbers.isEmpty());
        QCOMPARE(m_badge.numbers.last(), m_chats->totalUnread());
    }

    // The favourites chat, keyed by the user's own hash, is what the user wrote to the user: its
    // newest message, unread count and read-all leave the chats with others alone, though the
    // user is a party of all of their messages.
    void favoritesHoldsOnlyNotes_data()
    {
        QTest::addColumn<QStringList>("steps");
        // The favourites chat: newest id, its text, unread; chat A: newest id, unread; the ids
        // marked read.
        QTest::addColumn<QString>("expected");

        // The user is the receiver of this message, and still the favourites chat stays empty.
        QTest::newRow("a message from A")
            << QStringList {u"in A 10 100 delivered hello"_s} << u"F=0//0 A=10/1 read="_s;
        // The note is older than both messages with A and has the user's hash on both sides. The
        // favourites chat has to show it, although later messages also name the user.
        QTest::newRow("a note older than the messages with A")
            << QStringList {u"in A 11 200 delivered hi"_s, u"out A 12 300 reply"_s,
                            u"note 10 100 sent mine 0"_s}
            << u"F=10/mine/0 A=12/1 read="_s;
        // The note was written on another device, so it arrives as incoming and counts 1, in the
        // favourites chat and not in A.
        QTest::newRow("a note from another device counts until read")
            << QStringList {u"in A 10 100 delivered hi"_s, u"note 11 200 delivered mine 1"_s}
            << u"F=11/mine/1 A=10/1 read="_s;
        // With the note gone, the search for the next newest must not pick message 11, which the
        // user merely received.
        QTest::newRow("the removed note leaves no other chat's message")
            << QStringList {u"note 10 100 sent mine 0"_s, u"in A 11 200 delivered hi"_s,
                            u"remove 10"_s}
            << u"F=0//0 A=11/1 read="_s;
        // Just id 11 is marked read; message 10 in A also has the user as receiver and stays
        // unread.
        QTest::newRow("read-all reads the notes only")
            << QStringList {u"in A 10 100 delivered hi"_s, u"note 11 200 delivered mine 1"_s,
                            u"readall F"_s}
            << u"F=11/mine/0 A=10/1 read=11"_s;
    }

    void favoritesHoldsOnlyNotes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        // The favourites chat has to exist before the steps run, since a message without a chat
        // creates none.
        m_chats->createFavorites();
        for (const QString &step : steps) {
            apply(step);
            if (QTest::currentTestFailed())
                return;
        }
        const auto f = chatOf(QStringLiteral("F"));
        const auto a = chatOf(QStringLiteral("A"));
        QVERIFY(f && a);
        // The ids appear in the order in which they were marked, so a row with several would have
        // to list them that way.
        QStringList read;
        for (const qint64 id : std::as_const(m_environment.marked))
            read.append(QString::number(id));
        QCOMPARE(QStringLiteral("F=%1/%2/%3 A=%4/%5 read=%6")
                     .arg(f->lmMessageId())
                     .arg(f->lmText())
                     .arg(f->unreadCount())
                     .arg(a->lmMessageId())
                     .arg(a->unreadCount())
                     .arg(read.join(QLatin1Char(','))),
                 expected);
    }

    // A favourites row that shows another chat's message is put right at the next login.
    void loginRefreshesFavorites()
    {
        m_chats->createFavorites();
        apply(QStringLiteral("note 10 100 sent mine 0"));
        apply(QStringLiteral("in A 11 200 delivered hello"));
        auto f = chatOf(QStringLiteral("F"));
        // Gives the row the id and text of message 11, which belongs to chat A, and a count that
        // no note accounts for.
        f->setLmMessageId(11);
        f->setLmText(QStringLiteral("hello"));
        f->setUnreadCount(1);
        QVERIFY(db()->wchats()->persist({QProtobufPersistObject::create(*f)}));
        // Stands for the login. The row is loaded again afterwards, and its values must come from
        // the note: id 10, its text, and 0 unread because the user wrote it here.
        m_chats->onSyncCompleted();
        f = chatOf(QStringLiteral("F"));
        QCOMPARE(f->lmMessageId(), 10);
        QCOMPARE(f->lmText(), QStringLiteral("mine"));
        QCOMPARE(f->unreadCount(), 0);
    }

    // Emptying a chat clears the sender's hash and name but leaves lmTime at the removed message's
    // 1234 instead of setting it to 0.
    void emptiedChatKeepsItsTime()
    {
        apply(QStringLiteral("in A 10 1234 delivered one"));
        QCOMPARE(chatOf(QStringLiteral("A"))->lmTime(), 1234);
        apply(QStringLiteral("remove 10"));
        const auto a = chatOf(QStringLiteral("A"));
        QCOMPARE(a->lmTime(), 1234);
        QCOMPARE(a->lmSenderPkHash(), QString());
        QCOMPARE(a->lmSenderName(), QString());
    }

    void messageWithoutChatCreatesNone()
    {
        // A hash in the same URL alphabet as the others, but of a peer that has no chat row.
        const QString stranger
            = QString::fromLatin1(QCryptographicHash::hash("stranger", QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding));
        QVERIFY(m_fixture->storeMessage(makeMessage(10, stranger, TestHashes::own(), 100, true,
                                                    QStringLiteral("delivered"), u"x"_s)));
        DatabaseFixture::settle();
        // Still the three rows from init(): the message is stored, but no chat is made for it.
        QCOMPARE(db()->chats()->loadCount(), 3);
        // That handler leaves the total alone; the next recount has no chat filter.
        QCOMPARE(m_chats->totalUnread(), 0);
        // The full recount includes the stranger's message, so the total can be higher than the
        // sum of the chats' own counts.
        m_chats->updateTotalUnreadCount();
        QCOMPARE(m_chats->totalUnread(), 1);
    }

    // An empty profileName means that no user row is stored. The last column is the number of
    // times the sender's profile is asked for.
    void senderName_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("contactName");
        QTest::addColumn<bool>("nameEdited");
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("profileRequests");

        // A name the user edited wins over the sender's public profile name.
        QTest::newRow("edited contact name")
            << false << u"Mine"_s << true << u"Public"_s << u"Mine"_s << 0;
        QTest::newRow("profile over an unedited name")
            << false << u"Mine"_s << false << u"Public"_s << u"Public"_s << 0;
        // The unedited contact name is not used even when there is nothing better: the result is
        // the placeholder text and one request for the profile.
        QTest::newRow("neither") << false << u"Mine"_s << false << u""_s << u"Unknown contact"_s
                                 << 1;
        QTest::newRow("own message: the account's name, without an account empty")
            << true << u"Mine"_s << true << u"Public"_s << u""_s << 0;
    }

    void senderName()
    {
        QFETCH(bool, own);
        QFETCH(QString, contactName);
        QFETCH(bool, nameEdited);
        QFETCH(QString, profileName);
        QFETCH(QString, expected);
        QFETCH(int, profileRequests);
        // The contact and the user row are stored under this same hash, so the own-message row
        // also shows that the user's own entries are not taken for the name.
        const QString sender = own ? TestHashes::own() : TestHashes::alice();
        Proto::Contact contact;
        contact.setContactId(1);
        contact.setPkHash(sender);
        contact.setName(contactName);
        contact.setNameEdited(nameEdited);
        QVERIFY(db()->wcontacts()->persist({QProtobufPersistObject::create(contact)}));
        if (!profileName.isEmpty()) {
            Proto::User user;
            user.setUserId(1);
            user.setPkHash(sender);
            user.setName(profileName);
            QVERIFY(db()->wusers()->persist({QProtobufPersistObject::create(user)}));
        }
        // Set up after the contact and user rows are written, so the count covers the message
        // alone.
        QSignalSpy wanted(m_chats.get(), &ChatManager::profileWanted);
        // Alice is the receiver in both cases, so the message belongs to chat A whether the user
        // or Alice sent it.
        QVERIFY(m_fixture->storeMessage(makeMessage(10, sender, TestHashes::alice(), 100, !own,
                                                    QStringLiteral("delivered"), u"x"_s)));
        DatabaseFixture::settle();
        const auto a = chatOf(QStringLiteral("A"));
        QCOMPARE(a->lmMessageId(), 10);
        QCOMPARE(a->lmSenderName(), expected);
        QCOMPARE(wanted.size(), profileRequests);
        // The contact was stored without the flag, so finding it set shows that the manager wrote
        // it for the sender of an incoming message.
        if (!own) {
            const auto stored = QProtobufPersistObject::cast<Proto::Contact>(
                db()->contacts()->loadByUnique(QStringLiteral("pkHash"), sender));
            QVERIFY(stored->hasMessages());
        }
    }

    void badgeFollowsEveryRecount()
    {
        QSignalSpy changed(m_chats.get(), &ChatManager::totalUnreadChanged);
        m_chats->updateTotalUnreadCount();
        m_chats->updateTotalUnreadCount();
        // Both recounts give 0, and the badge is told each time, while totalUnreadChanged stays
        // silent because the number did not change.
        QCOMPARE(m_badge.numbers.mid(m_badge.numbers.size() - 2), (QList<qint64> {0, 0}));
        QCOMPARE(changed.size(), 0);
        apply(QStringLiteral("in A 10 100 delivered one"));
        apply(QStringLiteral("in B 11 200 delivered two"));
        // The total goes from 0 to 1 to 2, one signal for each step.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().toLongLong(), 2);
        QCOMPARE(m_badge.numbers.last(), 2);
    }

    void checkUnreadRepairsOwnHashes()
    {
        // An own message stored by an older writer under the standard alphabet.
        QVERIFY(
            m_fixture->storeMessage(makeMessage(10, TestHashes::ownStandard(), TestHashes::alice(),
                                                100, false, QStringLiteral("sent"), u"x"_s)));
        QVERIFY(m_fixture->storeMessage(makeMessage(11, TestHashes::alice(), TestHashes::own(), 200,
                                                    true, QStringLiteral("delivered"), u"y"_s)));
        DatabaseFixture::settle();
        // A stale count is repaired; a chat stored with 0 is not looked at.
        auto b = chatOf(QStringLiteral("B"));
        // Bob has no messages here, so the right count is 0 and the stored 7 is stale.
        b->setUnreadCount(7);
        QVERIFY(db()->wchats()->persist({QProtobufPersistObject::create(*b)}));
        m_chats->checkUnreadForChats();
        DatabaseFixture::settle();
        const auto repaired
            = QProtobufPersistObject::cast<Proto::Message>(db()->messages()->loadById(10));
        // The sender is rewritten in the form of the own hash used elsewhere, which the lookups by
        // hash compare with.
        QCOMPARE(repaired->senderPkHash(), TestHashes::own());
        QCOMPARE(chatOf(QStringLiteral("B"))->unreadCount(), 0);
        QCOMPARE(chatOf(QStringLiteral("A"))->unreadCount(), 1);
        QCOMPARE(m_chats->totalUnread(), 1);
    }

    // Chats made by other writers hold ids around the clock's now (a group's chat, a contact's,
    // made in the same millisecond or ahead of the clock): the favourites chat takes one of its
    // own and replaces none of them.
    void favoritesTakesAFreeId()
    {
        const qint64 before = db()->chats()->loadCount();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Chat ids are compared with a clock in milliseconds, so 3000 of them cover about three
        // seconds ahead of now, enough for the clock to still be among them when the favourites
        // chat is created.
        constexpr int count = 3000;
        const auto others = groupChats(now, count);
        const auto transaction = db()->beginWritableTransaction();
        // The result of persist() is passed on as the flag that decides whether the transaction is
        // kept.
        db()->endWritableTransaction(transaction, db()->wchats()->persist(others));
        QCOMPARE(db()->chats()->loadCount(), before + count);
        m_chats->createFavorites();
        // One row more means that none of the others was replaced, as persisting under a taken id
        // would have left the number unchanged.
        QCOMPARE(db()->chats()->loadCount(), before + count + 1);
        const auto favorites = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), TestHashes::own()));
        QVERIFY(favorites);
        QVERIFY(favorites->chatId() >= now + count);
    }

    // The favourites chat's name after a language switch to Russian: a default name (empty, the
    // untranslated id, the default of any language) is written in Russian, a chosen one stays;
    // nothing is told to the own devices.
    void favoritesNameFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("renamed");
        const QString russian = QStringLiteral("Избранное");
        QTest::newRow("English default") << "Favorites" << russian;
        QTest::newRow("Arabic default") << "المفضلة" << russian;
        QTest::newRow("untranslated id") << "Chat.Favorite" << russian;
        QTest::newRow("empty") << "" << russian;
        QTest::newRow("already Russian") << russian << russian;
        QTest::newRow("chosen") << "Saved"
                                << "Saved";
        // The whole name is compared with the defaults, so a name that merely contains one counts
        // as chosen.
        QTest::newRow("a default within a chosen name") << "My Favorites"
                                                        << "My Favorites";
    }

    void favoritesNameFollowsTheLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, renamed);
        // Supplies the text for the id Chat.Favorite; without it the id itself becomes the name,
        // as favorites() expects.
        FixtureTexts texts({{"Chat.Favorite", {QStringLiteral("Favorites")}}});
        m_chats->setFavoritesDefaultNames(
            {QStringLiteral("Favorites"), QStringLiteral("Избранное"), QStringLiteral("المفضلة")});
        m_chats->createFavorites();
        QSignalSpy update(m_chats.get(), &ChatManager::favoritesUpdateWanted);
        // Puts the row's name in place; false keeps the change from being announced to the other
        // devices.
        m_chats->updateFavoritesName(stored, false);
        // Swapping the text stands for the language switch. It has to come before the translation,
        // which reads the text now in force.
        texts.setTexts({{"Chat.Favorite", {QStringLiteral("Избранное")}}});
        m_chats->translateFavoritesName();
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), TestHashes::own()));
        QCOMPARE(chat->name(), renamed);
        QCOMPARE(update.size(), 0);
    }

    void favorites()
    {
        QSignalSpy update(m_chats.get(), &ChatManager::favoritesUpdateWanted);
        m_chats->createFavorites();
        // The second call must find the existing chat; the check below expects a single row.
        m_chats->createFavorites();
        const auto chats
            = db()->chats()->loadByField(QStringLiteral("contactPkHash"), TestHashes::own());
        QCOMPARE(chats.size(), 1);
        auto chat = QProtobufPersistObject::cast<Proto::Chat>(chats.first());
        QVERIFY(chat->favorites());
        QCOMPARE(chat->name(), QStringLiteral("Chat.Favorite"));

        // Setting the name the chat already has is no change and is not announced.
        m_chats->updateFavoritesName(QStringLiteral("Chat.Favorite"));
        QCOMPARE(update.size(), 0);
        // The name does change here, but the false argument suppresses the signal. The next call
        // leaves the argument out and is announced once, with the new name as its content.
        m_chats->updateFavoritesName(QStringLiteral("Notes"), false);
        QCOMPARE(update.size(), 0);
        m_chats->updateFavoritesName(QStringLiteral("Saved"));
        QCOMPARE(update.size(), 1);
        QCOMPARE(update.first().first().value<QJsonObject>(),
                 (QJsonObject {{QStringLiteral("name"), QStringLiteral("Saved")}}));
        // A name the user chose survives the language switch and a second creation.
        m_chats->translateFavoritesName();
        m_chats->createFavorites();
        chat = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), TestHashes::own()));
        QCOMPARE(chat->name(), QStringLiteral("Saved"));

        // An emptied name gets the default again at the next translation, without a message.
        m_chats->updateFavoritesName(QString(), false);
        m_chats->translateFavoritesName();
        chat = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), TestHashes::own()));
        QCOMPARE(chat->name(), QStringLiteral("Chat.Favorite"));
        // Still the one signal from the name Saved: neither the silent emptying nor the
        // translation added another.
        QCOMPARE(update.size(), 1);

        const QString first = m_chats->favoritesAvatar();
        const QString second = m_chats->favoritesAvatar();
        QVERIFY(first.startsWith(QLatin1String("image://avatar/favorites?q=")));
        // Each call returns a different address. Qt Quick caches images by their URL, so a new one
        // makes the picture load again.
        QVERIFY(first != second);
        QSignalSpy avatar(m_chats.get(), &ChatManager::favoritesAvatarChanged);
        // The name is compared with case: Favorites is ignored, and favorites gives the single
        // signal expected.
        m_chats->onAvatarChanged(QStringLiteral("Favorites"));
        m_chats->onAvatarChanged(QStringLiteral("favorites"));
        QCOMPARE(avatar.size(), 1);
    }
};

// Supplies the program's entry point. The moc include after it is needed because a Q_OBJECT class
// is defined in this source file and not in a header.
VORLANE_TEST_MAIN(ChatManagerTest)
#include "ChatManagerTest.moc"
