/*
 * Drops one table over a connection of its own; a database that does not open is what makes the
 * step return false.
 */
#include "database/migrations/Migration_17_18.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration17To18, "Migration_17_18", QtDebugMsg)
}

Migration_17_18::Migration_17_18(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_17_18::execute()
{
    qCDebug(lcMigration17To18) << "Executing migration to version" << 18;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration17To18());
    if (!raw)
        return false;
    // Migration_16_17 drops the same table, so it may be absent here; the result is ignored.
    raw->exec("DROP TABLE calls");
    raw->close();
    return true;
}
