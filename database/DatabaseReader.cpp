/*
 * Opens the connection lazily and fills a cache of persistors, one slot per table id. persistor()
 * checks the id, then the cache, then the connection, and builds a missing entry from the matching
 * TableLayout row. Connection and cache are plain members without a lock, so one object belongs to
 * one thread.
 */
#include "database/DatabaseReader.h"

#include "database/DatabaseLogging.h"
#include "database/TableLayout.h"

using dwel::persistor::PersistorDatabase;
using dwel::persistor::PersistorPtr;

DatabaseReader::DatabaseReader(const QString &databasePath) : m_databasePath(databasePath) { }

DatabaseReader::~DatabaseReader()
{
    // The persistors were created on m_db, so they are released before it is closed.
    m_persistors = {};
    if (m_db)
        m_db->close();
}

PersistorPtr DatabaseReader::persistor(DatabaseManager::PersistorId id)
{
    if (id < 0 || id >= DatabaseManager::PersistorId_Count) {
        qCWarning(lcDatabaseManager) << "persistor"
                                     << "No such table:" << int(id);
        return {};
    }
    if (m_persistors[id])
        return m_persistors[id];
    if (!m_db) {
        m_db = PersistorDatabase::createDatabase(m_databasePath, PersistorDatabase::ReadOnly);
        if (!m_db->open()) {
            qCWarning(lcDatabaseManager)
                << "persistor"
                << "Failed to open database for reading:" << m_databasePath;
            return {};
        }
    }
    // A failed open leaves m_db set, so later calls skip the open and end here without a second
    // attempt or warning.
    if (!m_db->isOpen())
        return {};
    for (const TableLayout::Table &table : TableLayout::tables()) {
        if (table.slot != id)
            continue;
        const auto persistor = PersistorPtr::create(m_db, table.name, QString(), table.fields,
                                                    table.builder, table.indexes);
        if (!persistor->isInitialized()) {
            qCWarning(lcDatabaseManager) << "persistor"
                                         << "Table cannot be read:" << table.name;
            return {};
        }
        m_persistors[id] = persistor;
        return persistor;
    }
    return {};
}
