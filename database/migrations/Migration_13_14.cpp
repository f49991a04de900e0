/*
 * Runs four independent UPDATE statements on one connection; the step fails only when the database
 * does not open.
 */
#include "database/migrations/Migration_13_14.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration13To14, "Migration_13_14", QtDebugMsg)
}

Migration_13_14::Migration_13_14(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_13_14::execute()
{
    qCDebug(lcMigration13To14) << "Executing migration to version" << 14;
    const auto raw = MigrationSupport::openDatabase(m_databasePath);
    if (!raw)
        return false;
    // The WHERE clause leaves rows that hold text alone, so a second run finds nothing more to
    // change.
    raw->exec("UPDATE chats SET groupUuid = '' WHERE groupUuid IS NULL");
    raw->exec("UPDATE contacts SET pinPass = '' WHERE pinPass IS NULL");
    raw->exec("UPDATE messages SET groupUuid = '' WHERE groupUuid IS NULL");
    raw->exec("UPDATE messages SET urls = '' WHERE urls IS NULL");
    raw->close();
    return true;
}
