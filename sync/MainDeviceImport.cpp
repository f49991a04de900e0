#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/BulkLoad.h"
#include "sync/SyncLogging.h"

#include <QThreadPool>

#include <algorithm>

namespace vorlane {

MainDeviceImport::MainDeviceImport(const dwel::persistor::PersistorDatabasePtr &source,
                                   Context context)
    : m_source(source), m_context(std::move(context)),
      m_ownHash(Utils::normalizePkHash(m_context.ownPkHash))
{ }

ImportOutcome MainDeviceImport::run()
{
    DatabaseManager *db = m_context.db;
    // Every table the stages fill, with its index upkeep left to the end; the calls stage looks
    // messages up by their main-device id through the unique key, which stays.
    dwel::persistor::BulkLoad load({{db->wcontacts().data(), {}},
                                    {db->wgroups().data(), {}},
                                    {db->wgroupMembers().data(), {}},
                                    {db->wchats().data(), {}},
                                    {db->wattachments().data(), {}},
                                    {db->wmessages().data(), {}},
                                    {db->wcalls().data(), {}}});
    m_outcome.ok = held([&] { return load.begin(); }) && importContacts() && importChats()
        && importAttachments() && importMessages() && importCalls();
    if (m_outcome.ok) {
        importSettings();
        m_outcome.ok = importUnreadCounts() && m_pins.finish(db)
            && load.finish([this](const std::function<bool()> &step) { return held(step); });
    } else {
        held([&] {
            load.abandon();
            return true;
        });
    }
    if (!m_outcome.ok)
        qCWarning(lcSync) << "importDatabase"
                          << "stopped before the end";
    m_outcome.currentUserPkHash = m_currentUserPkHash;
    return m_outcome;
}

namespace {

// Rows appended in key order fill their pages as a copy of the table would; rows written at the
// front leave each page half empty. Items of one key keep their order, so the last one still
// wins. Keys of another type than an integer leave the order as it is.
template<typename Item, typename KeyOf>
QList<Item> inKeyOrder(const dwel::persistor::PersistorPtr &persistor, QList<Item> items,
                       KeyOf keyOf)
{
    if (persistor->idField().valueType() != QMetaType::LongLong)
        return items;
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({keyOf(items.at(i)).toLongLong(), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Item> ordered;
    ordered.reserve(items.size());
    for (const auto &key : std::as_const(keys))
        ordered.append(std::move(items[key.second]));
    return ordered;
}

} // namespace

bool MainDeviceImport::persist(const dwel::persistor::PersistorPtr &persistor,
                               const ObjectPtrVector &records)
{
    dwel::persistor::Persistor::BulkRows rows;
    for (qsizetype start = 0; start < records.size(); start += kChunk)
        rows.append(persistor->prepareBulk(records.mid(start, kChunk), m_context.pool));
    qsizetype duplicates = 0;
    const bool ok = writeRows(persistor, std::move(rows), &duplicates);
    return reportWrites(persistor, ok, duplicates);
}

bool MainDeviceImport::writeRows(const dwel::persistor::PersistorPtr &persistor,
                                 dwel::persistor::Persistor::BulkRows rows, qsizetype *duplicates)
{
    dwel::persistor::Persistor::BulkRows ordered
        = inKeyOrder(persistor, std::move(rows),
                     [](const dwel::persistor::Persistor::BulkRow &row) { return row.id; });
    bool ok = true;
    for (qsizetype start = 0; start < ordered.size() && ok; start += kChunk) {
        const qsizetype count = std::min<qsizetype>(kChunk, ordered.size() - start);
        ok = held([&] {
            return persistor->storeBulk(std::as_const(ordered).data() + start, count, duplicates);
        });
    }
    // Freeing a hundred thousand rows takes tens of milliseconds: on a pool thread, beside what
    // the import does next, when one is free. Else here: queued behind the import's own tasks,
    // the rows of the whole run would stay in memory until its end.
    QThreadPool *pool = m_context.pool;
    if (pool->activeThreadCount() < pool->maxThreadCount())
        pool->start([spent = std::move(ordered)]() mutable { spent = {}; });
    else
        ordered = {};
    return ok;
}

std::function<bool(dwel::persistor::Persistor::BulkRows rows, qsizetype *duplicates)>
MainDeviceImport::writesTo(const dwel::persistor::PersistorPtr &persistor)
{
    return [this, persistor](dwel::persistor::Persistor::BulkRows rows, qsizetype *duplicates) {
        return writeRows(persistor, std::move(rows), duplicates);
    };
}

bool MainDeviceImport::reportWrites(const dwel::persistor::PersistorPtr &persistor, bool ok,
                                    qsizetype duplicates)
{
    if (!ok) {
        qCWarning(lcSync) << "importDatabase"
                          << "writing failed on" << persistor->tableName();
    } else if (duplicates > 0) {
        qCWarning(lcSync) << "importDatabase"
                          << "left out for a unique key stored already:" << duplicates << "of"
                          << persistor->tableName();
        m_outcome.leftOut += int(duplicates);
    }
    return ok;
}

void MainDeviceImport::leaveOutUnreadable(const char *table, int rows)
{
    if (rows == 0)
        return;
    qCWarning(lcSync) << "importDatabase"
                      << "left out, rows that do not read:" << rows << "of" << table;
    m_outcome.leftOut += rows;
}

} // namespace vorlane
