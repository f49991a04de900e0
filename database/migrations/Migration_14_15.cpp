#include "database/migrations/Migration_14_15.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration, "Migration_14_15", QtDebugMsg)
}

Migration_14_15::Migration_14_15(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_14_15::execute()
{
    qCDebug(lcMigration) << "Executing migration to version" << 15;
    if (!MigrationSupport::execEach(m_databasePath,
                                    {"ALTER TABLE chats ADD COLUMN favorites INTEGER DEFAULT 0",
                                     "ALTER TABLE messages ADD links TEXT",
                                     "DROP TABLE messages_fts"}))
        return false;
    DatabaseManager db(m_databasePath);
    const auto transaction = db.beginWritableTransaction();
    MigrationSupport::rewriteAll(db.wmessages());
    db.endWritableTransaction(transaction, true);
    return true;
}
