/*
 * Keeps one database reader per thread in thread-local storage, which owns it.
 */
#include "attachments/media/ThreadDatabaseReaders.h"

#include "database/DatabaseReader.h"

namespace vorlane {

DatabaseReader *ThreadDatabaseReaders::local()
{
    if (!m_readers.hasLocalData())
        m_readers.setLocalData(new DatabaseReader(m_databasePath));
    DatabaseReader *reader = m_readers.localData();
    if (reader->persistor(DatabaseManager::PersistorAttachments))
        return reader;
    // Setting null deletes this thread's unusable reader, so the next call builds a new one.
    m_readers.setLocalData(nullptr);
    return nullptr;
}

} // namespace vorlane
