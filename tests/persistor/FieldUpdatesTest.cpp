/*
 * Drives updateFields() on a message table with a full-text index attached and checks which
 * columns, index entries, signals and log lines result. init() builds the table and the index; the
 * tests write through the persistor and then read the file through row(), relRows() and oracle(),
 * which see it as a separate client. Such a client sees committed data only, so a test that opens
 * a transaction has to end it before reading.
 */
#include "MessageTable.h"
#include "SqlTrace.h"
#include "SqliteOracle.h"

#include "persistor/ConditionUtil.h"
#include "persistor/FtsTable.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/QProtobufPersistObject.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;
using namespace Qt::StringLiterals;
using MessageTable::object;

// The narrow write of chosen columns: what SQLite holds afterwards, read by Python's sqlite3 on
// the same file, against rows whose other columns and full-text entry were changed behind the
// persistor's back, so that any rewrite of them shows.
class FieldUpdatesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void otherColumnsAndIndexEntryStay();
    void indexedFieldRewritesEntry();
    void outcomes_data();
    void outcomes();
    void batchWithInvalidRecord();

private:
    QJsonObject row(qint64 id);
    QJsonArray relRows();
    QJsonArray oracle(const QString &sql);

    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
};

void FieldUpdatesTest::init()
{
    QVERIFY(m_dir.isValid());
    // The tests count rows from an empty table, so each of them needs a path that no earlier test
    // has used.
    m_path = MessageTable::databasePath(m_dir.path());
    m_database = PersistorDatabase::createDatabase(m_path);
    m_persistor = MessageTable::create(m_database);
    QVERIFY(m_persistor->isInitialized());
    // Only text is indexed, which makes status a column whose update leaves the index alone and
    // text one whose update must reach it.
    const auto index
        = QSharedPointer<FtsTable>::create(m_database, u"messages_fts"_s, m_persistor->idField(),
                                           QList<QString> {u"text"_s}, u"tokenize=unicode61"_s);
    QVERIFY(index->isInitialized());
    // From here on the persistor's writes maintain the index as well.
    m_persistor->setFtsTable(index);
}

void FieldUpdatesTest::cleanup()
{
    m_persistor.reset();
    m_database.reset();
}

// Reads the whole table and picks the row by id. An absent row gives an empty object, whose fields
// then read as empty strings and zeros.
QJsonObject FieldUpdatesTest::row(qint64 id)
{
    for (const QJsonValue &value : SqliteOracle::rows(m_path, u"messages"_s, u"messageId"_s))
        if (value[u"messageId"].toInteger() == id)
            return value.toObject();
    return {};
}

// Includes the hash and the time, so even an entry rewritten with the same text shows up as a
// difference. The fixed order lets two results be compared as a whole.
QJsonArray FieldUpdatesTest::relRows()
{
    return oracle(u"SELECT fts_id, obj_id, hash, time FROM messages_fts_rel ORDER BY obj_id"_s);
}

// A reply without rows yields an empty array, so a query that failed looks the same here as one
// that found nothing.
QJsonArray FieldUpdatesTest::oracle(const QString &sql)
{
    return SqliteOracle::query(m_path, sql).value(u"rows"_s).toArray();
}

void FieldUpdatesTest::otherColumnsAndIndexEntryStay()
{
    QVERIFY(m_persistor->persist({object(1, u"original words"_s), object(2)}));
    // Columns and the index entry that no longer match the record: a rewrite would restore them.
    SqliteOracle::query(m_path,
                        u"UPDATE messages SET time = 42, senderPkHash = 'elsewhere' "
                        "WHERE messageId = 1"_s);
    // An entry whose hash no longer matches is rewritten by any index write that looks at it.
    SqliteOracle::query(m_path, u"UPDATE messages_fts SET text = 'planted'"_s);
    // No real hash is this single zero byte, so every entry now looks outdated to the index.
    SqliteOracle::query(m_path, u"UPDATE messages_fts_rel SET hash = x'00'"_s);
    const QJsonArray relBefore = relRows();
    QTest::qWait(5); // a rewritten entry would carry a later time

    Proto::Message changed = MessageTable::message(1, u"original words"_s);
    changed.setStatus(u"delivered"_s);
    QSignalSpy updated(m_persistor.data(), &Persistor::updated);
    // Only status is named. The last argument is a context number that the updated signal has to
    // carry along.
    QVERIFY(m_persistor->updateFields({object(changed)}, {u"status"_s}, 5));

    const QJsonObject stored = row(1);
    QCOMPARE(stored[u"status"].toString(), u"delivered"_s);
    QCOMPARE(stored[u"time"].toInteger(), 42);
    QCOMPARE(stored[u"senderPkHash"].toString(), u"elsewhere"_s);
    QCOMPARE(stored[u"text"].toString(), u"original words"_s);
    QVERIFY(stored[u"hashMatches"].toBool());
    // The time column holds 42, yet the loaded record has its original time: records are rebuilt
    // from their stored serialised form and not from the single columns. The update therefore has
    // to refresh that form together with the named column.
    QCOMPARE(MessageTable::record(m_persistor->loadById(1)), changed);
    QCOMPARE(relRows(), relBefore);
    QCOMPARE(oracle(u"SELECT text FROM messages_fts"_s).size(), 2);
    // Both entries still hold the planted text, so neither was rewritten.
    QCOMPARE(oracle(u"SELECT text FROM messages_fts WHERE text = 'planted'"_s).size(), 2);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(1).toInt(), 5);
    // The other row is untouched too.
    QCOMPARE(row(2)[u"status"].toString(), u"sent"_s);

    // The whole-record write, for contrast, puts every column back.
    changed.setStatus(u"read"_s);
    QVERIFY(m_persistor->persist({object(changed)}));
    QCOMPARE(row(1)[u"time"].toInteger(), changed.time());
    QCOMPARE(row(1)[u"senderPkHash"].toString(), changed.senderPkHash());
    // Only row 1 was written as a whole, and its entry got the real text back. The entry of row 2
    // is still planted, so the count falls from 2 to 1.
    QCOMPARE(oracle(u"SELECT text FROM messages_fts WHERE text = 'planted'"_s).size(), 1);
}

// A named indexed column keeps its index current: the row is found under the new value only,
// the full-text entry follows the new text, and the file stays sound.
void FieldUpdatesTest::indexedFieldRewritesEntry()
{
    QVERIFY(m_persistor->persist({object(1, u"kestrel notes"_s), object(2, u"heron"_s)}));
    Proto::Message changed = MessageTable::message(1, u"falcon notes"_s);
    changed.setTime(7);
    QVERIFY(m_persistor->updateFields({object(changed)}, {u"text"_s, u"time"_s}));

    // Searches by the column, so it finds the row by what the update stored there.
    const auto byTime = [this](qint64 time) {
        return MessageTable::ids(
            m_persistor->load(ConditionUtil::make(u"time"_s, time, ConditionUtil::Equal)));
    };
    QCOMPARE(byTime(7), QList<qint64> {1});
    // The old time must find nothing. A leftover under the old value would show up here.
    QCOMPARE(byTime(MessageTable::message(1).time()), QList<qint64>());
    const auto matching = [this](const QString &query) {
        return MessageTable::ids(m_persistor->load(m_persistor->makeMatchCondition(query)));
    };
    QCOMPARE(matching(u"falcon"_s), QList<qint64> {1});
    QCOMPARE(matching(u"kestrel"_s), QList<qint64>());
    // Row 2 was not part of the update, and its entry still works.
    QCOMPARE(matching(u"heron"_s), QList<qint64> {2});
    // SQLite's integrity check answers with the single row "ok" when tables and indexes agree.
    QCOMPARE(SqliteOracle::integrity(m_path), QJsonArray {u"ok"_s});
    QVERIFY(row(1)[u"hashMatches"].toBool());
}

// What the record handed to updateFields() is compared with the table: row 1 with a new status,
// row 1 as stored, or the absent id 9. NoRow also carries the new status, so only the missing row
// can explain its outcome.
enum class Given { Changed, Unchanged, NoRow };
Q_DECLARE_METATYPE(Given)

void FieldUpdatesTest::outcomes_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<QList<QString>>("names");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("status"); // of row 1 afterwards
    QTest::addColumn<QString>("logLine");

    const QList<QString> status {u"status"_s};
    QTest::newRow("changed") << Given::Changed << status << true << u"read"_s << QString();
    // A repeated name is accepted and has the same effect as a single one.
    QTest::newRow("a name twice") << Given::Changed << QList<QString> {u"status"_s, u"status"_s}
                                  << true << u"read"_s << QString();
    // False here means that nothing was changed. It is not an error, so no log line is expected.
    QTest::newRow("unchanged record")
        << Given::Unchanged << status << false << u"sent"_s << QString();
    QTest::newRow("no row: nothing inserted")
        << Given::NoRow << status << false << u"sent"_s << QString();
    // One unknown name refuses the whole call: the valid status beside it is not written either.
    QTest::newRow("unknown column")
        << Given::Changed << QList<QString> {u"status"_s, u"colour"_s} << false << u"sent"_s
        << u"updateFields: No column to update: messages colour"_s;
    // The key identifies the row to update, so it can't be one of the updated columns.
    QTest::newRow("the key") << Given::Changed << QList<QString> {u"messageId"_s} << false
                             << u"sent"_s
                             << u"updateFields: No column to update: messages "
                                "messageId"_s;
}

void FieldUpdatesTest::outcomes()
{
    QFETCH(Given, given);
    QFETCH(QList<QString>, names);
    QFETCH(bool, result);
    QFETCH(QString, status);
    QFETCH(QString, logLine);

    QVERIFY(m_persistor->persist({object(1)}));
    Proto::Message record = MessageTable::message(given == Given::NoRow ? 9 : 1);
    if (given != Given::Unchanged)
        record.setStatus(u"read"_s);
    QSignalSpy updated(m_persistor.data(), &Persistor::updated);
    QSignalSpy inserted(m_persistor.data(), &Persistor::inserted);
    LogCapture log;
    QCOMPARE(m_persistor->updateFields({object(record)}, names), result);
    // The signal goes with success: exactly one when the call returned true, none otherwise.
    QCOMPARE(updated.count(), result ? 1 : 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(row(1)[u"status"].toString(), status);
    // The stored record must agree with the column checked just before.
    QCOMPARE(MessageTable::record(m_persistor->loadById(1)).status(), status);
    // Still one row: an update for an absent id must not turn into an insert.
    QCOMPARE(SqliteOracle::rows(m_path, u"messages"_s, u"messageId"_s).size(), 1);
    // Rows without an expected line skip this check; it does not assert that the log stayed empty.
    if (!logLine.isEmpty())
        QVERIFY(log.contains(logLine));
}

// A record without id fails the call; the others of the batch are written and announced, inside
// a caller's write transaction only after its COMMIT.
void FieldUpdatesTest::batchWithInvalidRecord()
{
    QVERIFY(m_persistor->persist({object(1), object(2)}));
    Proto::Message first = MessageTable::message(1);
    first.setStatus(u"read"_s);
    Proto::Message second = MessageTable::message(2);
    second.setStatus(u"read"_s);
    SqlTrace trace(m_database.data());
    // The handler runs directly inside the emission and writes a mark into the SQL trace, so the
    // signal gets its place in the order of the statements.
    connect(m_persistor.data(), &Persistor::updated, this,
            [&trace](const Persistor::ObjectPtrVector &objs, int ctx) {
                QStringList ids;
                for (const qint64 id : MessageTable::ids(objs))
                    ids << QString::number(id);
                trace.mark(u"updated %1 ctx %2"_s.arg(ids.join(u','), QString::number(ctx)));
            });
    LogCapture log;
    const QSharedPointer<PersistorTransaction> transaction = m_database->beginWriteTransaction();
    QVERIFY(transaction);
    // The null object sits between the two valid ones, so record 2 shows that the call goes on
    // after the bad entry. It returns false although two rows were written.
    QVERIFY(!m_persistor->updateFields({object(first), Persistor::ObjectPtr(), object(second)},
                                       {u"status"_s}, 3));
    trace.mark(u"ending"_s);
    // Passing true commits. The announcements held back until now are sent after that.
    m_database->endWriteTransaction(transaction, true);

    QVERIFY(log.contains(u"updateFields: Invalid object to update: messages messageId"_s));
    // Read only now because the outside reader could not have seen the rows before the commit.
    QCOMPARE(row(1)[u"status"].toString(), u"read"_s);
    QCOMPARE(row(2)[u"status"].toString(), u"read"_s);
    // Marks appear with a leading exclamation mark. The updated mark after COMMIT, with ids 1 and
    // 2 and context 3, shows one late signal for both rows.
    QCOMPARE(
        trace.transactionEvents(),
        (QStringList {u"BEGIN IMMEDIATE;"_s, u"!ending"_s, u"COMMIT;"_s, u"!updated 1,2 ctx 3"_s}));
}

VORLANE_TEST_MAIN(FieldUpdatesTest)
#include "FieldUpdatesTest.moc"
