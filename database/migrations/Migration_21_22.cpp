/*
 * Drops a single index by name through dropIndexes, whose result is returned as it is: false for a
 * database that does not open or a failed statement.
 */
#include "database/migrations/Migration_21_22.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration21To22, "Migration_21_22", QtDebugMsg)
}

Migration_21_22::Migration_21_22(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_21_22::execute()
{
    qCDebug(lcMigration21To22) << "Executing migration to version" << 22;
    return MigrationSupport::dropIndexes(
        m_databasePath, {QStringLiteral("idx_messages_statusIncoming")}, lcMigration21To22());
}
