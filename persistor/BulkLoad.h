#pragma once

#include "persistor/FtsRefresh.h"
#include "persistor/FtsTable.h"
#include "persistor/IndexedColumn.h"
#include "persistor/LogCheckpointer.h"
#include "persistor/Persistor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace dwel::persistor {

// A large write into a few tables of one connection with their index upkeep deferred. begin()
// drops each table's plain indexes (unique ones stay, so constraint failures still show at the
// write; so do the plain indexes on the kept fields, for lookups made during the write), detaches
// its full-text index, widens the connection's page cache and holds its automatic checkpoints:
// the log is copied into the file by a thread and connection of their own (LogCheckpointer)
// while the load runs, beside it instead of inside its commits; finish() creates the indexes once
// over the full tables, brings each full-text index up to date from its table
// (refreshFtsEntries), copies the rest of the log and puts the connection back as it was.
// abandon() puts back the indexes, the full-text attachments, the cache and the checkpoints
// without catching up the full-text entries: for a write the caller undoes. A process
// killed in between leaves the indexes missing (the persistors make them again at their next
// set-up) and the full-text entries behind, so the caller keeps a backup or a transaction around
// the whole load.
//
// Used on the connection's thread while nobody else writes through these persistors; the
// persistors must outlive the load.
class BulkLoad
{
public:
    struct Table
    {
        Persistor *persistor = nullptr;
        // Fields whose single-column plain index stays.
        QStringList keptIndexes;
    };

    explicit BulkLoad(QList<Table> tables);
    ~BulkLoad();

    BulkLoad(const BulkLoad &) = delete;
    BulkLoad &operator=(const BulkLoad &) = delete;

    bool begin();
    bool finish();
    // The same with each step of the catch-up (one index, one slice of ftsSliceRows rows of a
    // full-text pass) run through runStep.
    bool finish(const StepRunner &runStep, int ftsSliceRows = kFtsSliceRows);
    void abandon();

    static constexpr int kFtsSliceRows = 5000;

private:
    struct Deferred
    {
        Persistor *persistor = nullptr;
        QList<IndexedColumn> indexes;
        QSharedPointer<FtsTable> ftsTable;
    };

    bool restore(bool refresh, const StepRunner &runStep, int ftsSliceRows);

    QList<Table> m_tables;
    QList<Deferred> m_deferred;
    int m_cacheSize = 0;
    int m_autoCheckpoint = 0;
    std::unique_ptr<LogCheckpointer> m_checkpointer;
    bool m_active = false;
};

} // namespace dwel::persistor
