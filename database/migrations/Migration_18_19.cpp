/*
 * Hands one index name to dropIndexes and returns its result, so an index that is gone already
 * counts as success and a failed statement fails the step.
 */
#include "database/migrations/Migration_18_19.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration18To19, "Migration_18_19", QtDebugMsg)
}

Migration_18_19::Migration_18_19(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_18_19::execute()
{
    qCDebug(lcMigration18To19) << "Executing migration to version" << 19;
    return MigrationSupport::dropIndexes(m_databasePath, {QStringLiteral("idx_messages_uniqueKey")},
                                         lcMigration18To19());
}
