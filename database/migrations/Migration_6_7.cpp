/*
 * Adds the column first, then stores the messages again in a writable transaction.
 */
#include "database/migrations/Migration_6_7.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

Migration_6_7::Migration_6_7(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_6_7::execute()
{
    qDebug() << "Executing migration to version" << 7;
    DatabaseManager db(m_databasePath);
    const auto messages = db.wmessages();
    MigrationSupport::addColumn(messages, QStringLiteral("incoming"), QStringLiteral("NULL"));
    const auto transaction = db.beginWritableTransaction();
    // rewriteAll runs before the transaction ends, as its argument: true commits the new rows,
    // false takes the removal back.
    db.endWritableTransaction(transaction, MigrationSupport::rewriteAll(messages));
    return true;
}
