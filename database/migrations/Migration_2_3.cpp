/*
 * Adds one column through the contacts persistor; addColumn returns nothing, so the step reports
 * true even where the column exists already.
 */
#include "database/migrations/Migration_2_3.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

Migration_2_3::Migration_2_3(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_2_3::execute()
{
    qDebug() << "Executing migration to version" << 3;
    DatabaseManager db(m_databasePath);
    MigrationSupport::addColumn(db.contacts(), QStringLiteral("lastSeen"));
    return true;
}
