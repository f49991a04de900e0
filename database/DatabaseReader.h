#pragma once

#include "database/DatabaseManager.h"

#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"

#include <QString>

#include <array>

// A read-only connection of its own to an account database file, with the persistors of the
// tables it is asked for, made on first use. It serves threads that must not use the
// DatabaseManager's connections, such as the pool threads of the image providers: each caller
// makes one, uses it and drops it on its own thread, so no connection is ever shared and nothing
// waits for the GUI or the database thread. Reads see what the writable connection has committed.
class DatabaseReader
{
public:
    // Does not open; the first persistor() call does.
    explicit DatabaseReader(const QString &databasePath);
    ~DatabaseReader();
    Q_DISABLE_COPY_MOVE(DatabaseReader)

    // The table's persistor on this connection; null, with a warning, for an unknown id or a
    // connection that does not open.
    dwel::persistor::PersistorPtr persistor(DatabaseManager::PersistorId id);

private:
    QString m_databasePath;
    dwel::persistor::PersistorDatabasePtr m_db;
    std::array<dwel::persistor::PersistorPtr, DatabaseManager::PersistorId_Count> m_persistors;
};
