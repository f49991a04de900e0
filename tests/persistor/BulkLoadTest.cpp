#include "MessageTable.h"
#include "SqliteOracle.h"

#include "persistor/BulkLoad.h"
#include "persistor/FtsRefresh.h"
#include "persistor/FtsTable.h"
#include "persistor/QProtobufPersistObject.h"

#include "support/TestMain.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;
using namespace Qt::StringLiterals;

namespace {

// The test table with every indexed text as a column of its own, so the set-based refresh runs.
QSharedPointer<Persistor> textTable(const PersistorDatabasePtr &database, const QString &name)
{
    QList<Field> fields = MessageTable::fields();
    fields << Field(u"attachmentFileName"_s, QMetaType::QString)
           << Field(u"links"_s, QMetaType::QString);
    return QSharedPointer<Persistor>::create(database, name, QString(), fields,
                                             QProtobufPersistObject::builder<Proto::Message>(),
                                             MessageTable::indexes());
}

PersistableObjectPtr textRecord(qint64 id, const QString &text, const QString &links = {})
{
    Proto::Message message = MessageTable::message(id, text);
    message.setLinks(links);
    return MessageTable::object(message);
}

} // namespace

// Writes with the index upkeep set aside: the schema while the load runs and after it, and
// full-text entries caught up afterwards exactly as the row-by-row upkeep would have left them.
class BulkLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(u"dwel.persistor*.debug=false"_s); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = MessageTable::databasePath(m_dir.path());
        m_database = PersistorDatabase::createDatabase(m_path);
        m_persistor = textTable(m_database, u"messages"_s);
        m_index = QSharedPointer<FtsTable>::create(
            m_database, u"shared_fts"_s, m_persistor->idField(),
            QList<QString> {u"text"_s, u"attachmentFileName"_s, u"links"_s},
            u"tokenize=unicode61"_s);
        QVERIFY(m_index->isInitialized());
        m_persistor->setFtsTable(m_index);
    }

    void cleanup()
    {
        m_index.reset();
        m_persistor.reset();
        m_database.reset();
    }

    void indexesAsideAndBack_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("finished") << true;
        QTest::newRow("abandoned") << false;
    }
    void indexesAsideAndBack()
    {
        QFETCH(bool, finish);
        const QJsonArray before = indexNames();
        QVERIFY(before.contains(u"idx_messages_time"_s));
        QVERIFY(before.contains(u"idx_messages_uniqueKey"_s));
        BulkLoad load({BulkLoad::Table {m_persistor.data(), {}}});
        QVERIFY(load.begin());
        const QJsonArray during = indexNames();
        QVERIFY(!during.contains(u"idx_messages_time"_s));
        QVERIFY(during.contains(u"idx_messages_uniqueKey"_s));
        QVERIFY(m_persistor->ftsTable().isNull());
        // The unique key still refuses a second record with the same remote id and sender.
        QVERIFY(m_persistor->persist({textRecord(1, u"first"_s)}));
        Proto::Message twin = MessageTable::message(2, u"twin"_s);
        twin.setRemoteMessageId(MessageTable::message(1).remoteMessageId());
        QVERIFY(!m_persistor->persist({MessageTable::object(twin)}));
        QCOMPARE(finish ? load.finish() : (load.abandon(), true), true);
        QCOMPARE(indexNames(), before);
        QCOMPARE(m_persistor->ftsTable(), m_index);
        QCOMPARE(searchIds(u"first"_s), finish ? QList<qint64> {1} : QList<qint64> {});
    }

    // The connection's own automatic checkpoints are held while the load runs, whatever they are
    // set to, and back as they were afterwards; the log is in the file by then.
    void checkpointsHeldUntilTheEnd()
    {
        QVERIFY(m_database->exec("PRAGMA wal_autocheckpoint = 10;"));
        const qint64 empty = QFileInfo(m_path).size();
        BulkLoad load({BulkLoad::Table {m_persistor.data(), {}}});
        QVERIFY(load.begin());
        QCOMPARE(m_database->execAndGetInt("PRAGMA wal_autocheckpoint;"), 0);
        for (int chunk = 0; chunk < 10; ++chunk) {
            Persistor::ObjectPtrVector records;
            for (int id = 1; id <= 100; ++id)
                records.append(textRecord(chunk * 100 + id, QString(200, u'x')));
            QVERIFY(m_persistor->storeBulk(records));
        }
        QVERIFY(load.finish());
        QCOMPARE(m_database->execAndGetInt("PRAGMA wal_autocheckpoint;"), 10);
        QVERIFY(QFileInfo(m_path).size() > empty + 200 * 1000);
    }

    void keptIndexStays()
    {
        BulkLoad load({BulkLoad::Table {m_persistor.data(), {u"time"_s}}});
        QVERIFY(load.begin());
        QVERIFY(indexNames().contains(u"idx_messages_time"_s));
        QVERIFY(load.finish());
    }

    // New, changed, removed and untouched rows, and the entries of another persistor on the
    // same index: afterwards every entry is what the row-by-row upkeep writes, whether the
    // catch-up ran at once or step by step in slices of two rows (the first slice, open below,
    // and the last, open above, taking the removed rows' entries too).
    void refreshCatchesUp_data()
    {
        QTest::addColumn<int>("sliceRows");
        QTest::newRow("at once") << 0;
        QTest::newRow("slices of two") << 2;
        QTest::newRow("slices of one") << 1;
    }

    void refreshCatchesUp()
    {
        QFETCH(int, sliceRows);
        const QSharedPointer<Persistor> other = textTable(m_database, u"others"_s);
        other->setFtsTable(m_index);
        QVERIFY(other->persist({textRecord(7, u"elsewhere"_s)}));
        QVERIFY(m_persistor->persist({textRecord(1, u"untouched"_s), textRecord(2, u"old words"_s),
                                      textRecord(3, u"going away"_s)}));
        const qint64 untouchedEntry = entryId(m_persistor, 1);
        const qint64 otherEntry = entryId(other, 7);
        {
            BulkLoad load({BulkLoad::Table {m_persistor.data(), {}}});
            QVERIFY(load.begin());
            QVERIFY(m_persistor->persist({textRecord(2, u"new words"_s, u"https://example.org"_s),
                                          textRecord(4, u"fresh"_s), textRecord(5, QString())}));
            QVERIFY(m_persistor->removeById(3));
            int steps = 0;
            QVERIFY(sliceRows == 0 ? load.finish()
                                   : load.finish(
                                       [&steps](const std::function<bool()> &step) {
                                           ++steps;
                                           return step();
                                       },
                                       sliceRows));
            // The rows 1, 2, 4 and 5 in slices, beside the indexes and the set-up steps.
            if (sliceRows > 0)
                QVERIFY(steps > 4 / sliceRows + 1);
        }
        for (qint64 id : {1, 2, 4, 5}) {
            const PersistableObjectPtr stored = m_persistor->loadById(id);
            QVERIFY(stored);
            QCOMPARE(m_index->relRecord(stored, m_persistor.data()).value(u"hash"_s).toByteArray(),
                     m_index->hash(stored, m_persistor.data()));
        }
        QVERIFY(m_index->relRecord(textRecord(3, QString()), m_persistor.data()).isEmpty());
        QCOMPARE(entryId(m_persistor, 1), untouchedEntry);
        QCOMPARE(entryId(other, 7), otherEntry);
        QCOMPARE(searchIds(u"words"_s), QList<qint64> {2});
        QCOMPARE(searchIds(u"old"_s), QList<qint64> {});
        QCOMPARE(searchIds(u"example"_s), QList<qint64> {2});
        QCOMPARE(searchIds(u"going"_s), QList<qint64> {});
        QCOMPARE(searchIds(u"fresh"_s), QList<qint64> {4});
        QCOMPARE(MessageTable::ids(other->load(other->makeMatchCondition(u"elsewhere"_s))),
                 QList<qint64> {7});
        // Every entry's relation row and text row agree, as Python's sqlite3 reads the file.
        const QJsonObject orphans = SqliteOracle::query(
            m_path,
            u"SELECT (SELECT count(*) FROM shared_fts), (SELECT count(*) FROM shared_fts_rel), "
            "(SELECT count(*) FROM shared_fts_rel r JOIN shared_fts f ON f.rowid = r.fts_id)"_s);
        QCOMPARE(orphans.value(u"rows"_s).toArray().first().toArray(), QJsonArray({5, 5, 5}));
    }

    // A text that is not a column of the table: the refresh takes the row-by-row way.
    void fieldsOutsideTheTable()
    {
        const QSharedPointer<Persistor> plain = MessageTable::create(m_database, u"plain"_s);
        plain->setFtsTable(m_index);
        {
            BulkLoad load({BulkLoad::Table {plain.data(), {}}});
            QVERIFY(load.begin());
            QVERIFY(plain->persist({textRecord(1, u"plain text"_s, u"https://example.org"_s)}));
            QVERIFY(load.finish());
        }
        QCOMPARE(MessageTable::ids(plain->load(plain->makeMatchCondition(u"example"_s))),
                 QList<qint64> {1});
    }

private:
    QJsonArray indexNames() const
    {
        const QJsonObject result = SqliteOracle::query(
            m_path,
            u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
            "'messages' ORDER BY name"_s);
        QJsonArray names;
        for (const QJsonValue &row : result.value(u"rows"_s).toArray())
            names.append(row.toArray().first());
        return names;
    }

    qint64 entryId(const QSharedPointer<Persistor> &persistor, qint64 id) const
    {
        return m_index->relRecord(persistor->loadById(id), persistor.data())
            .value(u"fts_id"_s)
            .toLongLong();
    }

    QList<qint64> searchIds(const QString &query) const
    {
        const Condition condition = m_persistor->makeMatchCondition(query);
        return condition.isValid() ? MessageTable::ids(m_persistor->load(condition))
                                   : QList<qint64>();
    }

    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
    QSharedPointer<FtsTable> m_index;
};

VORLANE_TEST_MAIN(BulkLoadTest)
#include "BulkLoadTest.moc"
