/*
 * Adds one column by plain SQL on its own connection, without a DatabaseManager.
 */
#include "database/migrations/Migration_10_11.h"

#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration10To11, "migration_10_11", QtDebugMsg)
}

Migration_10_11::Migration_10_11(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_10_11::execute()
{
    qCDebug(lcMigration10To11) << "Executing migration to version" << 11;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration10To11());
    if (!raw)
        return false;
    dwel::persistor::SqlQuery query(raw);
    // The outcome is not returned: a table that has muted already refuses the statement and the
    // step still succeeds.
    if (query.prepare(QStringLiteral("ALTER TABLE chats ADD muted INTEGER")))
        query.exec();
    return true;
}
