/*
 * Drops four indexes, two on each of two tables, in one dropIndexes call. They go together or not
 * at all, so a false result leaves all four as they were.
 */
#include "database/migrations/Migration_20_21.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration20To21, "Migration_20_21", QtDebugMsg)
}

Migration_20_21::Migration_20_21(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_20_21::execute()
{
    qCDebug(lcMigration20To21) << "Executing migration to version" << 21;
    return MigrationSupport::dropIndexes(
        m_databasePath,
        {QStringLiteral("idx_messages_status"), QStringLiteral("idx_messages_incoming"),
         QStringLiteral("idx_signalMessages_status"), QStringLiteral("idx_signalMessages_time")},
        lcMigration20To21());
}
