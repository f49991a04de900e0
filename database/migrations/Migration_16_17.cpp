/*
 * Runs two statements on one connection and succeeds once the database has opened.
 */
#include "database/migrations/Migration_16_17.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration16To17, "Migration_16_17", QtDebugMsg)
}

Migration_16_17::Migration_16_17(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_16_17::execute()
{
    qCDebug(lcMigration16To17) << "Executing migration to version" << 17;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration16To17());
    if (!raw)
        return false;
    raw->exec("DROP TABLE calls");
    raw->exec("pragma OPTIMIZE");
    raw->close();
    return true;
}
