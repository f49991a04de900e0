/*
 * Adds the same column to three tables by looping over their persistors.
 */
#include "database/migrations/Migration_3_4.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

Migration_3_4::Migration_3_4(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_3_4::execute()
{
    qDebug() << "Executing migration to version" << 4;
    DatabaseManager db(m_databasePath);
    const auto hidden = QStringLiteral("hidden");
    const auto zero = QStringLiteral("0");
    // The default text becomes the column's DEFAULT clause, so rows stored earlier read 0 rather
    // than NULL.
    for (const auto &persistor : {db.wgroups(), db.wcontacts(), db.wchats()})
        MigrationSupport::addColumn(persistor, hidden, zero);
    return true;
}
