/*
 * Runs a filtering and a caching persistor, plus helpers for record lists, indexes and copying,
 * against real SQLite files in a temporary directory. init() opens a database of its own for each
 * test and data row and creates the plain m_persistor, which fill() writes through; a derived
 * persistor then works on the same table, so a test can compare its view with what the plain one
 * still holds. SqlTrace shows which statements ran and QSignalSpy which signals were emitted. The
 * transfer tests open a second database in the same directory as the target and look at both its
 * transactions and its final rows.
 */
#include "MessageTable.h"
#include "SqlTrace.h"

#include "persistor/ConditionUtil.h"
#include "persistor/DbPageModel.h"
#include "persistor/PersistorCache.h"
#include "persistor/PersistorFilter.h"
#include "persistor/PersistorUtils.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;
using namespace Qt::StringLiterals;

namespace {

// Takes the standard test record for id and replaces only its status, so the rows of a filter test
// differ in nothing the filter could confuse with it.
Proto::Message withStatus(qint64 id, const QString &status)
{
    Proto::Message message = MessageTable::message(id);
    message.setStatus(status);
    return message;
}

// Counts by the literal uppercase prefix, over everything the trace has recorded since it was
// created, so create the trace after the seeding writes.
int selects(const SqlTrace &trace)
{
    int count = 0;
    for (const QString &event : trace.events())
        count += event.startsWith(u"SELECT"_s) ? 1 : 0;
    return count;
}

} // namespace

// The filtered and the cached persistor over a plain one's table, and the record-list and
// maintenance helpers.
class DerivedPersistorsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterNarrowsLoadsAndRemovals();
    void filteredRemoveAll_data();
    void filteredRemoveAll();
    void propagatedSignals();

    void cacheHitsWithoutQuery();
    void cacheEvictsLeastRecentlyUsed();
    void cacheFollowsChanges();
    void cacheKeysAndKeepCount();

    void unionRecords_data();
    void unionRecords();
    void reversedColumns();
    void indexNamesAndOldIndexes();
    void transferObjects_data();
    void transferObjects();
    void transferFailureKeepsCallerTransaction_data();
    void transferFailureKeepsCallerTransaction();
    void transferFailureRollsBackBatch();

private:
    void fill(const QList<Proto::Message> &messages);

    // One directory serves the whole run and is deleted with the test object, so separate tests
    // must use separate file names in it.
    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
};

void DerivedPersistorsTest::init()
{
    // A failed check here makes Qt Test skip the test function, so no test runs on a half-built
    // fixture.
    QVERIFY(m_dir.isValid());
    // The function name alone would make the data rows of one test share a file. The tag is hashed
    // because tags hold spaces and punctuation that do not belong in a file name.
    m_path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
                            + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())))
                            + u".sqlite"_s);
    m_database = PersistorDatabase::createDatabase(m_path);
    m_persistor = MessageTable::create(m_database);
    QVERIFY(m_persistor->isInitialized());
}

void DerivedPersistorsTest::cleanup()
{
    // The persistor goes before the database it was created on.
    m_persistor.reset();
    m_database.reset();
}

// Writes through the plain persistor, past any filter or cache. QVERIFY returns from this function
// only: a failed write marks the test as failed, but the calling test still runs on.
void DerivedPersistorsTest::fill(const QList<Proto::Message> &messages)
{
    Persistor::ObjectPtrVector objects;
    for (const Proto::Message &message : messages)
        objects.append(MessageTable::object(message));
    QVERIFY(m_persistor->persist(objects));
}

void DerivedPersistorsTest::filterNarrowsLoadsAndRemovals()
{
    fill({withStatus(1, u"read"_s), withStatus(2, u"sent"_s), withStatus(3, u"read"_s),
          withStatus(4, u"read"_s)});
    PersistorFilter filter(m_persistor);
    // Without a condition the filter lets all four rows through.
    QCOMPARE(filter.load().size(), 4);
    filter.setFilterCondition(ConditionUtil::make(u"status"_s, u"read"_s, ConditionUtil::Equal));
    QCOMPARE(MessageTable::ids(filter.load()), (QList<qint64> {1, 3, 4}));
    // Row 2 exists with status "sent", so this miss comes from the filter and not from an absent
    // row.
    QVERIFY(!filter.loadById(2));
    QVERIFY(filter.loadById(3));
    // The count without arguments is not narrowed: 4 rows in the table, though load() has just
    // returned 3.
    QCOMPARE(filter.loadCount(), 4);
    // Ids come back as strings, even though the key column is an integer.
    QCOMPARE(filter.loadId(), (QList<QString> {u"1"_s, u"3"_s, u"4"_s}));
    // A window over the filter sees its rows only, around a record and from either end.
    auto filterPtr = QSharedPointer<PersistorFilter>::create(m_persistor);
    filterPtr->setFilterCondition(filter.filterCondition());
    // The window holds two rows, while the filter leaves the three ids 1, 3 and 4, so one always
    // lies outside it.
    DbPageModel window(2, filterPtr);
    window.setOrderedColumns({OrderedColumn(u"messageId"_s)});
    // Asked for around record 3, the window is 1 and 3. lastRecord() is 4, the end of the filtered
    // set and not of the window.
    window.getRows({}, 3);
    QCOMPARE(MessageTable::ids(window.rangeRecords()), (QList<qint64> {1, 3}));
    QCOMPARE(MessageTable::record(window.lastRecord()).messageId(), 4);
    // Row 2 is hidden by the filter, so it can't appear even when it is the record asked for.
    window.getRows({}, 2);
    QCOMPARE(MessageTable::ids(window.rangeRecords()), (QList<qint64> {1, 3}));
    // With no record given and the last argument true, the window is taken from the end: 3 and 4.
    window.getRows({}, {}, true);
    QCOMPARE(MessageTable::ids(window.rangeRecords()), (QList<qint64> {3, 4}));
    // Narrowed by the filter: 2 holds the value too but is not removed.
    QVERIFY(filter.removeByField(u"senderPkHash"_s, u"sender"_s));
    QCOMPARE(MessageTable::ids(m_persistor->load()), QList<qint64> {2});
    // Removing a row the filter hides reports success but deletes nothing, so a true result is no
    // proof that a row is gone. The count of 1 is row 2, still in place.
    QVERIFY(filter.removeById(2));
    QCOMPARE(m_persistor->loadCount(), 1);
}

void DerivedPersistorsTest::filteredRemoveAll_data()
{
    QTest::addColumn<bool>("withFilter");
    // The ids the plain persistor must still find afterwards.
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("filter") << true << QList<qint64> {2};
    QTest::newRow("no filter") << false << QList<qint64> {};
}

// Compares clearing through a filter with a condition, which deletes a subset, and without one,
// which empties the table. In both cases the filter emits cleared exactly once; only the moment
// differs.
void DerivedPersistorsTest::filteredRemoveAll()
{
    QFETCH(bool, withFilter);
    QFETCH(QList<qint64>, left);
    fill({withStatus(1, u"read"_s), withStatus(2, u"sent"_s)});
    PersistorFilter filter(m_persistor);
    if (withFilter)
        filter.setFilterCondition(
            ConditionUtil::make(u"status"_s, u"read"_s, ConditionUtil::Equal));
    QSignalSpy filterCleared(&filter, &Persistor::cleared);
    QSignalSpy baseCleared(m_persistor.data(), &Persistor::cleared);
    QSignalSpy removed(&filter, &Persistor::removed);
    // Inside a write transaction the filtered clearing is still announced at once.
    const auto transaction = m_database->beginWriteTransaction();
    QVERIFY(filter.removeAll());
    // With a condition the signal has already come here; without one it waits for the end of the
    // transaction, and the next count of 1 shows it arriving then.
    QCOMPARE(filterCleared.count(), withFilter ? 1 : 0);
    m_database->endWriteTransaction(transaction, true);
    QCOMPARE(filterCleared.count(), 1);
    // The base persistor stays silent because propagateSignalsToBase() was not called on this
    // filter.
    QCOMPARE(baseCleared.count(), 0);
    // A clearing is announced as a whole, with no removed signal for the rows it deleted.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(MessageTable::ids(m_persistor->load()), left);
}

void DerivedPersistorsTest::propagatedSignals()
{
    auto filter = QSharedPointer<PersistorFilter>::create(m_persistor);
    // From here on, changes made through the filter are announced by m_persistor too, which is
    // what the three spies listen to.
    filter->propagateSignalsToBase();
    QSignalSpy inserted(m_persistor.data(), &Persistor::inserted);
    QSignalSpy removed(m_persistor.data(), &Persistor::removed);
    QSignalSpy cleared(m_persistor.data(), &Persistor::cleared);
    QVERIFY(filter->persist({MessageTable::object(1)}));
    QVERIFY(filter->removeById(1));
    // Row 1 is already gone, so this clears an empty table. It must succeed, and no cleared signal
    // reaches the base.
    QVERIFY(filter->removeAll());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(cleared.count(), 0);
}

void DerivedPersistorsTest::cacheHitsWithoutQuery()
{
    // The cache is a persistor in its own right on the table m_persistor uses. Rows written by
    // fill() bypass it, so it starts with nothing cached.
    PersistorCache cache(m_database, u"messages"_s, {}, MessageTable::fields(),
                         QProtobufPersistObject::builder<Proto::Message>());
    fill({MessageTable::message(1), MessageTable::message(2)});
    // Created after fill(), so the counts below cover the lookups only.
    SqlTrace trace(m_database.data());
    QVERIFY(!cache.loadById(9));
    QVERIFY(!cache.loadById(9));
    // Both lookups of the absent id 9 reached the database: a miss is not remembered. That is also
    // why row 9 can be found once it is written at the end.
    QCOMPARE(selects(trace), 2);
    const auto first = cache.loadById(1);
    QVERIFY(first);
    QCOMPARE(cache.loadById(1), first);
    QCOMPARE(cache.loadByUnique(cache.idField(), 1), first);
    // Two misses and the first load of row 1 make 3. The repeated load and the lookup by unique
    // key on the id field were both answered from the cache with the same object.
    QCOMPARE(selects(trace), 3);
    QCOMPARE(cache.cachedObject(u"messageId"_s, 1), first);
    // A new row is found after a miss.
    QVERIFY(cache.persist({MessageTable::object(9)}));
    QVERIFY(cache.loadById(9));
}

// With room for two objects, the lookups run 1, 2, 1, 3. Evicting by age of insertion would drop
// 1; evicting by last use drops 2, because the second lookup of 1 renewed it.
void DerivedPersistorsTest::cacheEvictsLeastRecentlyUsed()
{
    PersistorCache cache(m_database, u"messages"_s, {}, MessageTable::fields(),
                         QProtobufPersistObject::builder<Proto::Message>());
    cache.setKeepCount(2);
    fill({MessageTable::message(1), MessageTable::message(2), MessageTable::message(3)});
    QVERIFY(cache.loadById(1));
    QVERIFY(cache.loadById(2));
    QVERIFY(cache.loadById(1)); // 2 is now the least recently used
    QVERIFY(cache.loadById(3));
    // cachedObject() looks in the cache only and never falls back to the table, so it can tell
    // kept objects from evicted ones.
    QVERIFY(cache.cachedObject(u"messageId"_s, 1));
    QVERIFY(!cache.cachedObject(u"messageId"_s, 2));
    QVERIFY(cache.cachedObject(u"messageId"_s, 3));
}

void DerivedPersistorsTest::cacheFollowsChanges()
{
    PersistorCache cache(m_database, u"messages"_s, {}, MessageTable::fields(),
                         QProtobufPersistObject::builder<Proto::Message>());
    fill({MessageTable::message(1), MessageTable::message(2), MessageTable::message(3)});
    QVERIFY(cache.loadById(1));
    QVERIFY(cache.loadById(2));
    // A lookup by another unique field builds a second cache, keyed by that field. The value 1003
    // belongs to row 3, which is therefore not in the cache keyed by messageId.
    QVERIFY(cache.loadByUnique(u"remoteMessageId"_s, 1003));

    // Updates replace cached copies, drop other fields' caches, add nothing new.
    QVERIFY(cache.persist({MessageTable::object(1, u"edited"_s), MessageTable::object(3, u"x"_s)}));
    QCOMPARE(MessageTable::record(cache.cachedObject(u"messageId"_s, 1)).text(), u"edited"_s);
    // Row 3 was written by the same call, but a write does not bring into the id cache an object
    // that was not there before.
    QVERIFY(!cache.cachedObject(u"messageId"_s, 3));
    // The cache by remoteMessageId is discarded whole. An updated record may carry a new value in
    // that field, which would leave an entry under an outdated key.
    QVERIFY(!std::as_const(cache).getObjectCache(u"remoteMessageId"_s));

    // Row 2 was cached, so its replacement takes its place in the cache under the new id 7 and the
    // old key disappears.
    QVERIFY(cache.replaceById(MessageTable::object(7, u"seven"_s), 2));
    QVERIFY(!cache.cachedObject(u"messageId"_s, 2));
    QCOMPARE(MessageTable::record(cache.cachedObject(u"messageId"_s, 7)).text(), u"seven"_s);

    QVERIFY(cache.removeById(7));
    QVERIFY(!cache.cachedObject(u"messageId"_s, 7));
    // Neither the cache nor the table may answer for the removed row.
    QVERIFY(!cache.loadById(7));

    // Loads a row again so that there is surely a cache for removeAll() to drop. Afterwards the
    // whole per-field cache is gone, not merely empty.
    QVERIFY(cache.loadById(1));
    QVERIFY(cache.removeAll());
    QVERIFY(!std::as_const(cache).getObjectCache(u"messageId"_s));
    QVERIFY(!cache.loadById(1));
}

void DerivedPersistorsTest::cacheKeysAndKeepCount()
{
    PersistorCache cache(m_database, u"messages"_s, {}, MessageTable::fields(),
                         QProtobufPersistObject::builder<Proto::Message>());
    fill({MessageTable::message(5)});
    // Row 5 is in the table, yet asking the cache neither loads it nor creates a cache for the
    // field.
    QVERIFY(!cache.cachedObject(u"messageId"_s, 5));
    QVERIFY(!std::as_const(cache).getObjectCache(u"messageId"_s));
    const auto object = cache.loadById(5);
    // The object was cached under the number 5 and is found under the string "5": keys match by
    // value, whatever type the caller holds.
    QCOMPARE(cache.cachedObject(u"messageId"_s, u"5"_s), object);
    // A keep count of 0 turns keeping off. The object cached before is dropped, and the next load
    // still returns the row without storing it.
    cache.setKeepCount(0);
    QVERIFY(cache.loadById(5));
    QVERIFY(!cache.cachedObject(u"messageId"_s, 5));
}

void DerivedPersistorsTest::unionRecords_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("prepend");
    QTest::addColumn<QList<qint64>>("result");
    // Records are 1.., added ones 101..
    QTest::newRow("append trims front")
        << 4 << 3 << 5 << false << QList<qint64> {3, 4, 101, 102, 103};
    // With prepend the added records lead, and 3 and 4 fall off the end.
    QTest::newRow("prepend trims end")
        << 4 << 3 << 5 << true << QList<qint64> {101, 102, 103, 1, 2};
    // The limit trims only the existing records. Seven added ones exceed it by themselves, so they
    // are all kept and the four old ones are dropped.
    QTest::newRow("added alone longer")
        << 4 << 7 << 5 << false << QList<qint64> {101, 102, 103, 104, 105, 106, 107};
    QTest::newRow("room for all") << 2 << 1 << 5 << false << QList<qint64> {1, 2, 101};
}

void DerivedPersistorsTest::unionRecords()
{
    QFETCH(int, records);
    QFETCH(int, added);
    QFETCH(int, limit);
    QFETCH(bool, prepend);
    QFETCH(QList<qint64>, result);
    PersistableObjectPtrVector left;
    PersistableObjectPtrVector right;
    for (int i = 1; i <= records; ++i)
        left.append(MessageTable::object(i));
    for (int i = 1; i <= added; ++i)
        right.append(MessageTable::object(100 + i));
    QCOMPARE(MessageTable::ids(utils::unionPersistableRecords(left, right, limit, prepend)),
             result);
    // An empty list has no edge record, and the answer is null.
    QVERIFY(!utils::getEdgeRecord({}, true));
}

// The columns keep their sequence and only the directions flip. A column given without an order
// counts as ascending, so it becomes descending.
void DerivedPersistorsTest::reversedColumns()
{
    const QList<OrderedColumn> reversed = utils::makeReversedOrderedColumns(
        {OrderedColumn(u"time"_s), OrderedColumn(u"messageId"_s, OrderedColumn::Desc)});
    QCOMPARE(reversed.at(0).name(), u"time"_s);
    QCOMPARE(reversed.at(0).order(), OrderedColumn::Desc);
    QCOMPARE(reversed.at(1).order(), OrderedColumn::Asc);
}

void DerivedPersistorsTest::indexNamesAndOldIndexes()
{
    // One list is read from the database, the other is what the persistor declares. Both are
    // sorted because their order carries no meaning.
    QList<QString> names = utils::databaseIndexNames(m_persistor);
    QList<QString> declared = m_persistor->getIndexNames();
    names.sort();
    declared.sort();
    QCOMPARE(names, declared);
    // A UNIQUE column constraint's own index is not listed; a stray index is dropped.
    Persistor unique(m_database, u"uniques"_s, {},
                     {Field(u"messageId"_s, QMetaType::LongLong, Field::PrimaryKey),
                      Field(u"remoteMessageId"_s, QMetaType::LongLong, Field::Unique)},
                     QProtobufPersistObject::builder<Proto::Message>());
    // The helper wants a shared pointer, but this persistor lives on the stack. The empty deleter
    // keeps the pointer from deleting it.
    QVERIFY(utils::databaseIndexNames(PersistorPtr(&unique, [](Persistor *) {})).isEmpty());
    // Created by plain SQL, so the persistor does not know the index and sees it as left over.
    QVERIFY(m_database->exec("CREATE INDEX stray ON messages(status);"));
    QVERIFY(utils::databaseIndexNames(m_persistor).contains(u"stray"_s));
    QVERIFY(utils::removeOldIndexes(m_persistor));
    QVERIFY(!utils::databaseIndexNames(m_persistor).contains(u"stray"_s));
    // Equal sizes show that the cleanup dropped the stray index and none of the declared ones.
    QCOMPARE(utils::databaseIndexNames(m_persistor).size(), m_persistor->getIndexNames().size());
}

void DerivedPersistorsTest::transferObjects_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("batchSize");
    QTest::addColumn<bool>("inOuterTransaction");
    // The number of BEGIN statements expected on the target: one per batch, so 5 rows in batches
    // of 2 need 3. None is expected for an empty source or inside the caller's transaction.
    QTest::addColumn<int>("begins");
    QTest::newRow("empty") << 0 << 2 << false << 0;
    QTest::newRow("batches of 2 over 5") << 5 << 2 << false << 3;
    QTest::newRow("inside an open transaction") << 5 << 2 << true << 0;
}

void DerivedPersistorsTest::transferObjects()
{
    QFETCH(int, rows);
    QFETCH(int, batchSize);
    QFETCH(bool, inOuterTransaction);
    QFETCH(int, begins);
    QList<Proto::Message> messages;
    for (int id = 1; id <= rows; ++id)
        messages.append(MessageTable::message(id));
    if (rows > 0)
        fill(messages);
    auto targetDb = PersistorDatabase::createDatabase(m_dir.filePath(
        u"target-"_s + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())))
        + u".sqlite"_s));
    auto target = MessageTable::create(targetDb);
    SqlTrace trace(targetDb.data());
    if (inOuterTransaction)
        QVERIFY(targetDb->writeTransaction());
    // Forgets the caller's own BEGIN, so that only the statements of the transfer are counted.
    trace.clear();
    int adjusted = 0;
    QVERIFY(utils::transferObjects(
        m_persistor, target, [&](const PersistableObjectPtr &) { ++adjusted; }, batchSize));
    // The callback runs once for each record, across batch borders.
    QCOMPARE(adjusted, rows);
    int seen = 0;
    for (const QString &event : trace.transactionEvents())
        seen += event.startsWith(u"BEGIN"_s) ? 1 : 0;
    QCOMPARE(seen, begins);
    // One savepoint per batch, released: nothing rolls back.
    const QString events = trace.transactionEvents().join(u' ');
    // Rounds up: (5 + 2 - 1) / 2 = 3 and (0 + 2 - 1) / 2 = 0. The word is counted wherever it
    // occurs, so this relies on the releasing statements not containing it.
    QCOMPARE(events.count(u"SAVEPOINT"_s), (rows + batchSize - 1) / batchSize);
    QVERIFY(!events.contains(u"ROLLBACK"_s));
    if (inOuterTransaction)
        QVERIFY(targetDb->commit());
    QCOMPARE(target->loadCount(), qint64(rows));
    // Copying again finds every row in place and still succeeds.
    QVERIFY(utils::transferObjects(m_persistor, target, {}, batchSize));
}

void DerivedPersistorsTest::transferFailureRollsBackBatch()
{
    fill({MessageTable::message(1), MessageTable::message(2), MessageTable::message(3)});
    auto targetDb = PersistorDatabase::createDatabase(m_dir.filePath(u"target.sqlite"_s));
    auto target = MessageTable::create(targetDb);
    // Record 3 clashes with a row of the target on the unique key.
    Proto::Message clash = MessageTable::message(50);
    clash.setRemoteMessageId(1003);
    QVERIFY(target->persist({MessageTable::object(clash)}));
    // In batches of 2 the source splits into 1, 2 and then 3. The first batch is committed before
    // the second one meets the clash.
    QVERIFY(!utils::transferObjects(m_persistor, target, {}, 2));
    // A failed transfer must not leave its own transaction open on the target.
    QCOMPARE(targetDb->transactionDepth(), 0);
    // The first batch stays, the failed one left nothing.
    QCOMPARE(MessageTable::ids(target->load({}, {OrderedColumn(u"messageId"_s)})),
             (QList<qint64> {1, 2, 50}));
}

// A batch that cannot be written fails even where its ids are already there with other content,
// and a caller's open transaction still commits what it and the earlier batches wrote.
void DerivedPersistorsTest::transferFailureKeepsCallerTransaction_data()
{
    QTest::addColumn<bool>("inOuterTransaction");
    QTest::newRow("own transactions") << false;
    QTest::newRow("inside an open transaction") << true;
}

void DerivedPersistorsTest::transferFailureKeepsCallerTransaction()
{
    QFETCH(bool, inOuterTransaction);
    fill({MessageTable::message(1), MessageTable::message(2), MessageTable::message(3)});
    auto targetDb = PersistorDatabase::createDatabase(MessageTable::databasePath(m_dir.path()));
    auto target = MessageTable::create(targetDb);
    // Row 3 is there with older content; its new content clashes with row 50 on the unique key.
    Proto::Message clash = MessageTable::message(50);
    clash.setRemoteMessageId(1003);
    // Its own remote id, 7003, keeps this older row 3 from clashing with row 50 while the target
    // is being prepared.
    Proto::Message older = MessageTable::message(3, u"older"_s);
    older.setRemoteMessageId(7003);
    QVERIFY(target->persist({MessageTable::object(clash), MessageTable::object(older)}));
    if (inOuterTransaction) {
        QVERIFY(targetDb->writeTransaction());
        // Row 99 is the caller's own work. It must survive the failure of the transfer that
        // follows in the same transaction.
        QVERIFY(target->persist({MessageTable::object(99)}));
    }
    QVERIFY(!utils::transferObjects(m_persistor, target, {}, 2));
    // The commit has to succeed after the failure, which it could not if the transfer had rolled
    // back the whole transaction instead of its batch.
    if (inOuterTransaction)
        QVERIFY(targetDb->commit());
    QCOMPARE(targetDb->transactionDepth(), 0);
    QList<qint64> expected {1, 2, 3, 50};
    if (inOuterTransaction)
        expected.append(99);
    const PersistableObjectPtrVector rows = target->load({}, {OrderedColumn(u"messageId"_s)});
    QCOMPARE(MessageTable::ids(rows), expected);
    // Index 2 is id 3 in the order 1, 2, 3, 50. Its old text shows that the failed batch did not
    // overwrite the row.
    QCOMPARE(MessageTable::record(rows.at(2)).text(), u"older"_s);
}

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included below it.
VORLANE_TEST_MAIN(DerivedPersistorsTest)
#include "DerivedPersistorsTest.moc"
