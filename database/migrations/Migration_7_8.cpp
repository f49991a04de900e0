/*
 * Adds the attachmentId column to the messages table, looking first whether it is already there,
 * so that a repeated run succeeds without altering anything.
 */
#include "database/migrations/Migration_7_8.h"

#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration7To8, "migration_7_8", QtDebugMsg)
}

using MigrationSupport::ColumnCheck;

Migration_7_8::Migration_7_8(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_7_8::execute()
{
    qCDebug(lcMigration7To8) << "Executing migration to version" << 8;
    const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration7To8());
    if (!raw)
        return false;
    const auto check = MigrationSupport::hasColumn(raw, QStringLiteral("messages"),
                                                   QStringLiteral("attachmentId"));
    // Present returns true because nothing is left to do; any result other than Present or Missing
    // returns false before the table is touched.
    if (check != ColumnCheck::Missing)
        return check == ColumnCheck::Present;
    dwel::persistor::SqlQuery query(raw);
    return query.prepare(QStringLiteral("ALTER TABLE messages ADD attachmentId INTEGER"))
        && query.exec();
}
