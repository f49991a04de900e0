#include "database/migrations/Migration_18_19.h"

#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration, "Migration_18_19", QtDebugMsg)
}

Migration_18_19::Migration_18_19(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_18_19::execute()
{
    qCDebug(lcMigration) << "Executing migration to version" << 19;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration());
    if (!raw)
        return false;
    dwel::persistor::SqlQuery query(raw);
    return query.prepare(QStringLiteral("DROP INDEX IF EXISTS idx_messages_uniqueKey"))
        && query.exec();
}
