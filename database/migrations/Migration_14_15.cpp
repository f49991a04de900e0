/*
 * Changes the schema by SQL first and then has the messages stored again through a manager opened
 * afterwards.
 */
#include "database/migrations/Migration_14_15.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration14To15, "Migration_14_15", QtDebugMsg)
}

Migration_14_15::Migration_14_15(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_14_15::execute()
{
    qCDebug(lcMigration14To15) << "Executing migration to version" << 15;
    if (!MigrationSupport::execEach(m_databasePath,
                                    {"ALTER TABLE chats ADD COLUMN favorites INTEGER DEFAULT 0",
                                     "ALTER TABLE messages ADD links TEXT",
                                     "DROP TABLE messages_fts"}))
        return false;
    // Comes after the statements so that the rows are written with links in place and messages_fts
    // gone.
    MigrationSupport::rewriteAllMessages(m_databasePath);
    return true;
}
