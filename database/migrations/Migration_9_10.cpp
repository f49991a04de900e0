/*
 * Adds a urls column to messages and fills it from the text of the rows through the
 * getUrlsFromText hook, then drops messages_fts, adds attachmentFileName and has the messages
 * rewritten. The first half works on one connection held in a block; the second half goes through
 * helpers that take the database path.
 */
#include "database/migrations/Migration_9_10.h"

#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration9To10, "migration_9_10", QtDebugMsg)
}

using dwel::persistor::SqlQuery;
using MigrationSupport::ColumnCheck;

Migration_9_10::Migration_9_10(const QString &databasePath, MigrationHooks hooks)
    : m_databasePath(databasePath), m_hooks(std::move(hooks))
{ }

bool Migration_9_10::execute()
{
    qCDebug(lcMigration9To10) << "Executing migration to version" << 10;
    {
        // The block ends the life of raw and of the queries on it before updateFtsTable() reaches
        // the same database by its path.
        const auto raw = MigrationSupport::openDatabase(m_databasePath, lcMigration9To10());
        if (!raw)
            return false;
        const auto check
            = MigrationSupport::hasColumn(raw, QStringLiteral("messages"), QStringLiteral("urls"));
        if (check != ColumnCheck::Missing)
            return check == ColumnCheck::Present;
        SqlQuery alter(raw);
        if (!alter.prepare(QStringLiteral("ALTER TABLE messages ADD urls INTEGER"))
            || !alter.exec())
            return false;
        SqlQuery texts(raw);
        if (!texts.prepare(QStringLiteral("SELECT messageId, text FROM messages;"))
            || !texts.exec())
            return false;
        SqlQuery update(raw);
        update.prepare(QStringLiteral("UPDATE messages SET urls = :urls WHERE messageId = :id"));
        while (texts.next()) {
            const QStringList links
                = m_hooks.getUrlsFromText(texts.value(QStringLiteral("text")).toString());
            // A row without links keeps NULL in urls, the value that ADD gives to existing rows.
            if (links.isEmpty())
                continue;
            update.bindValue(QStringLiteral(":urls"), links.join(u' '));
            update.bindValue(QStringLiteral(":id"), texts.value(QStringLiteral("messageId")));
            update.exec();
        }
    }
    return updateFtsTable();
}

bool Migration_9_10::updateFtsTable()
{
    if (!MigrationSupport::execEach(
            m_databasePath,
            {"DROP TABLE messages_fts", "ALTER TABLE messages ADD COLUMN attachmentFileName TEXT"}))
        return false;
    // Comes after both statements have succeeded, so the rows are rewritten with
    // attachmentFileName already in the table.
    MigrationSupport::rewriteAllMessages(m_databasePath);
    return true;
}
