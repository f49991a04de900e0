#include "persistor/BulkLoad.h"

#include "persistor/FtsRefresh.h"
#include "persistor/PersistorLogging.h"

#include <chrono>

namespace dwel::persistor {

namespace {

// In KiB (the pragma takes it negated). Index builds and the deferred full-text pass work over
// far more than SQLite's default 2 MiB; the cache grows only as far as the load needs.
constexpr int kBulkCacheKiB = 256 * 1024;

// How often the log is copied into the file while the load runs.
constexpr std::chrono::milliseconds kCheckpointInterval(250);

bool isKept(const IndexedColumn &index, const QStringList &keptFields)
{
    const QList<OrderedColumn> columns = index.columns();
    return index.type() == IndexedColumn::Unique
        || (columns.size() == 1 && keptFields.contains(columns.first().name()));
}

} // namespace

BulkLoad::BulkLoad(QList<Table> tables) : m_tables(std::move(tables)) { }

BulkLoad::~BulkLoad()
{
    if (m_active)
        abandon();
}

bool BulkLoad::begin()
{
    if (m_active || m_tables.isEmpty() || !m_tables.first().persistor)
        return false;
    const PersistorDatabasePtr database = m_tables.first().persistor->database();
    m_active = true;
    m_cacheSize = database->execAndGetInt("PRAGMA cache_size;");
    database->execStr(QStringLiteral("PRAGMA cache_size = %1;").arg(-kBulkCacheKiB));
    m_autoCheckpoint = database->execAndGetInt("PRAGMA wal_autocheckpoint;");
    database->exec("PRAGMA wal_autocheckpoint = 0;");
    m_checkpointer = std::make_unique<LogCheckpointer>(database->path(), kCheckpointInterval);
    for (const Table &table : std::as_const(m_tables)) {
        Deferred deferred {table.persistor, {}, table.persistor->ftsTable()};
        for (const IndexedColumn &index : table.persistor->indexedColumns()) {
            if (isKept(index, table.keptIndexes))
                continue;
            if (!table.persistor->removeIndex(index.getIndexName(table.persistor->tableName()))) {
                m_deferred.append(deferred);
                abandon();
                return false;
            }
            deferred.indexes.append(index);
        }
        table.persistor->setFtsTable({});
        m_deferred.append(deferred);
    }
    return true;
}

namespace {

bool runDirectly(const std::function<bool()> &step)
{
    return step();
}

} // namespace

bool BulkLoad::finish()
{
    return restore(true, runDirectly, 0);
}

bool BulkLoad::finish(const StepRunner &runStep, int ftsSliceRows)
{
    return restore(true, runStep, ftsSliceRows);
}

void BulkLoad::abandon()
{
    restore(false, runDirectly, 0);
}

bool BulkLoad::restore(bool refresh, const StepRunner &runStep, int ftsSliceRows)
{
    if (!m_active)
        return false;
    m_active = false;
    bool ok = true;
    for (const Deferred &deferred : std::as_const(m_deferred)) {
        for (const IndexedColumn &index : deferred.indexes)
            ok = runStep([&] { return deferred.persistor->createIndex(index); }) && ok;
        runStep([&] {
            deferred.persistor->setFtsTable(deferred.ftsTable);
            return true;
        });
        if (refresh && deferred.ftsTable)
            ok = refreshFtsEntries(deferred.persistor, ftsSliceRows, runStep) && ok;
    }
    m_deferred.clear();
    const PersistorDatabasePtr database = m_tables.first().persistor->database();
    // Before the automatic checkpoints are back: else the next commit of any writer would copy
    // the rest of the log itself.
    if (m_checkpointer)
        m_checkpointer->stop(refresh);
    m_checkpointer.reset();
    runStep([&] {
        return database->execStr(QStringLiteral("PRAGMA cache_size = %1;").arg(m_cacheSize))
            && database->execStr(
                QStringLiteral("PRAGMA wal_autocheckpoint = %1;").arg(m_autoCheckpoint));
    });
    if (!ok)
        qCCritical(LC).noquote() << "restore Error: the deferred indexes are not all back";
    return ok;
}

} // namespace dwel::persistor
