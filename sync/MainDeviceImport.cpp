#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/BulkLoad.h"
#include "sync/SyncLogging.h"

#include <algorithm>

namespace vorlane {

WriteHold::WriteHold(DatabaseManager *db) : m_db(db)
{
    m_db->holdWrites();
}

WriteHold::~WriteHold()
{
    m_db->releaseWrites();
}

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
        importUnreadCounts();
        m_outcome.ok = m_pins.finish(db)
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
QList<Item> inKeyOrder(const dwel::persistor::PersistorPtr &persistor, const QList<Item> &items,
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
        ordered.append(items.at(key.second));
    return ordered;
}

} // namespace

void MainDeviceImport::persist(const dwel::persistor::PersistorPtr &persistor,
                               const ObjectPtrVector &records)
{
    const ObjectPtrVector ordered
        = inKeyOrder(persistor, records,
                     [&persistor](const ObjectPtr &record) { return persistor->objectId(record); });
    for (qsizetype start = 0; start < ordered.size(); start += kChunk) {
        // Worked out before the hold: only the write holds the other writers up.
        const dwel::persistor::Persistor::BulkRows rows
            = persistor->prepareBulk(ordered.mid(start, kChunk));
        held([&] { return persistor->storeBulk(rows); });
    }
}

void MainDeviceImport::persistRows(const dwel::persistor::PersistorPtr &persistor,
                                   const dwel::persistor::Persistor::BulkRows &rows)
{
    const dwel::persistor::Persistor::BulkRows ordered = inKeyOrder(
        persistor, rows, [](const dwel::persistor::Persistor::BulkRow &row) { return row.id; });
    for (qsizetype start = 0; start < ordered.size(); start += kChunk)
        held([&] { return persistor->storeBulk(ordered.mid(start, kChunk)); });
}

} // namespace vorlane
