/*
 * Drops seven indexes of messages through one dropIndexes call, whose result is the step's result.
 */
#include "database/migrations/Migration_19_20.h"

#include "database/migrations/MigrationSupport.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration19To20, "Migration_19_20", QtDebugMsg)
}

Migration_19_20::Migration_19_20(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_19_20::execute()
{
    qCDebug(lcMigration19To20) << "Executing migration to version" << 20;
    // The list is all or none: if the last drop fails, the six before it stay in place too, and a
    // rerun starts from the full set.
    return MigrationSupport::dropIndexes(
        m_databasePath,
        {QStringLiteral("idx_messages_remoteMessageId"), QStringLiteral("idx_messages_groupUuid"),
         QStringLiteral("idx_messages_systemType"), QStringLiteral("idx_messages_messageType"),
         QStringLiteral("idx_messages_attachmentFileName"), QStringLiteral("idx_messages_links"),
         QStringLiteral("idx_messages_uniqueKey")},
        lcMigration19To20());
}
