#include "database/migrations/Migration_8_9.h"

#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration, "migration_8_9", QtDebugMsg)
}

Migration_8_9::Migration_8_9(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_8_9::execute()
{
    qCDebug(lcMigration) << "Executing migration to version" << 9;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration());
    if (!raw)
        return false;
    dwel::persistor::SqlQuery query(raw);
    return query.prepare(QStringLiteral("DROP INDEX IF EXISTS idx_attachments_uniqueKey"))
        && query.exec();
}
