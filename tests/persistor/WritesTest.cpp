/*
 * Runs a Persistor against a real SQLite file and compares three views of each write: what the
 * call answers, which rows a separate client finds in the file, and the order in which statements
 * and change signals occur. init builds the database and the persistor that the test functions
 * share through members, and cleanup drops them. Tests that care about order create a SqlTrace
 * after their preparing writes and pass it to watch, which turns signals into marks between the
 * traced statements.
 */
#include "MessageTable.h"
#include "SqlTrace.h"
#include "SqliteOracle.h"

#include "persistor/ConditionUtil.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/QProtobufPersistObject.h"
#include "persistor/SqlUtils.h"

#include "proto/contact.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;
using MessageTable::object;

// Writes: upserts that skip unchanged rows, replacements and removals, and when their change
// signals arrive relative to the COMMIT that makes them true.
class WritesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void persistInsertsUpdatesAndSkips();
    void storeCountsUnchangedRowsAsStored();
    void storeBulkWritesAsPersistSilently();
    void storeBulkCountsDuplicates();
    void storeBulkKeepsTextsAsPersist_data();
    void storeBulkKeepsTextsAsPersist();
    void persistAnnouncesInsertedBeforeUpdated();
    void emptyLists();
    void invalidRecordsAreSkippedAndReported();
    void partlyFailedBatchReportsFailure();
    void insertIsToldByKeyNotByLastRowid();
    void replaceById();
    void replaceWithinFilter();
    void replaceWithEmptyList();
    void removals();

    void changeSignals_data();
    void changeSignals();
    void failedCommitDropsSignals();
    void persistorGoneBeforeCommit();

private:
    // Records every change signal of persistor into trace as a mark: "inserted 1,2" and the like.
    void watch(Persistor *persistor, SqlTrace &trace);
    QList<qint64> storedIds();

    // One directory serves the whole run, and it is removed together with the test object; the
    // path of the database in it is asked for again in each init.
    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
};

// Qt Test calls this before each test function and again before each data row, so a row of
// changeSignals does not work on the database and persistor objects of the row before it.
void WritesTest::init()
{
    QVERIFY(m_dir.isValid());
    m_path = MessageTable::databasePath(m_dir.path());
    m_database = PersistorDatabase::createDatabase(m_path);
    m_persistor = MessageTable::create(m_database);
    QVERIFY(m_persistor->isInitialized());
}

// Releases in the reverse order of init: the persistor, which was made from the database, goes
// first. A test that holds its own persistor or transaction has let go of it by now, since those
// are locals.
void WritesTest::cleanup()
{
    m_persistor.reset();
    m_database.reset();
}

// The handlers keep a reference to trace, and the connections last until the persistor or the test
// object is destroyed. trace is a local of the calling test, so nothing may be written through
// persistor once trace is gone.
void WritesTest::watch(Persistor *persistor, SqlTrace &trace)
{
    auto ids = [](const Persistor::ObjectPtrVector &objects) {
        QStringList list;
        for (const qint64 id : MessageTable::ids(objects))
            list << QString::number(id);
        return list.join(u',');
    };
    connect(persistor, &Persistor::inserted, this,
            [&trace, ids](const Persistor::ObjectPtrVector &objs) {
                trace.mark(QStringLiteral("inserted ") + ids(objs));
            });
    connect(persistor, &Persistor::updated, this,
            [&trace, ids](const Persistor::ObjectPtrVector &objs, int ctx) {
                // Objects 1 and 2 with context 4 are recorded as "!updated 1,2 ctx 4"; mark adds
                // the "!".
                trace.mark(QStringLiteral("updated %1 ctx %2").arg(ids(objs)).arg(ctx));
            });
    connect(persistor, &Persistor::replacedById, this,
            [&trace](const Persistor::ObjectPtr &obj, const QVariant &id) {
                // The signal gives the new object first and the old id second, but the mark names
                // the old id first: "replaced 1 by 2" means that message 2 took the place of row
                // 1.
                trace.mark(QStringLiteral("replaced %1 by %2")
                               .arg(id.toString())
                               .arg(MessageTable::record(obj).messageId()));
            });
    connect(persistor, &Persistor::removed, this,
            [&trace](const Persistor::ObjectIdVector &objIds) {
                QStringList list;
                for (const QVariant &id : objIds)
                    list << id.toString();
                trace.mark(QStringLiteral("removed ") + list.join(u','));
            });
    connect(persistor, &Persistor::cleared, this,
            [&trace] { trace.mark(QStringLiteral("cleared")); });
}

// Reads the "messages" table through the oracle, which orders the rows by messageId. The oracle is
// another client of the file, so rows of a transaction that is still open here do not show up:
// call this after the transaction has ended.
QList<qint64> WritesTest::storedIds()
{
    QList<qint64> ids;
    for (const QJsonValue &row :
         SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId")))
        ids.append(row[u"messageId"].toInteger());
    return ids;
}

void WritesTest::persistInsertsUpdatesAndSkips()
{
    QSignalSpy inserted(m_persistor.data(), &Persistor::inserted);
    QSignalSpy updated(m_persistor.data(), &Persistor::updated);

    const Persistor::ObjectPtr record = object(1);
    QVERIFY(m_persistor->persist({record}, 7));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(0).value<Persistor::ObjectPtrVector>(),
             Persistor::ObjectPtrVector {record});

    // A second object with equal content changes nothing: persist answers false and neither signal
    // comes. For a non-empty list, false can therefore mean "already there" and need not mean an
    // error.
    QVERIFY(!m_persistor->persist({object(1)}, 7));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(updated.count(), 0);

    // The test changes the very object it persisted before. The row still holds the old status, so
    // persist sees a difference, and the context 7 comes back as the second argument of updated.
    QProtobufPersistObject::cast<Proto::Message>(record)->setStatus(QStringLiteral("read"));
    QVERIFY(m_persistor->persist({record}, 7));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(1).toInt(), 7);
    QCOMPARE(MessageTable::record(m_persistor->loadById(1)).status(), QStringLiteral("read"));

    // Called as a slot without a context.
    QProtobufPersistObject::cast<Proto::Message>(record)->setStatus(QStringLiteral("delivered"));
    bool result = false;
    // A call by name matches the argument type as text, hence the fully qualified spelling. The
    // QVERIFY around it only tells that the method was found and called; the answer of persist
    // itself arrives in result.
    QVERIFY(
        QMetaObject::invokeMethod(m_persistor.data(), "persist", Q_RETURN_ARG(bool, result),
                                  Q_ARG(dwel::persistor::Persistor::ObjectPtrVector, {record})));
    QVERIFY(result);
    QCOMPARE(updated.count(), 2);
    // With no context given, the signal carries -1.
    QCOMPARE(updated.at(1).at(1).toInt(), -1);
}

// store and storeFields answer whether the records are in the table as given: a row that already
// holds a record is stored, a failed record is not, whatever else the call wrote.
void WritesTest::storeCountsUnchangedRowsAsStored()
{
    QSignalSpy updated(m_persistor.data(), &Persistor::updated);
    QVERIFY(m_persistor->store({object(1)}));
    // Row 1 already holds this content. persist answers false because it wrote nothing, while
    // store answers true because the record is in place; updateFields and storeFields differ in
    // the same way below.
    QVERIFY(!m_persistor->persist({object(1)}));
    QVERIFY(m_persistor->store({object(1)}));
    QVERIFY(m_persistor->store({}));
    QVERIFY(!m_persistor->updateFields({object(1)}, {QStringLiteral("status")}));
    QVERIFY(m_persistor->storeFields({object(1)}, {QStringLiteral("status")}));
    QCOMPARE(updated.count(), 0);
    // Here the text really differs, so storeFields writes and announces it: the first updated
    // signal of this test, with the context 3 passed on.
    QVERIFY(m_persistor->storeFields({object(1, QStringLiteral("changed"))},
                                     {QStringLiteral("text")}, 3));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(1).toInt(), 3);

    LogCapture log;
    // object(1) is already stored, yet the null object next to it makes the whole answer false.
    QVERIFY(!m_persistor->store({object(1), Persistor::ObjectPtr()}));
    Proto::Message clash = MessageTable::message(2);
    // Message 2 has a messageId of its own but takes the remoteMessageId of row 1, which must be
    // unique, so its insert is refused.
    clash.setRemoteMessageId(MessageTable::message(1).remoteMessageId());
    QVERIFY(!m_persistor->store({object(clash)}));
    QVERIFY(!m_persistor->storeFields({object(1)}, {QStringLiteral("colour")}));
    QCOMPARE(storedIds(), QList<qint64> {1});
}

// A bulk store leaves the rows as persist would (new ones inserted, changed ones rewritten, equal
// ones untouched), reads no stored hash first and announces nothing; a failed record fails it.
void WritesTest::storeBulkWritesAsPersistSilently()
{
    // These rows exist before the trace starts. The bulk call then meets one of each kind: 2 is
    // equal, 1 has a new text and 3 is new.
    QVERIFY(m_persistor->persist({object(1), object(2)}));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    QVERIFY(m_persistor->storeBulk({object(2), object(1, QStringLiteral("edited")), object(3)}));
    // The events are copied right after the bulk call, because the loadById calls further down use
    // the same connection and could add statements of their own to the trace.
    const QStringList events = trace.events();
    QVERIFY2(events.filter(QStringLiteral("SELECT")).isEmpty(), qPrintable(events.join(u'\n')));
    QVERIFY(trace.transactionEvents().filter(QStringLiteral("!")).isEmpty());
    QCOMPARE(storedIds(), (QList<qint64> {1, 2, 3}));
    QCOMPARE(MessageTable::record(m_persistor->loadById(1)).text(), QStringLiteral("edited"));
    QCOMPARE(MessageTable::record(m_persistor->loadById(2)), MessageTable::record(object(2)));
    // The same text as persist writes, so both leave a row in one stored form.
    const QJsonArray bulk
        = SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId"));
    // With the table emptied, persist has to write the same three records from nothing. The oracle
    // sorts by messageId, so the order of writing does not affect the comparison.
    QVERIFY(m_persistor->removeAll());
    QVERIFY(m_persistor->persist({object(2), object(1, QStringLiteral("edited")), object(3)}));
    QCOMPARE(SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId")),
             bulk);

    Proto::Message clash = MessageTable::message(4);
    clash.setRemoteMessageId(MessageTable::message(1).remoteMessageId());
    LogCapture log;
    // Without a duplicate counter a clash fails the call but does not end it: 4 is left out, and
    // 5, which comes after it, is stored.
    QVERIFY(!m_persistor->storeBulk({object(clash), object(5)}));
    QCOMPARE(storedIds(), (QList<qint64> {1, 2, 3, 5}));
}

// Counting duplicates, a bulk store leaves out a record whose unique key another row holds and
// goes on; any other failure fails it and ends it at that record.
void WritesTest::storeBulkCountsDuplicates()
{
    QVERIFY(m_persistor->persist({object(1)}));
    Proto::Message clash = MessageTable::message(4);
    clash.setRemoteMessageId(MessageTable::message(1).remoteMessageId());
    // storeBulk takes a bare pointer and a length, so the prepared rows have to stay alive until
    // it returns.
    const Persistor::BulkRows rows
        = m_persistor->prepareBulk({object(2), object(clash), object(3)});
    qsizetype duplicates = 0;
    // Three rows go in and message 4 holds the remoteMessageId of row 1. The call still succeeds,
    // counts one duplicate and stores 2 and 3.
    QVERIFY(m_persistor->storeBulk(rows.constData(), rows.size(), &duplicates));
    QCOMPARE(duplicates, 1);
    QCOMPARE(storedIds(), (QList<qint64> {1, 2, 3}));

    // RAISE(ABORT) in a trigger is also reported by SQLite as a constraint error, though not one
    // about a unique key. The refusal of row 6 thus checks that storeBulk does not take every
    // constraint error for a duplicate.
    QVERIFY(m_database->execStr(QStringLiteral(
        "CREATE TRIGGER refused BEFORE INSERT ON messages WHEN NEW.messageId = 6 BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END;")));
    const Persistor::BulkRows refused = m_persistor->prepareBulk({object(5), object(6), object(7)});
    LogCapture log;
    QVERIFY(!m_persistor->storeBulk(refused.constData(), refused.size(), &duplicates));
    // The counter still reads 1, the value the first call left in it, although this call was
    // refused at row 6.
    QCOMPARE(duplicates, 1);
    // The store ended at the refused record: 5 was written before it and stays, 7 came after it
    // and was not written.
    QCOMPARE(storedIds(), (QList<qint64> {1, 2, 3, 5}));
    QVERIFY(log.contains(QStringLiteral("refused")));
}

void WritesTest::storeBulkKeepsTextsAsPersist_data()
{
    QTest::addColumn<QString>("text");
    // QString() is null and the next row's text is empty but not null. Qt compares the two as
    // equal, yet isNull() tells them apart, so each gets its own row.
    QTest::newRow("empty") << QString();
    QTest::newRow("empty, not null") << QStringLiteral("");
    // The text has 6 + 1 + 5 = 12 characters; a length measured up to the first NUL would keep
    // only the 6 of "before".
    QTest::newRow("a NUL inside") << QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    // U+1F600 takes two QChars in the string but four bytes in UTF-8, so a length counted in the
    // wrong unit would cut the text or run past its end.
    QTest::newRow("outside ASCII")
        << QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \U0001F600 \u00e9");
}

// The texts a bulk store binds from its rows' bytes are stored as persist binds them: empty
// text stays empty text (not NULL), a NUL does not cut the text short.
void WritesTest::storeBulkKeepsTextsAsPersist()
{
    QFETCH(QString, text);
    Proto::Message message = MessageTable::message(1, text);
    // The same text goes into a second column, and status is a null string in each data row, so
    // one stored record checks several text bindings.
    message.setSenderPkHash(text);
    message.setStatus(QString());
    QVERIFY(m_persistor->storeBulk({object(message)}));
    const QJsonArray bulk
        = SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId"));
    QCOMPARE(bulk.size(), 1);
    // The row has to go first: persist leaves an equal row untouched and would then compare the
    // bulk row with itself.
    QVERIFY(m_persistor->removeAll());
    QVERIFY(m_persistor->persist({object(message)}));
    QCOMPARE(SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId")),
             bulk);
    // A null and an empty QString compare equal, so for the first two data rows this checks the
    // content and not isNull().
    QCOMPARE(MessageTable::record(m_persistor->loadById(1)).text(), text);
}

void WritesTest::persistAnnouncesInsertedBeforeUpdated()
{
    QVERIFY(m_persistor->persist({object(1), object(2)}));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    // The list holds an equal record (2), an edited one (1) and a new one (3). Although 1 stands
    // before 3, the insert is announced first; 2 appears in neither signal, and both signals wait
    // for the one COMMIT.
    QVERIFY(m_persistor->persist({object(2), object(1, QStringLiteral("edited")), object(3)}, 4));
    QCOMPARE(trace.transactionEvents(),
             (QStringList {QStringLiteral("BEGIN IMMEDIATE;"), QStringLiteral("COMMIT;"),
                           QStringLiteral("!inserted 3"), QStringLiteral("!updated 1 ctx 4")}));
}

void WritesTest::emptyLists()
{
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    QVERIFY(m_persistor->persist({}));
    // The type is spelled out to pick the overload that takes objects, since remove also takes a
    // Condition. An empty list is a success for persist but false for remove, and neither starts a
    // statement, not even a BEGIN.
    QVERIFY(!m_persistor->remove(Persistor::ObjectPtrVector()));
    QVERIFY(trace.events().isEmpty());
}

void WritesTest::invalidRecordsAreSkippedAndReported()
{
    Proto::Contact contact;
    contact.setPkHash(QStringLiteral("someone"));
    // A contact is wrapped in the same kind of object as a message, so only a check of the
    // protobuf type inside can tell that it does not belong in this table.
    const Persistor::ObjectPtr wrongType = QProtobufPersistObject::create(contact);
    QSignalSpy inserted(m_persistor.data(), &Persistor::inserted);
    LogCapture log;
    QVERIFY(!m_persistor->persist({Persistor::ObjectPtr(), object(1), wrongType}));
    // One line is for the null object and one for the contact; object(1) between them is still
    // written.
    QCOMPARE(log.matching(QStringLiteral("Invalid object to persist: messages messageId")).size(),
             2);
    // The log must name the table and its key but not the content of the refused record; the
    // contact got this pkHash so that a leak could be found.
    QVERIFY(!log.contains(QStringLiteral("someone")));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(storedIds(), QList<qint64> {1});
}

void WritesTest::partlyFailedBatchReportsFailure()
{
    // The second record repeats the first one's unique key.
    Proto::Message clash = MessageTable::message(2);
    clash.setRemoteMessageId(MessageTable::message(1).remoteMessageId());
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    LogCapture log;
    QVERIFY(!m_persistor->persist({object(1), object(clash), object(3)}));
    QVERIFY(log.contains(QStringLiteral("persist Error:(19) UNIQUE constraint failed")));
    // The batch is not undone by its failed record: 1 and 3 are committed although persist answers
    // false. A caller that needs all or nothing has to look at the answer and end its own write
    // transaction accordingly.
    QCOMPARE(storedIds(), (QList<qint64> {1, 3}));
    // The signal lists the records that were really written, so the clashing one is missing, and
    // it comes as the last event, after the COMMIT.
    QCOMPARE(trace.transactionEvents().last(), QStringLiteral("!inserted 1,3"));
}

void WritesTest::insertIsToldByKeyNotByLastRowid()
{
    const QSharedPointer<Persistor> other
        = MessageTable::create(m_database, QStringLiteral("other"));
    QSignalSpy inserted(other.data(), &Persistor::inserted);
    QSignalSpy updated(other.data(), &Persistor::updated);
    // The same key in two tables, written one after the other on one connection.
    QVERIFY(m_persistor->persist({object(5)}));
    // SQLite keeps one last inserted rowid per connection, not per table. The write before this
    // one used the same key 5, so that number could not show whether this write inserted a row;
    // the signal has to say inserted all the same.
    QVERIFY(other->persist({object(5)}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(updated.count(), 0);
    QVERIFY(other->persist({object(5, QStringLiteral("changed"))}));
    QCOMPARE(updated.count(), 1);
}

void WritesTest::replaceById()
{
    QVERIFY(m_persistor->persist({object(1), object(3)}));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);

    // Row 1 gives way to message 2: the old key disappears and the new one is stored in the same
    // call.
    QVERIFY(m_persistor->replaceById(object(2), 1));
    QCOMPARE(storedIds(), (QList<qint64> {2, 3}));
    QCOMPARE(MessageTable::record(m_persistor->loadById(2)), MessageTable::message(2));

    LogCapture log;
    QVERIFY(!m_persistor->replaceById(object(3), 2)); // row 3 exists: the key clashes
    QVERIFY(log.contains(QStringLiteral("replaceById Error:(19)")));
    QVERIFY(!m_persistor->replaceById(object(3), 3)); // same hash: nothing to do
    // Without an id the record's own key names the row to replace, which the mark "replaced 3 by
    // 3" shows. The changed text matters, since an equal record would be skipped as in the call
    // before.
    QVERIFY(m_persistor->replaceById(object(3, QStringLiteral("new")), QVariant()));
    QVERIFY(!m_persistor->replaceById({}, 3));
    QVERIFY(log.contains(QStringLiteral("Invalid object to replaceById: messages messageId")));

    // Five calls were made after the trace began, but only the two that replaced a row leave a
    // mark; the clash, the equal record and the null object announce nothing.
    QStringList marks = trace.transactionEvents().filter(QStringLiteral("!"));
    QCOMPARE(
        marks,
        (QStringList {QStringLiteral("!replaced 1 by 2"), QStringLiteral("!replaced 3 by 3")}));
}

void WritesTest::replaceWithinFilter()
{
    QList<Persistor::ObjectPtr> records;
    for (qint64 id = 1; id <= 5; ++id) {
        Proto::Message message = MessageTable::message(id);
        // Odd ids are "sent" and even ones "read", so the filter below covers rows 1, 3 and 5.
        message.setStatus(id % 2 ? QStringLiteral("sent") : QStringLiteral("read"));
        records.append(object(message));
    }
    QVERIFY(m_persistor->persist(records));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);

    Proto::Message changed = MessageTable::record(records.at(0));
    changed.setText(QStringLiteral("changed"));
    Proto::Message added = MessageTable::message(6);
    added.setStatus(QStringLiteral("sent"));
    const Condition sent = ConditionUtil::make(QStringLiteral("status"), QStringLiteral("sent"),
                                               ConditionUtil::Equal);
    // replace makes the rows inside the filter equal to the given list: 1 is rewritten, 6 is
    // added, and 3 and 5 are removed because the list does not name them.
    QVERIFY(m_persistor->replace({object(changed), object(added)}, sent));

    // Rows 3 and 5 were "sent" and not given; 2 and 4 lie outside the filter.
    QCOMPARE(storedIds(), (QList<qint64> {1, 2, 4, 6}));
    QCOMPARE(trace.transactionEvents().filter(QStringLiteral("!")),
             (QStringList {QStringLiteral("!inserted 6"), QStringLiteral("!updated 1 ctx -1"),
                           QStringLiteral("!removed 3,5")}));
}

void WritesTest::replaceWithEmptyList()
{
    QVERIFY(m_persistor->persist({object(1), object(2, QString())}));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    // Row 2 was made with a null text, and this filter finds it while row 1 stays outside.
    const Condition empty = ConditionUtil::makeIsNull(QStringLiteral("text"));
    QVERIFY(m_persistor->replace({}, empty));
    QCOMPARE(storedIds(), QList<qint64> {1});
    // Without a filter an empty list empties the table. That is announced as cleared, which
    // carries no ids, whereas the filtered call before it named the removed row.
    QVERIFY(m_persistor->replace({}));
    QCOMPARE(storedIds(), QList<qint64>());
    QCOMPARE(trace.transactionEvents().filter(QStringLiteral("!")),
             (QStringList {QStringLiteral("!removed 2"), QStringLiteral("!cleared")}));
}

void WritesTest::removals()
{
    QVERIFY(m_persistor->persist({object(1), object(2), object(3), object(4), object(5)}));
    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);

    // No message has a time below 0. A filter without a match counts as success, but it leaves no
    // mark, as the list at the end shows.
    const Condition none = ConditionUtil::make(QStringLiteral("time"), 0, ConditionUtil::Less);
    QVERIFY(m_persistor->remove(none));
    // An empty Condition is refused and does not stand for every row; rows 4 and 5 are still there
    // for the next call.
    QVERIFY(!m_persistor->remove(Condition()));
    const Condition late
        = ConditionUtil::make(QStringLiteral("messageId"), 4, ConditionUtil::GreaterOrEqual);
    QVERIFY(m_persistor->remove(late));
    QVERIFY(m_persistor->removeById(1));
    QVERIFY(m_persistor->removeByField(QStringLiteral("messageId"), 2));
    // There is no row 42, yet the call succeeds, and the signal names only 3, the row that was
    // really removed.
    QVERIFY(m_persistor->remove({object(3), object(42)}));
    QCOMPARE(storedIds(), QList<qint64>());
    // The table is already empty here, and removeAll still succeeds and announces cleared.
    QVERIFY(m_persistor->removeAll());

    QCOMPARE(trace.transactionEvents().filter(QStringLiteral("!")),
             (QStringList {QStringLiteral("!removed 4,5"), QStringLiteral("!removed 1"),
                           QStringLiteral("!removed 2"), QStringLiteral("!removed 3"),
                           QStringLiteral("!cleared")}));
}

// The ways in which changeSignals wraps the same three writes. The metatype declaration lets the
// value travel through the test data table as a QVariant.
enum class Scenario { Outside, Inside, Nested, RolledBack, Released, Suppressed, PlainTransaction };
Q_DECLARE_METATYPE(Scenario)

void WritesTest::changeSignals_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<qint64>>("stored");

    const QString begin = QStringLiteral("BEGIN IMMEDIATE;");
    const QString commit = QStringLiteral("COMMIT;");
    const QString rollback = QStringLiteral("ROLLBACK;");
    // The two persist calls each bring a BEGIN and COMMIT pair. removeById adds neither, since a
    // single statement outside a transaction commits by itself, so "!removed 1" follows "!inserted
    // 2" directly.
    QTest::newRow("outside a write transaction: after the write's own COMMIT")
        << Scenario::Outside
        << QStringList {begin,
                        commit,
                        QStringLiteral("!inserted 1"),
                        begin,
                        commit,
                        QStringLiteral("!inserted 2"),
                        QStringLiteral("!removed 1")}
        << QList<qint64> {2};
    QTest::newRow("inside a write transaction: after its COMMIT, in order")
        << Scenario::Inside
        << QStringList {begin,
                        QStringLiteral("!ending"),
                        commit,
                        QStringLiteral("!inserted 1"),
                        QStringLiteral("!inserted 2"),
                        QStringLiteral("!removed 1")}
        << QList<qint64> {2};
    QTest::newRow("nested write transaction: joins the open one")
        << Scenario::Nested
        << QStringList {begin,
                        QStringLiteral("!ending"),
                        commit,
                        QStringLiteral("!inserted 1"),
                        QStringLiteral("!inserted 2"),
                        QStringLiteral("!removed 1")}
        << QList<qint64> {2};
    QTest::newRow("rolled back: nothing")
        << Scenario::RolledBack << QStringList {begin, QStringLiteral("!ending"), rollback}
        << QList<qint64>();
    QTest::newRow("released without an end: rolled back, nothing")
        << Scenario::Released << QStringList {begin, QStringLiteral("!ending"), rollback}
        << QList<qint64>();
    QTest::newRow("suppressed: written, nothing announced")
        << Scenario::Suppressed << QStringList {begin, commit, begin, commit} << QList<qint64> {2};
    // A plain transaction does not hold signals back: they arrive before "!ending", while the
    // writes could still be rolled back. It also starts with "BEGIN;" and not with BEGIN
    // IMMEDIATE.
    QTest::newRow("plain transaction: at once, before its COMMIT")
        << Scenario::PlainTransaction
        << QStringList {QStringLiteral("BEGIN;"),      QStringLiteral("!inserted 1"),
                        QStringLiteral("!inserted 2"), QStringLiteral("!removed 1"),
                        QStringLiteral("!ending"),     commit}
        << QList<qint64> {2};
}

void WritesTest::changeSignals()
{
    QFETCH(Scenario, scenario);
    QFETCH(QStringList, events);
    QFETCH(QList<qint64>, stored);

    SqlTrace trace(m_database.data());
    watch(m_persistor.data(), trace);
    // Inserts 1 and 2, then removes 1, so a committed run leaves row 2. A failing QVERIFY in here
    // leaves only the lambda: the failure is recorded, but the scenario runs on.
    auto writes = [this] {
        QVERIFY(m_persistor->persist({object(1)}));
        QVERIFY(m_persistor->persist({object(2)}));
        QVERIFY(m_persistor->removeById(1));
    };

    switch (scenario) {
    case Scenario::Outside:
        writes();
        break;
    case Scenario::Suppressed:
        // The switch belongs to the database, not to one persistor, and is turned back once the
        // writes are done.
        m_database->setSuppressChanges(true);
        writes();
        m_database->setSuppressChanges(false);
        break;
    case Scenario::Inside:
    case Scenario::RolledBack: {
        const QSharedPointer<PersistorTransaction> transaction
            = m_database->beginWriteTransaction();
        QVERIFY(transaction);
        writes();
        trace.mark(QStringLiteral("ending"));
        // The second argument decides the end: true commits for Inside, false rolls back for
        // RolledBack.
        m_database->endWriteTransaction(transaction, scenario == Scenario::Inside);
        break;
    }
    case Scenario::Nested: {
        const QSharedPointer<PersistorTransaction> outer = m_database->beginWriteTransaction();
        const QSharedPointer<PersistorTransaction> inner = m_database->beginWriteTransaction();
        // The inner call gets a null pointer because a write transaction is already open. Ending
        // that null one with true commits nothing: the expected COMMIT comes only after "!ending",
        // when the outer one ends.
        QVERIFY(outer && !inner);
        writes();
        m_database->endWriteTransaction(inner, true);
        trace.mark(QStringLiteral("ending"));
        m_database->endWriteTransaction(outer, true);
        break;
    }
    case Scenario::Released: {
        QSharedPointer<PersistorTransaction> transaction = m_database->beginWriteTransaction();
        writes();
        trace.mark(QStringLiteral("ending"));
        // This drops the last reference without an endWriteTransaction call, which has to roll the
        // writes back.
        transaction.reset();
        break;
    }
    case Scenario::PlainTransaction:
        QVERIFY(m_database->transaction());
        writes();
        trace.mark(QStringLiteral("ending"));
        QVERIFY(m_database->commit());
        break;
    }
    QCOMPARE(trace.transactionEvents(), events);
    QCOMPARE(storedIds(), stored);
}

void WritesTest::failedCommitDropsSignals()
{
    // SQLite checks foreign keys only on a connection that has switched them on.
    static const char foreignKeys[] = "PRAGMA foreign_keys = ON;";
    const PersistorDatabasePtr database = PersistorDatabasePtr::create(
        m_dir.filePath(QStringLiteral("foreign.sqlite")), PersistorDatabase::NoFlags, foreignKeys);
    QVERIFY(database->open());
    QVERIFY(database->exec("CREATE TABLE remote(id INTEGER PRIMARY KEY);"));
    // A deferred key is checked at COMMIT and not at the INSERT. The table remote stays empty, so
    // the insert itself succeeds and the COMMIT is what fails.
    Persistor persistor(
        QStringLiteral("messages"), database, QStringLiteral("messages"), QString(),
        MessageTable::fields(), QProtobufPersistObject::builder<Proto::Message>(),
        QStringLiteral("FOREIGN KEY(remoteMessageId) REFERENCES remote(id) DEFERRABLE INITIALLY "
                       "DEFERRED"),
        {});
    QVERIFY(persistor.isInitialized());
    QSignalSpy inserted(&persistor, &Persistor::inserted);
    LogCapture log;

    // Outside a write transaction the write's own COMMIT fails.
    QVERIFY(!persistor.persist({object(1)}));
    QCOMPARE(inserted.count(), 0);
    // This asks the same connection, which would still see an uncommitted row. The 0 shows that
    // the failed transaction was rolled back and not left open.
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM messages;"), 0);

    const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
    // Inside a write transaction persist can only answer for its own insert, so it says true; the
    // failure appears when the transaction ends, and the waiting signal is dropped with it.
    QVERIFY(persistor.persist({object(1)}));
    database->endWriteTransaction(transaction, true);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM messages;"), 0);
    QVERIFY(log.contains(QStringLiteral("FOREIGN KEY constraint failed")));
}

void WritesTest::persistorGoneBeforeCommit()
{
    QSharedPointer<Persistor> persistor = MessageTable::create(m_database, QStringLiteral("short"));
    const QSharedPointer<PersistorTransaction> transaction = m_database->beginWriteTransaction();
    QVERIFY(persistor->persist({object(1)}));
    // The persistor is destroyed while its inserted signal still waits for the COMMIT. Ending the
    // transaction has to cope with the missing sender and still keep the row.
    persistor.reset();
    m_database->endWriteTransaction(transaction, true);
    QCOMPARE(m_database->execAndGetInt("SELECT COUNT(*) FROM short;"), 1);
}

VORLANE_TEST_MAIN(WritesTest)
#include "WritesTest.moc"
