/*
 * Drives a DbPageModel window over a message table in a temporary SQLite database and checks its
 * rows, its signals and the two flags that tell whether more can be fetched. A typical test writes
 * numbered records through the persistor, loads a window with getRows, and then pages it,
 * refilters it or changes the table. Mirror rebuilds the list from signals alone, so a wrong
 * position or keep count shows up as a difference from rangeRecords. HookedWindow notes what the
 * virtual hooks receive and can refuse what they are offered. The last test repeats random steps
 * and compares the window with an in-memory copy of the table.
 */
#include "MessageTable.h"

#include "persistor/ConditionUtil.h"
#include "persistor/DbPageModel.h"
#include "persistor/Persistor.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>

using namespace dwel::persistor;
using namespace Qt::StringLiterals;
using Model = DbPageModel;

namespace {

// The default status matches the "sent" filter used further down, so a record passes that filter
// unless a test gives it another status.
Proto::Message record(qint64 id, qint64 time, const QString &status = QStringLiteral("sent"))
{
    Proto::Message message = MessageTable::message(id);
    message.setTime(time);
    message.setStatus(status);
    return message;
}

// A list kept only from the window's signals, as a list model would keep it.
struct Mirror
{
    // The lambdas hold this object's address and the connections last as long as the model, so a
    // Mirror has to stay where it was built and no signal may come once it is gone.
    explicit Mirror(DbPageModel *model)
    {
        // Model and mirror live in one thread, so the slots run inside the emitting call and the
        // rows are up to date when that call returns.
        QObject::connect(model, &DbPageModel::sendRows, model,
                         [this](DbPageModel::InsertMode mode, DbPageModel::InsertReason, int keep,
                                const PersistableObjectPtrVector &records, bool, bool) {
                             switch (mode) {
                             case DbPageModel::RESET:
                                 rows = records;
                                 break;
                             case DbPageModel::KEEP_APPEND:
                                 // Here keep counts rows at the tail. With 60 rows and keep 30,
                                 // rows 30..59 stay and the page follows them; keep 0 drops every
                                 // old row. The qMax turns a keep larger than the list into
                                 // keeping the whole list.
                                 rows = rows.mid(qMax(qsizetype(0), rows.size() - keep)) + records;
                                 break;
                             case DbPageModel::KEEP_PREPEND:
                                 // For a page in front, keep counts rows from the head, so what
                                 // falls away is at the end.
                                 rows = records + rows.mid(0, keep);
                                 break;
                             // KEEP_ALL ends here: the signal then brings only new flag values,
                             // and the rows stay as they are.
                             default:
                                 break;
                             }
                         });
        QObject::connect(model, &DbPageModel::insertRow, model,
                         [this](int row, const PersistableObjectPtrVector &records) {
                             // Inserting at row + i keeps the run in its given order; inserting
                             // each at the same row would reverse it.
                             for (int i = 0; i < records.size(); ++i)
                                 rows.insert(row + i, records.at(i));
                         });
        QObject::connect(model, &DbPageModel::rowRemoved, model,
                         [this](int row, int count) { rows.remove(row, count); });
        QObject::connect(
            model, &DbPageModel::rowChanged, model,
            [this](int row, const PersistableObjectPtr &record, int) { rows[row] = record; });
    }
    PersistableObjectPtrVector rows;
};

// Both ends are included, and a start above the end gives an empty list.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        ids.append(id);
    return ids;
}

// A window as a subclass makes one: it notes what each hook was given and answers as told.
class HookedWindow : public DbPageModel
{
public:
    HookedWindow(int rangeSize, const PersistorPtr &persistor) : DbPageModel(rangeSize, persistor)
    {
        // The id after the time gives records of equal time a fixed order, so the expected id
        // lists are exact.
        setOrderedColumns(
            {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))});
    }

    void setCanFetchMoreForwards(bool canFetchMore) override
    {
        // Noted before handing on, so the list holds each call that goes through the virtual
        // setter, including those that change nothing. A flag changed without the setter leaves no
        // entry, which hooksSeeChanges relies on.
        forwardsFlags.append(canFetchMore);
        DbPageModel::setCanFetchMoreForwards(canFetchMore);
    }

    // The next three flags are the answers the hooks give. A refused load or page leaves the
    // window's rows alone and sends no sendRows.
    bool acceptLoads = true;
    bool acceptPages = true;
    bool resetOnInsert = false;
    QList<qint64> loadOffered;
    // The start value -1 differs from the 0 noted for a null record, so a hook that was never
    // called can be told from one called without an anchor.
    qint64 loadAnchor = -1;
    // Starts at -2 so that it cannot be taken for a row number or for the usual -1 of a record not
    // found.
    int loadIndex = -2;
    QList<qint64> pageOffered;
    qint64 pageEdge = -1;
    // Mutable because the hooks that write this list and the next are const.
    mutable QList<qint64> insertedOffered;
    mutable QList<qint64> filled;
    QList<bool> forwardsFlags;

protected:
    bool validateGetRowsRange(const PersistableObjectPtrVector &records,
                              const PersistableObjectPtr &record, int index) override
    {
        // Overwritten on each call, so it shows the latest offer only, whereas filled grows until
        // a test clears it.
        loadOffered = MessageTable::ids(records);
        loadAnchor = record ? MessageTable::record(record).messageId() : 0;
        loadIndex = index;
        return acceptLoads;
    }
    bool validateFetchMoreRange(const PersistableObjectPtrVector &records,
                                const PersistableObjectPtr &edgeRecord, bool) override
    {
        pageOffered = MessageTable::ids(records);
        pageEdge = edgeRecord ? MessageTable::record(edgeRecord).messageId() : 0;
        return acceptPages;
    }
    InsertReason getSpecificInsertReason(InsertReason reason,
                                         const PersistableObjectPtrVector &records) const override
    {
        insertedOffered = MessageTable::ids(records);
        // Only the plain insert reason is exchanged. Seeing the exchanged value in sendRows proves
        // that the window uses the hook's answer; other reasons pass through unchanged.
        return reason == REASON_ROWS_INSERTED ? REASON_ROWS_INSERTED_NEW_SELF : reason;
    }
    bool resetOnRowsInserted() override { return resetOnInsert; }
    void fillRecord(const PersistableObjectPtr &record) const override
    {
        // Appended without looking for duplicates, so a record completed twice would appear twice
        // and fail the exact comparisons.
        filled.append(MessageTable::record(record).messageId());
    }
};

} // namespace

// The paged record window: loading, paging and following the persistor's changes, checked
// through the signals a list model mirrors.
class PageModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and around each data row of it, so
    // no row starts with another row's persistor or window.
    void init();
    void cleanup();

    void construction();
    void emptyOrFilteredTable();
    void loadsFromEitherEnd();
    void loadsAroundRecord_data();
    void loadsAroundRecord();
    void fetchMore_data();
    void fetchMore();
    void fetchMoreOnEmptyWindowReloads();
    void equalKeysAtEdgeAreNoMore();
    void anchorOutsideFilterLeavesWindowAtItsEnd();
    void windowReadsOnlyItsRows_data();
    void windowReadsOnlyItsRows();
    void emptyTextInOrderedColumn();
    void idleWindowIgnoresChanges();

    void liveUpdates_data();
    void liveUpdates();
    void batchInsertAnnouncesRuns();
    void replaceWithNewIdInPlace();
    void refilterInPlace_data();
    void refilterInPlace();

    void hooksJudgeLoadsAndPages();
    void hooksSeeChanges();

    void randomChangesKeepMirrorAndSlice_data();
    void randomChangesKeepMirrorAndSlice();

private:
    // Records 1..count with times 10, 20, ...
    void fill(int count);
    // Builds a window ordered by time and then id that has loaded nothing yet; a test calls
    // getRows before it expects rows or signals.
    QSharedPointer<DbPageModel> makeModel(int rangeSize);

    // One directory serves the whole run and is deleted with the test object.
    QTemporaryDir m_dir;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
};

void PageModelTest::init()
{
    QVERIFY(m_dir.isValid());
    // The persistor is created on this database object, so the database comes first. If a check
    // here fails, Qt Test does not run the test function.
    m_database = PersistorDatabase::createDatabase(MessageTable::databasePath(m_dir.path()));
    m_persistor = MessageTable::create(m_database);
    QVERIFY(m_persistor->isInitialized());
}

void PageModelTest::cleanup()
{
    // Released in the reverse order of init. The windows made by a test are its local variables
    // and are already gone by now.
    m_persistor.reset();
    m_database.reset();
}

void PageModelTest::fill(int count)
{
    Persistor::ObjectPtrVector objects;
    // Times ten apart leave room between neighbours: time 145 puts a new record between 14 and 15
    // without touching either.
    for (int id = 1; id <= count; ++id)
        objects.append(MessageTable::object(record(id, id * 10)));
    QVERIFY(m_persistor->persist(objects));
}

QSharedPointer<DbPageModel> PageModelTest::makeModel(int rangeSize)
{
    auto model = QSharedPointer<DbPageModel>::create(rangeSize, m_persistor);
    model->setOrderedColumns(
        {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))});
    return model;
}

void PageModelTest::construction()
{
    // The constructor replaces a size of zero or less by 100, while the setter below takes 0 as it
    // is.
    QCOMPARE(DbPageModel(0, m_persistor).rangeSize(), 100);
    QCOMPARE(DbPageModel(-5, m_persistor).rangeSize(), 100);
    DbPageModel model(10, m_persistor);
    QSignalSpy changed(&model, &DbPageModel::rangeSizeChanged);
    model.setRangeSize(0);
    QCOMPARE(model.rangeSize(), 0);
    QCOMPARE(changed.count(), 1);
    // Setting the same value again must not emit a second signal.
    model.setRangeSize(0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.checkOrderedColumns(
        {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))}));
    // Time alone is turned down because several records can share it; the list with messageId
    // added passes. setOrderedColumns still takes time alone, as equalKeysAtEdgeAreNoMore shows.
    QVERIFY(!model.checkOrderedColumns({OrderedColumn(QStringLiteral("time"))}));
    QVERIFY(!model.checkOrderedColumns({}));
}

void PageModelTest::emptyOrFilteredTable()
{
    auto model = makeModel(60);
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    model->getRows();
    // An empty result is announced too: a RESET without records is what tells a list to clear
    // itself.
    QCOMPARE(rows.count(), 1);
    // The arguments of sendRows by position are mode, reason, keep count, records, more forwards
    // and more backwards.
    QCOMPARE(rows.at(0).at(0).value<Model::InsertMode>(), Model::RESET);
    QVERIFY(rows.at(0).at(3).value<PersistableObjectPtrVector>().isEmpty());
    QCOMPARE(rows.at(0).at(4).toBool(), false);
    QCOMPARE(rows.at(0).at(5).toBool(), false);

    fill(5);
    // Drops anything recorded during the fill, so that the count below belongs to the filtered
    // load alone.
    rows.clear();
    // All five records have status "sent", so this filter matches none of them and the result must
    // look just like that of an empty table.
    model->getRows(ConditionUtil::make(QStringLiteral("status"), QStringLiteral("read"),
                                       ConditionUtil::Equal));
    QCOMPARE(rows.count(), 1);
    QVERIFY(rows.at(0).at(3).value<PersistableObjectPtrVector>().isEmpty());
    QCOMPARE(rows.at(0).at(4).toBool(), false);
    QCOMPARE(rows.at(0).at(5).toBool(), false);
}

void PageModelTest::loadsFromEitherEnd()
{
    fill(250);
    auto model = makeModel(60);
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    model->getRows();
    // Without an anchor a forward load starts at the lowest key: 60 of 250 records, so more lie
    // forwards and none backwards.
    QCOMPARE(MessageTable::ids(model->rangeRecords()), range(1, 60));
    QCOMPARE(model->canFetchMoreForwards(), true);
    QCOMPARE(model->canFetchMoreBackwards(), false);
    QCOMPARE(rows.last().at(1).value<Model::InsertReason>(), Model::REASON_GET_ROWS);

    QSignalSpy reversed(model.data(), &DbPageModel::reversedChanged);
    model->getRows({}, {}, true);
    QCOMPARE(reversed.count(), 1);
    // A reversed load takes the last 60 records, 250 - 59 = 191 to 250, and still lists them in
    // ascending order. Both flags swap.
    QCOMPARE(MessageTable::ids(model->rangeRecords()), range(191, 250));
    QCOMPARE(model->canFetchMoreForwards(), false);
    QCOMPARE(model->canFetchMoreBackwards(), true);
}

void PageModelTest::loadsAroundRecord_data()
{
    QTest::addColumn<QVariant>("fromId");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("indexOfRecord");

    // Half the range goes before the anchor: 100 - 30 = 70, and 60 rows from there end at 129,
    // which leaves the anchor at row 30.
    QTest::newRow("middle") << QVariant(100) << false << qint64(70) << qint64(129) << qint64(30);
    // Only five records follow 245, so the window moves back until it is full: it ends at 250,
    // starts at 191 and has the anchor at row 245 - 191 = 54.
    QTest::newRow("near the end") << QVariant(245) << false << qint64(191) << qint64(250)
                                  << qint64(54);
    // Only two records precede 3, so the window is filled from behind instead and starts at 1.
    QTest::newRow("near the start") << QVariant(3) << false << qint64(1) << qint64(60) << qint64(2);
    // Reversed, the half counted from the anchor lies after it: 30 rows follow 100 up to 130 and
    // 29 precede it, one row further on than in the forward load.
    QTest::newRow("reversed middle")
        << QVariant(100) << true << qint64(71) << qint64(130) << qint64(29);
    QTest::newRow("reversed near the end")
        << QVariant(245) << true << qint64(191) << qint64(250) << qint64(54);
    QTest::newRow("reversed near the start")
        << QVariant(3) << true << qint64(1) << qint64(60) << qint64(2);
    // An id that is not in the table counts as no anchor: the load begins at the first record, and
    // the index stays -1.
    QTest::newRow("unknown id") << QVariant(999) << false << qint64(1) << qint64(60) << qint64(-1);
}

void PageModelTest::loadsAroundRecord()
{
    QFETCH(QVariant, fromId);
    QFETCH(bool, reversed);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, indexOfRecord);
    fill(250);
    auto model = makeModel(60);
    model->getRows({}, fromId, reversed);
    QCOMPARE(MessageTable::ids(model->rangeRecords()), range(first, last));
    int index = -1;
    // The index is a zero-based row within the window, not a position in the table.
    model->recordById(fromId, index);
    QCOMPARE(index, int(indexOfRecord));
}

void PageModelTest::fetchMore_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("keepCount");
    QTest::addColumn<qint64>("firstAfter");

    // The ratio is a share of the range: 60 * 0.5 = 30 rows are loaded, the last 30 old ones stay,
    // and the window goes from 1..60 to 31..90.
    QTest::newRow("30 more forwards")
        << 90 << int(Model::FORWARD) << 0.5 << int(Model::KEEP_APPEND) << 30 << 30 << qint64(31);
    // Half a range is asked for but only 61..70 exist, so ten rows leave the front, not thirty,
    // and the window stays full at 11..70.
    QTest::newRow("10 more forwards")
        << 70 << int(Model::FORWARD) << 0.5 << int(Model::KEEP_APPEND) << 10 << 50 << qint64(11);
    // A ratio of 5.0 would mean 300 rows; the page is cut to the range of 60, which replaces the
    // whole window by 61..120.
    QTest::newRow("forwards capped at range")
        << 200 << int(Model::FORWARD) << 5.0 << int(Model::KEEP_APPEND) << 60 << 0 << qint64(61);
    // The window already starts at record 1. The answer is still one signal, with KEEP_ALL and no
    // records, so a waiting list learns that the fetch has ended.
    QTest::newRow("nothing backwards")
        << 90 << int(Model::BACKWARD) << 0.5 << int(Model::KEEP_ALL) << 0 << 0 << qint64(1);
}

void PageModelTest::fetchMore()
{
    QFETCH(int, records);
    QFETCH(int, direction);
    QFETCH(double, ratio);
    QFETCH(int, mode);
    QFETCH(int, loaded);
    QFETCH(int, keepCount);
    QFETCH(qint64, firstAfter);
    fill(records);
    auto model = makeModel(60);
    model->getRows();
    Mirror mirror(model.data());
    // The mirror was connected after the load and missed its RESET, so it is given the rows by
    // hand. From here on only signals change it.
    mirror.rows = model->rangeRecords();
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    model->fetchMore(Model::ScrollDirection(direction), ratio);
    QCOMPARE(rows.count(), 1);
    const QList<QVariant> sent = rows.first();
    QCOMPARE(int(sent.at(0).value<Model::InsertMode>()), mode);
    QCOMPARE(sent.at(1).value<Model::InsertReason>(), Model::REASON_FETCH_MORE);
    QCOMPARE(sent.at(3).value<PersistableObjectPtrVector>().size(), loaded);
    QCOMPARE(sent.at(2).toInt(), keepCount);
    if (mode == int(Model::KEEP_ALL))
        QCOMPARE(sent.at(5).toBool(), false);
    QCOMPARE(MessageTable::ids(model->rangeRecords()).first(), firstAfter);
    QCOMPARE(MessageTable::ids(mirror.rows), MessageTable::ids(model->rangeRecords()));

    // One record at the smallest ratio, backwards after the page forwards.
    if (mode == int(Model::KEEP_APPEND)) {
        rows.clear();
        // 60 * 0.01 is less than one row, yet one is loaded, so a small ratio still makes
        // progress. In the first data row the window's start goes from 31 back to 30.
        model->fetchMore(Model::BACKWARD, 0.01);
        QCOMPARE(rows.first().at(3).value<PersistableObjectPtrVector>().size(), 1);
        QCOMPARE(MessageTable::ids(model->rangeRecords()).first(), firstAfter - 1);
        QCOMPARE(MessageTable::ids(mirror.rows), MessageTable::ids(model->rangeRecords()));
    }
}

void PageModelTest::fetchMoreOnEmptyWindowReloads()
{
    auto model = makeModel(10);
    model->getRows();
    fill(3);
    // The window learnt of no records (changes suppressed), but its flag says there are some.
    model->setCanFetchMoreForwards(true);
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    model->fetchMore(Model::FORWARD);
    QCOMPARE(rows.count(), 1);
    // The rows come as a RESET and not as an appended page, so a list replaces what it has and
    // needs no keep count.
    QCOMPARE(rows.first().at(0).value<Model::InsertMode>(), Model::RESET);
    QCOMPARE(MessageTable::ids(model->rangeRecords()), range(1, 3));
}

// An id whose record the filter leaves out anchors nothing: the window starts at the set's end.
void PageModelTest::anchorOutsideFilterLeavesWindowAtItsEnd()
{
    fill(20);
    auto model = makeModel(5);
    QList<QVariant> evenIds;
    for (qint64 id = 2; id <= 20; id += 2)
        evenIds.append(id);
    const Condition even
        = ConditionUtil::makeIn(QStringLiteral("messageId"), evenIds, ConditionUtil::In);
    // Record 11 exists but is odd, so the filter rejects it and the window holds the first five
    // even ids.
    model->getRows(even, 11);
    QCOMPARE(MessageTable::ids(model->rangeRecords()), QList<qint64>({2, 4, 6, 8, 10}));
    // Record 12 passes the filter, and the window has to contain it. Starting at 2 again would end
    // at 10 and miss it.
    model->getRows(even, 12);
    QCOMPARE(MessageTable::ids(model->rangeRecords()).contains(12), true);
}

// A window laid around a record reads its rows, the record among them, in two statements and the
// ends of the set not at all; an end it does not reach is read when asked for, as the database
// holds it then (changed on its own connection or another, with no change signal heard, or by
// the filter).
void PageModelTest::windowReadsOnlyItsRows_data()
{
    QTest::addColumn<QString>("change");
    // The id that lastRecord must give after the second load: 21 once that record is written, 19
    // once the filter cuts off 20.
    QTest::addColumn<qint64>("lastAfter");
    QTest::newRow("nothing") << QString() << qint64(20);
    QTest::newRow("own connection") << QStringLiteral("own") << qint64(21);
    QTest::newRow("other connection") << QStringLiteral("other") << qint64(21);
    QTest::newRow("filter") << QStringLiteral("filter") << qint64(19);
}

void PageModelTest::windowReadsOnlyItsRows()
{
    QFETCH(QString, change);
    QFETCH(qint64, lastAfter);
    fill(20);
    DbPageModel model(5, m_persistor);
    model.setOrderedColumns(
        {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))});
    int statements = 0;
    // SQLite takes a plain C callback, so the lambda captures nothing and gets the counter through
    // the context pointer. It is called as each statement starts on this connection; those of
    // another connection are not counted.
    sqlite3_trace_v2(
        m_database->connection()->getHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *, void *) {
            ++*static_cast<int *>(count);
            return 0;
        },
        &statements);
    model.getRows({}, 10);
    // Checked before lastRecord is called, since that call adds a statement of its own.
    QCOMPARE(statements, 2);
    const QList<qint64> window = MessageTable::ids(model.rangeRecords());
    // With a range of 5, two rows go before the anchor: 8 and 9, then 10, then 11 and 12.
    QCOMPARE(window, range(8, 12));
    QVERIFY(model.canFetchMoreBackwards());
    QVERIFY(model.canFetchMoreForwards());
    // lastRecord means the last record of the whole filtered set, not of the window, which ends at
    // 12.
    QCOMPARE(MessageTable::record(model.lastRecord()).messageId(), 20);

    Condition filter;
    // Keeps the window from hearing of the write below, so a correct last record can only come
    // from asking the database again.
    m_database->setSuppressChanges(true);
    if (change == QLatin1String("own")) {
        QVERIFY(m_persistor->persist({MessageTable::object(record(21, 210))}));
    } else if (change == QLatin1String("other")) {
        // A second database object on the same path writes through its own connection, which the
        // first one cannot notice by watching its own statements.
        const PersistorDatabasePtr other = PersistorDatabase::createDatabase(m_database->path());
        const auto writer = MessageTable::create(other);
        QVERIFY(writer->persist({MessageTable::object(record(21, 210))}));
    } else if (change == QLatin1String("filter")) {
        filter = Condition(QStringLiteral("messageId"), QStringLiteral("<"), 20, Condition::Bind);
    }
    // Writing on the own connection has run traced statements too, so counting starts again at
    // zero.
    statements = 0;
    model.getRows(filter, 10);
    QCOMPARE(statements, 2);
    // Each change touches only the end of the set, at 20 or 21, so the rows around 10 are the same
    // in all four cases.
    QCOMPARE(MessageTable::ids(model.rangeRecords()), window);
    QCOMPARE(MessageTable::record(model.lastRecord()).messageId(), lastAfter);
    // Two statements for the load and one for the end: the last record was read now and not taken
    // from the first load.
    QCOMPARE(statements, 3);
    // The trace holds the address of a local counter, so it is removed before that counter goes
    // out of scope.
    sqlite3_trace_v2(m_database->connection()->getHandle(), 0, nullptr, nullptr);
}

void PageModelTest::equalKeysAtEdgeAreNoMore()
{
    // Ordered by time only: records 3 and 4 share the time of the window's last row.
    QVERIFY(m_persistor->persist(
        {MessageTable::object(record(1, 10)), MessageTable::object(record(2, 20)),
         MessageTable::object(record(3, 30)), MessageTable::object(record(4, 30))}));
    DbPageModel model(3, m_persistor);
    model.setOrderedColumns({OrderedColumn(QStringLiteral("time"))});
    model.getRows();
    QCOMPARE(model.rowCount(), 3);
    // The window of three ends at time 30, and the record left out also has time 30. Being more
    // takes a key strictly beyond the edge, so the flag is false although a fourth record exists.
    QCOMPARE(model.canFetchMoreForwards(), false);
    // A later record beyond the tie is more.
    QVERIFY(m_persistor->persist({MessageTable::object(record(5, 40))}));
    model.getRows();
    // Records 3 and 4 tie on the only ordered column, so either may be the third row; only the
    // first two ids are certain.
    QCOMPARE(MessageTable::ids(model.rangeRecords()).mid(0, 2), QList<qint64>({1, 2}));
    QCOMPARE(model.canFetchMoreForwards(), true);
}

// An empty text reads back as a null string, which is stored as "": the window's bounds built
// from such a row still take it and its equals.
void PageModelTest::emptyTextInOrderedColumn()
{
    // Two records with a null status and one with "sent" give the descending status column both an
    // empty and a filled value to compare.
    QVERIFY(m_persistor->persist({MessageTable::object(record(1, 10, QString())),
                                  MessageTable::object(record(2, 10, QString())),
                                  MessageTable::object(record(3, 10, u"sent"_s))}));
    // Both directions are loaded because each starts from the other end of the order.
    for (const bool reversed : {false, true}) {
        DbPageModel model(10, m_persistor);
        model.setOrderedColumns({OrderedColumn(QStringLiteral("status"), OrderedColumn::Desc),
                                 OrderedColumn(QStringLiteral("messageId"))});
        model.getRows({}, {}, reversed);
        QList<qint64> ids = MessageTable::ids(model.rangeRecords());
        // The question is whether all three rows are found, not how they are ordered, so the ids
        // are sorted before comparing.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, range(1, 3));
    }
}

void PageModelTest::idleWindowIgnoresChanges()
{
    auto model = makeModel(10);
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    QSignalSpy inserted(model.data(), &DbPageModel::insertRow);
    // getRows was never called, so the window has no filter or rows to keep current: inserts, a
    // removal and a clear all pass without a signal.
    fill(3);
    QVERIFY(m_persistor->removeById(2));
    QVERIFY(m_persistor->removeAll());
    QCOMPARE(rows.count() + inserted.count(), 0);
    QCOMPARE(model->rowCount(), 0);
}

// Window of records 11 to 70 out of 1..100 (range 60) unless said otherwise; each change gives
// the row signals, keyed by position, and the sendRows that follow.
void PageModelTest::liveUpdates_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QVariant>("fromId");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("signalsSent");
    QTest::addColumn<int>("windowSize");

    // fromId 41 loads 11..70.
    QTest::newRow("insert inside") << 100 << QVariant(41) << u"insert 1001 at 145"_s
                                   << QStringList {u"insertRow 4 1001"_s} << 61;
    // Time 15 lies before the window's first row at 110. No row number changes and more rows
    // backwards were already known, so nothing is sent.
    QTest::newRow("insert before window")
        << 100 << QVariant(41) << u"insert 1001 at 15"_s << QStringList {} << 60;
    // The 60 records fill the window exactly, so the new one stays outside. Only the forwards flag
    // turns true, which is sent as KEEP_ALL without records.
    QTest::newRow("insert after full window at end")
        << 60 << QVariant() << u"insert 1001 at 9999"_s
        << QStringList {u"sendRows KEEP_ALL REASON_ROWS_INSERTED 0 - true false"_s} << 60;
    // With 55 of 60 rows used and nothing beyond, there is room: the new record is appended and
    // all 55 old rows are kept.
    QTest::newRow("insert after whole set")
        << 55 << QVariant() << u"insert 1001 at 9999"_s
        << QStringList {u"sendRows KEEP_APPEND REASON_ROWS_INSERTED 55 1001 false false"_s} << 56;
    // Time 201 still lies between 190 and 210, so record 20 keeps row 9 and one rowChanged is
    // enough. The 7 is the context handed to persist.
    QTest::newRow("update in place") << 100 << QVariant(41) << u"update 20 to 201"_s
                                     << QStringList {u"rowChanged 9 20 ctx 7"_s} << 60;
    // Time 255 puts record 20 behind 25. The insert row counts after the removal: 11..19 are nine
    // rows and 21..25 five more, so it goes to row 14.
    QTest::newRow("update past neighbours moves")
        << 100 << QVariant(41) << u"update 20 to 255"_s
        << QStringList {u"rowRemoved 9 1"_s, u"insertRow 14 20"_s} << 60;
    // Time 5 takes record 11 out in front of the window. Its new neighbour there, record 10, fills
    // the free first row, and the window keeps 60 rows.
    QTest::newRow("update first before window")
        << 100 << QVariant(41) << u"update 11 to 5"_s
        << QStringList {u"rowRemoved 0 1"_s, u"insertRow 0 10"_s} << 60;
    // The status no longer passes the filter, so the row goes, and 71 from beyond the end takes
    // the free last place at row 59.
    QTest::newRow("update leaves filter")
        << 100 << QVariant(41) << u"status 20 read"_s
        << QStringList {u"rowRemoved 9 1"_s, u"insertRow 59 71"_s} << 60;
    // Neighbouring rows are removed as one run. Record 30 was at row 19 and is at 17 once two rows
    // before it are gone; then 57 rows remain and three follow from behind.
    QTest::newRow("remove inside")
        << 100 << QVariant(41) << u"remove 20 21 30"_s
        << QStringList {u"rowRemoved 9 2"_s, u"rowRemoved 17 1"_s, u"insertRow 57 71,72,73"_s}
        << 60;
    // When no record is left to fill up with, an empty RESET follows the removal and gives both
    // flags as false.
    QTest::newRow("remove all of window")
        << 5 << QVariant() << u"remove 1 2 3 4 5"_s
        << QStringList {u"rowRemoved 0 5"_s,
                        u"sendRows RESET REASON_ROWS_REMOVED 0 - false false"_s}
        << 0;
    // Time 195 falls into the gap that record 20 leaves, so the row changes its record and id
    // without moving. replaceById is given no context here, and the signal shows -1.
    QTest::newRow("replace in place") << 100 << QVariant(41) << u"replace 20 by 2000 at 195"_s
                                      << QStringList {u"rowChanged 9 2000 ctx -1"_s} << 60;
    // Clearing the table sends a single RESET and no row removals.
    QTest::newRow("clear") << 100 << QVariant(41) << u"clear"_s
                           << QStringList {u"sendRows RESET REASON_ROWS_CLEARED 0 - false false"_s}
                           << 0;
}

void PageModelTest::liveUpdates()
{
    QFETCH(int, records);
    QFETCH(QVariant, fromId);
    QFETCH(QString, change);
    QFETCH(QStringList, signalsSent);
    QFETCH(int, windowSize);
    fill(records);
    auto model = makeModel(60);
    const Condition filter = ConditionUtil::make(QStringLiteral("status"), QStringLiteral("sent"),
                                                 ConditionUtil::Equal);
    // The filter is on for all the cases, although only the one that changes a status depends on
    // it.
    model->getRows(filter, fromId);
    Mirror mirror(model.data());
    mirror.rows = model->rangeRecords();

    QStringList seen;
    auto ids = [](const PersistableObjectPtrVector &objects) {
        QStringList list;
        for (const qint64 id : MessageTable::ids(objects))
            list.append(QString::number(id));
        // An empty list becomes "-", so the place of the records in the text is never blank.
        return list.isEmpty() ? QStringLiteral("-") : list.join(u',');
    };
    // Turns an enum value into its key name through Qt's meta-object data, so the expected texts
    // can name modes and reasons.
    auto text = [](auto value) {
        return QString::fromLatin1(QMetaEnum::fromType<decltype(value)>().valueToKey(value));
    };
    // These connections come after the load, so seen holds only what the change itself causes, in
    // the order it was sent.
    connect(model.data(), &DbPageModel::insertRow, this,
            [&](int row, const PersistableObjectPtrVector &added) {
                seen.append(QStringLiteral("insertRow %1 %2").arg(row).arg(ids(added)));
            });
    connect(model.data(), &DbPageModel::rowRemoved, this, [&](int row, int count) {
        seen.append(QStringLiteral("rowRemoved %1 %2").arg(row).arg(count));
    });
    connect(model.data(), &DbPageModel::rowChanged, this,
            [&](int row, const PersistableObjectPtr &object, int ctx) {
                seen.append(
                    QStringLiteral("rowChanged %1 %2 ctx %3").arg(row).arg(ids({object})).arg(ctx));
            });
    connect(model.data(), &DbPageModel::sendRows, this,
            [&](Model::InsertMode mode, Model::InsertReason reason, int keep,
                const PersistableObjectPtrVector &sent, bool forwards, bool backwards) {
                // Each arg call fills the lowest place markers still open: first mode and reason,
                // then keep, then the records and both flags.
                seen.append(QStringLiteral("sendRows %1 %2 %3 %4 %5 %6")
                                .arg(text(mode), text(reason))
                                .arg(keep)
                                .arg(ids(sent), forwards ? u"true"_s : u"false"_s,
                                     backwards ? u"true"_s : u"false"_s));
            });

    // The text is taken apart by position: in "insert 1001 at 145" word 1 is the id and word 3 the
    // time.
    const QStringList words = change.split(u' ');
    if (words.first() == u"insert"_s) {
        QVERIFY(m_persistor->persist(
            {MessageTable::object(record(words.at(1).toLongLong(), words.at(3).toLongLong()))}));
    } else if (words.first() == u"update"_s) {
        QVERIFY(m_persistor->persist(
            {MessageTable::object(record(words.at(1).toLongLong(), words.at(3).toLongLong()))}, 7));
    } else if (words.first() == u"status"_s) {
        const qint64 id = words.at(1).toLongLong();
        // The time stays at id * 10, so only the status differs and the row can leave the window
        // only through the filter.
        QVERIFY(m_persistor->persist({MessageTable::object(record(id, id * 10, words.at(2)))}));
    } else if (words.first() == u"remove"_s) {
        Persistor::ObjectPtrVector objects;
        // The time 0 does not match the stored one; removal goes by the id alone.
        for (const QString &id : words.mid(1))
            objects.append(MessageTable::object(record(id.toLongLong(), 0)));
        QVERIFY(m_persistor->remove(objects));
    } else if (words.first() == u"replace"_s) {
        // In "replace 20 by 2000 at 195" words 3 and 5 describe the new record, and word 1 is the
        // id it takes over from.
        QVERIFY(m_persistor->replaceById(
            MessageTable::object(record(words.at(3).toLongLong(), words.at(5).toLongLong())),
            words.at(1).toLongLong()));
    } else {
        QVERIFY(m_persistor->removeAll());
    }
    // Compares the order as well as the content, because each row number holds only once the
    // signals before it have been applied.
    QCOMPARE(seen, signalsSent);
    QCOMPARE(model->rowCount(), windowSize);
    QCOMPARE(MessageTable::ids(mirror.rows), MessageTable::ids(model->rangeRecords()));
}

void PageModelTest::batchInsertAnnouncesRuns()
{
    fill(10);
    auto model = makeModel(60);
    model->getRows();
    QSignalSpy inserted(model.data(), &DbPageModel::insertRow);
    // Final rows 3, 4 and 7.
    QVERIFY(m_persistor->persist({MessageTable::object(record(101, 31)),
                                  MessageTable::object(record(102, 32)),
                                  MessageTable::object(record(103, 51))}));
    // 101 and 102 end up side by side and are sent as one run; 103 stands apart and gets its own.
    // The second row number, 7, already counts the two rows of the first run, so runs have to be
    // applied in the order sent.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.at(0).at(0).toInt(), 3);
    QCOMPARE(MessageTable::ids(inserted.at(0).at(1).value<PersistableObjectPtrVector>()),
             (QList<qint64> {101, 102}));
    QCOMPARE(inserted.at(1).at(0).toInt(), 7);
    QCOMPARE(MessageTable::ids(model->rangeRecords()),
             (QList<qint64> {1, 2, 3, 101, 102, 4, 5, 103, 6, 7, 8, 9, 10}));
}

void PageModelTest::replaceWithNewIdInPlace()
{
    fill(10);
    auto model = makeModel(60);
    model->getRows();
    // Record 500 takes over time 50, so it stands where 5 stood, at row 4. The window must then
    // find the row by the new id and no longer by the old one.
    QVERIFY(m_persistor->replaceById(MessageTable::object(record(500, 50)), 5));
    int index = -1;
    QVERIFY(!model->recordById(5, index));
    QCOMPARE(index, -1);
    QVERIFY(model->recordById(500, index));
    QCOMPARE(index, 4);
}

// Ids 1..100 without the given ones, as a filter on messageId (0 keeps the list non-empty).
static Condition without(const QList<qint64> &ids)
{
    QList<QVariant> values {0};
    for (const qint64 id : ids)
        values.append(id);
    return ConditionUtil::makeIn(QStringLiteral("messageId"), values, ConditionUtil::NotIn);
}

void PageModelTest::refilterInPlace_data()
{
    QTest::addColumn<QList<qint64>>("excludedBefore");
    QTest::addColumn<QList<qint64>>("excludedAfter");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    // May exceed the range: ten rows entering a window of 60 give 70, which the window keeps
    // without loading again.
    QTest::addColumn<int>("windowSize");
    // Whether the change is sent as one RESET instead of row signals.
    QTest::addColumn<bool>("reloaded");

    // Loaded around 41: 11..70 without exclusions.
    QTest::newRow("same filter") << QList<qint64> {} << QList<qint64> {} << qint64(11) << qint64(70)
                                 << 60 << false;
    // Three rows leave and 71, 72 and 73 move up from behind, so the last id is 73 and the size is
    // still 60.
    QTest::newRow("rows leave, topped up at the end")
        << QList<qint64> {} << QList<qint64> {20, 21, 30} << qint64(11) << qint64(73) << 60
        << false;
    // Around 41 with 20..29 left out the window is 1..19, 30..70.
    QTest::newRow("rows enter at their places")
        << range(20, 29) << QList<qint64> {} << qint64(1) << qint64(70) << 70 << false;
    // The records let in are 1..10, all before the window. The rows stay the same, and only the
    // backwards flag has to turn true.
    QTest::newRow("only beyond the window")
        << range(1, 10) << QList<qint64> {} << qint64(11) << qint64(70) << 60 << false;
    // With 20..90 left out only 29 records pass, and all of them are in the window. Lifting the
    // exclusion lets 71 records in, more than a whole range, so the window is loaded anew from
    // record 1 as 1..60.
    QTest::newRow("too many enter: loaded again around the first row")
        << range(20, 90) << QList<qint64> {} << qint64(1) << qint64(60) << 60 << true;
    // None of the rows 11..70 passes any more, so no old row is left to build on; the new window
    // holds the 20 records from 81 on.
    QTest::newRow("every row leaves")
        << QList<qint64> {} << range(1, 80) << qint64(81) << qint64(100) << 20 << true;
}

void PageModelTest::refilterInPlace()
{
    QFETCH(QList<qint64>, excludedBefore);
    QFETCH(QList<qint64>, excludedAfter);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(int, windowSize);
    QFETCH(bool, reloaded);
    fill(100);
    auto model = makeModel(60);
    model->getRows(without(excludedBefore), 41);
    Mirror mirror(model.data());
    mirror.rows = model->rangeRecords();
    QSignalSpy rows(model.data(), &DbPageModel::sendRows);
    QSignalSpy inserted(model.data(), &DbPageModel::insertRow);
    QSignalSpy removed(model.data(), &DbPageModel::rowRemoved);

    model->refilter(without(excludedAfter));
    const QList<qint64> ids = MessageTable::ids(model->rangeRecords());
    QCOMPARE(MessageTable::ids(mirror.rows), ids);
    QCOMPARE(ids.size(), windowSize);
    QCOMPARE(ids.first(), first);
    QCOMPARE(ids.last(), last);
    QList<qint64> expected;
    for (qint64 id = first; id <= last; ++id)
        if (!excludedAfter.contains(id))
            expected.append(id);
    // For a window loaded anew only the size, the first and the last id are checked; for one
    // changed in place each id counts.
    if (!reloaded)
        QCOMPARE(ids, expected);
    int resets = 0;
    // Only RESET counts as loading again. Other sendRows are allowed here, since a refilter may
    // have nothing but new flags to announce.
    for (const auto &arguments : rows)
        resets += arguments.at(0).value<Model::InsertMode>() == Model::RESET ? 1 : 0;
    QCOMPARE(resets, reloaded ? 1 : 0);
    // An unchanged filter must send nothing at all, not even a signal that repeats the same flags.
    if (excludedBefore == excludedAfter)
        QCOMPARE(rows.count() + inserted.count() + removed.count(), 0);
    // The flags tell what the new filter holds beyond the window.
    const auto passesBetween = [&](qint64 from, qint64 to) {
        for (qint64 id = from; id <= to; ++id)
            if (!excludedAfter.contains(id))
                return true;
        return false;
    };
    // With first = 1 the span is empty and the answer false, as it should be for a window at the
    // start of the table.
    QCOMPARE(model->canFetchMoreBackwards(), passesBetween(1, first - 1));
    QCOMPARE(model->canFetchMoreForwards(), passesBetween(last + 1, 100));
}

// What a subclass overrides: the loads and pages it may refuse, each with what it was offered,
// and the records it may complete as they enter the window.
void PageModelTest::hooksJudgeLoadsAndPages()
{
    fill(20);
    HookedWindow window(10, m_persistor);
    window.getRows({}, 5);
    QCOMPARE(window.loadOffered, range(1, 10));
    QCOMPARE(window.loadAnchor, qint64(5));
    // Only four records precede 5, so the window starts at 1 and the anchor sits at row 4.
    QCOMPARE(window.loadIndex, 4);
    QCOMPARE(window.filled, range(1, 10));
    QCOMPARE(window.forwardsFlags.last(), true);

    QSignalSpy rows(&window, &DbPageModel::sendRows);
    window.acceptLoads = false;
    window.getRows({}, 15);
    QCOMPARE(window.loadAnchor, qint64(15));
    // The refused load was offered with its anchor 15, yet the old rows stay in place and no
    // signal goes out.
    QCOMPARE(MessageTable::ids(window.rangeRecords()), range(1, 10));
    QCOMPARE(rows.count(), 0);

    window.acceptPages = false;
    window.fetchMore(Model::FORWARD);
    // The hook is shown the window as it would become, 6..15, and not just the five new rows. The
    // edge record is the old last row, 10.
    QCOMPARE(window.pageOffered, range(6, 15));
    QCOMPARE(window.pageEdge, qint64(10));
    QCOMPARE(MessageTable::ids(window.rangeRecords()), range(1, 10));
    QCOMPARE(rows.count(), 0);
    // Neither refusal has added anything: records are completed only after the hook has accepted
    // them.
    QCOMPARE(window.filled, range(1, 10));

    window.acceptPages = true;
    window.fetchMore(Model::FORWARD);
    QCOMPARE(MessageTable::ids(window.rangeRecords()), range(6, 15));
    QCOMPARE(rows.count(), 1);
    // Appended records enter through the hook as well.
    QCOMPARE(window.filled, range(1, 15));
}

void PageModelTest::hooksSeeChanges()
{
    fill(5);
    HookedWindow window(10, m_persistor);
    window.getRows();
    window.filled.clear();
    QSignalSpy rows(&window, &DbPageModel::sendRows);

    // Time 25 lies between records 2 and 3 and goes in as a row. The next change moves record 3
    // from 30 to 31, which keeps its place. Both records are completed, and neither needs a
    // sendRows.
    QVERIFY(m_persistor->persist({MessageTable::object(record(101, 25))}));
    QVERIFY(m_persistor->persist({MessageTable::object(record(3, 31))}));
    QCOMPARE(window.filled, (QList<qint64> {101, 3}));
    QCOMPARE(rows.count(), 0);

    // Past the end of the whole set with room left: handed over as a page, with the reason the
    // subclass gives.
    QVERIFY(m_persistor->persist({MessageTable::object(record(102, 999))}));
    QCOMPARE(window.insertedOffered, QList<qint64> {102});
    // The edge record is 5, the last row before the append, so the page hook is asked about live
    // appends as well.
    QCOMPARE(window.pageEdge, qint64(5));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.last().at(0).value<Model::InsertMode>(), Model::KEEP_APPEND);
    QCOMPARE(rows.last().at(1).value<Model::InsertReason>(), Model::REASON_ROWS_INSERTED_NEW_SELF);
    QCOMPARE(window.filled.last(), qint64(102));

    window.resetOnInsert = true;
    // Time 35 falls between two loaded rows and would normally be a plain insertRow. With the hook
    // answering true the whole window is sent anew, under REASON_OTHER.
    QVERIFY(m_persistor->persist({MessageTable::object(record(103, 35))}));
    QCOMPARE(rows.last().at(0).value<Model::InsertMode>(), Model::RESET);
    QCOMPARE(rows.last().at(1).value<Model::InsertReason>(), Model::REASON_OTHER);
    QCOMPARE(MessageTable::ids(window.rangeRecords()),
             (QList<qint64> {1, 2, 101, 3, 103, 4, 5, 102}));

    // Clearing sets the flags itself, past the setters.
    const qsizetype flagsSet = window.forwardsFlags.size();
    QVERIFY(m_persistor->removeAll());
    // Clearing adds no entry to the list, so a subclass that overrides the setter is not told of
    // it this way; the flag itself still turns false.
    QCOMPARE(window.forwardsFlags.size(), flagsSet);
    QCOMPARE(window.canFetchMoreForwards(), false);
}

void PageModelTest::randomChangesKeepMirrorAndSlice_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("rangeSize");
    // The seed settles every choice, so a failing row can be run again exactly. Seed 3 gives a
    // forward, filtered window of 6 rows and seed 12 a reversed, filtered one of 60.
    for (quint32 seed = 1; seed <= 24; ++seed) {
        const bool reversed = seed % 2 == 0;
        const bool filtered = seed % 3 == 0;
        // Sizes from 3 to 7 bring most changes near an edge of the window or beyond it, while 60
        // leaves room for changes inside.
        const int rangeSize = seed % 4 == 0 ? 60 : int(3 + seed % 5);
        QTest::addRow("seed %u", seed) << seed << reversed << filtered << rangeSize;
    }
}

// A mirror driven only by the window's signals must equal the window after every step, and the
// window must be a contiguous slice of the sorted, filtered table with the flags telling whether
// records lie beyond either end.
void PageModelTest::randomChangesKeepMirrorAndSlice()
{
    QFETCH(quint32, seed);
    QFETCH(bool, reversed);
    QFETCH(bool, filtered);
    QFETCH(int, rangeSize);
    QRandomGenerator random(seed);
    // The reference copy: each step changes it alongside the database, and check derives the
    // expected window from it.
    QMap<qint64, Proto::Message> table;
    qint64 nextId = 1;
    auto randomRecord = [&](qint64 id) {
        // Few distinct times, so equal keys meet the id tie-break often.
        return record(id, 10 * random.bounded(40),
                      random.bounded(4) == 0 ? QStringLiteral("read") : QStringLiteral("sent"));
    };
    Persistor::ObjectPtrVector initial;
    for (int i = 0; i < 250; ++i) {
        const Proto::Message message = randomRecord(nextId++);
        table.insert(message.messageId(), message);
        initial.append(MessageTable::object(message));
    }
    QVERIFY(m_persistor->persist(initial));

    auto model = makeModel(rangeSize);
    const Condition filter = filtered
        ? ConditionUtil::make(QStringLiteral("status"), QStringLiteral("sent"),
                              ConditionUtil::Equal)
        : Condition();
    // Connected before the first load, so the initial RESET fills the mirror and no rows are
    // copied in by hand.
    Mirror mirror(model.data());
    model->getRows(filter, {}, reversed);

    // Gives an empty string when all is well and otherwise says what differs. The test macros
    // leave only the function they stand in, so the caller does the actual check.
    auto check = [&](const QString &step) {
        QList<Proto::Message> expected;
        for (const Proto::Message &message : std::as_const(table)) {
            if (!filtered || message.status() == u"sent"_s)
                expected.append(message);
        }
        // Must sort as the window does, by time and then id, or the slice comparison below would
        // mean nothing.
        std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
            return a.time() != b.time() ? a.time() < b.time() : a.messageId() < b.messageId();
        });
        const PersistableObjectPtrVector window = model->rangeRecords();
        if (MessageTable::ids(mirror.rows) != MessageTable::ids(window))
            return QStringLiteral("%1: mirror differs from window").arg(step);
        // An empty window is right only when no record passes the filter; otherwise it has lost
        // its rows.
        if (window.isEmpty())
            return expected.isEmpty()
                ? QString()
                : QStringLiteral("%1: window empty but records exist").arg(step);
        // Finds where the window begins in the expected list; -1 means that its first row should
        // not be there at all.
        qsizetype start = -1;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (expected.at(i).messageId() == MessageTable::record(window.first()).messageId())
                start = i;
        }
        if (start < 0 || start + window.size() > expected.size())
            return QStringLiteral("%1: window is not in the table").arg(step);
        for (qsizetype i = 0; i < window.size(); ++i) {
            // Compares the whole record, so a row at the right place with an outdated time or
            // status fails too.
            if (!(MessageTable::record(window.at(i)) == expected.at(start + i)))
                return QStringLiteral("%1: row %2 differs from the table (id %3 time %4, "
                                      "expected id %5 time %6)")
                    .arg(step)
                    .arg(i)
                    .arg(MessageTable::record(window.at(i)).messageId())
                    .arg(MessageTable::record(window.at(i)).time())
                    .arg(expected.at(start + i).messageId())
                    .arg(expected.at(start + i).time());
        }
        // A window of 7 starting at 5 in a list of 12 must say more backwards, since 5 > 0, and no
        // more forwards, since 5 + 7 = 12.
        if (model->canFetchMoreBackwards() != (start > 0)
            || model->canFetchMoreForwards() != (start + window.size() < expected.size()))
            return QStringLiteral("%1: flags %2/%3 wrong")
                .arg(step)
                .arg(model->canFetchMoreBackwards())
                .arg(model->canFetchMoreForwards());
        return QString();
    };
    QCOMPARE(check(QStringLiteral("getRows")), QString());

    for (int step = 0; step < 150; ++step) {
        // Taken once at the start of the step, so someId draws from the ids as they were before
        // the step changed the table.
        const QList<qint64> ids = table.keys();
        auto someId = [&] {
            return ids.at(random.bounded(int(ids.size())));
        };
        QString name;
        // With no records left only the insert case can be drawn, because someId needs at least
        // one id.
        switch (random.bounded(ids.isEmpty() ? 1 : 8)) {
        case 0: {
            Persistor::ObjectPtrVector batch;
            for (int n = 1 + random.bounded(3); n > 0; --n) {
                // Ids are never used twice, so a record inserted later cannot be mistaken for one
                // removed before.
                const Proto::Message message = randomRecord(nextId++);
                table.insert(message.messageId(), message);
                batch.append(MessageTable::object(message));
            }
            name = QStringLiteral("insert %1").arg(batch.size());
            QVERIFY(m_persistor->persist(batch));
            break;
        }
        case 1:
        case 2: {
            const Proto::Message message = randomRecord(someId());
            // Worked out before the copy is overwritten. The random record can equal the stored
            // one, and persist then has to return false.
            const bool changed = !(table.value(message.messageId()) == message);
            table.insert(message.messageId(), message);
            name = QStringLiteral("update %1").arg(message.messageId());
            QCOMPARE(m_persistor->persist({MessageTable::object(message)}), changed);
            break;
        }
        case 3: {
            const qint64 oldId = someId();
            const Proto::Message message = randomRecord(nextId++);
            table.remove(oldId);
            table.insert(message.messageId(), message);
            name = QStringLiteral("replace %1").arg(oldId);
            QVERIFY(m_persistor->replaceById(MessageTable::object(message), oldId));
            break;
        }
        case 4:
        case 5: {
            Persistor::ObjectPtrVector removed;
            for (int n = 1 + random.bounded(3); n > 0; --n) {
                // The same id can be drawn twice, as the list is not updated in between. The copy
                // ignores the second removal, and the persistor must accept a batch that names a
                // record twice.
                const qint64 id = someId();
                table.remove(id);
                removed.append(MessageTable::object(record(id, 0)));
            }
            name = QStringLiteral("remove %1").arg(removed.size());
            QVERIFY(m_persistor->remove(removed));
            break;
        }
        case 6:
            name = QStringLiteral("fetchMore");
            // The ratio is 0, 0.5 or 1, so the smallest page, half a range and a full range all
            // occur, in both directions.
            model->fetchMore(random.bounded(2) ? Model::FORWARD : Model::BACKWARD,
                             random.bounded(3) * 0.5);
            break;
        default:
            // Clears the table in one of ten such draws, and otherwise loads a new window around a
            // random record, which the filter may leave out.
            if (random.bounded(10) == 0) {
                name = QStringLiteral("clear");
                table.clear();
                QVERIFY(m_persistor->removeAll());
            } else {
                name = QStringLiteral("getRows");
                model->getRows(filter, someId(), reversed);
            }
            break;
        }
        // The step number and the name of the action, together with the seed in the row's name,
        // lead straight to the failing step.
        const QString failure = check(QStringLiteral("step %1 (%2)").arg(step).arg(name));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code,
// through which Qt Test finds the slots, has to be included at the end.
VORLANE_TEST_MAIN(PageModelTest)
#include "PageModelTest.moc"
