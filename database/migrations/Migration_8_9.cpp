/*
 * Removes the index idx_attachments_uniqueKey by handing its name to the shared dropIndexes
 * helper, whose result becomes the result of the step.
 */
#include "database/migrations/Migration_8_9.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration8To9, "migration_8_9", QtDebugMsg)
}

Migration_8_9::Migration_8_9(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_8_9::execute()
{
    qCDebug(lcMigration8To9) << "Executing migration to version" << 9;
    return MigrationSupport::dropIndexes(
        m_databasePath, {QStringLiteral("idx_attachments_uniqueKey")}, lcMigration8To9());
}
