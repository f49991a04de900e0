/*
 * Prepares group members and names in two phases on two connections. The raw connection adds the
 * columns and fills NULL names by SQL, then is closed. After that a DatabaseManager loads the
 * members, sets both new fields and stores them together in one writable transaction.
 */
#include "database/migrations/Migration_12_13.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "persistor/SqlQuery.h"

#include "proto/group.qpb.h"

namespace {
Q_LOGGING_CATEGORY(lcMigration12To13, "migration_12_13", QtDebugMsg)

// Remove member, invite member, change group info, send message, leave group, delete group.
constexpr int AllPermissions = 1 | 2 | 4 | 8 | 16 | 32;
} // namespace

using dwel::persistor::SqlQuery;

Migration_12_13::Migration_12_13(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_12_13::execute()
{
    qCDebug(lcMigration12To13) << "Executing migration to version" << 13;
    if (const auto raw = MigrationSupport::openDatabase(m_databasePath)) {
        // Neither result is checked, so a column that exists already does not stop the step.
        raw->exec("ALTER TABLE groupMember ADD COLUMN permissions INTEGER");
        raw->exec("ALTER TABLE groupMember ADD COLUMN role TEXT");
        const QString unknown = MigrationSupport::unknownContactName();
        // Only NULL is replaced; a name that is empty text stays as it is.
        for (const auto &sql :
             {QStringLiteral("UPDATE users SET name = :unknown WHERE name IS NULL"),
              QStringLiteral("UPDATE contacts SET name = :unknown WHERE name IS NULL")}) {
            SqlQuery query(raw);
            if (query.prepare(sql)) {
                query.bindValue(QStringLiteral(":unknown"), unknown);
                query.exec();
            }
        }
        raw->close();
    } else {
        return false;
    }

    DatabaseManager db(m_databasePath);
    const auto transaction = db.beginWritableTransaction();
    const auto members = db.wgroupMembers()->load({}, {}, -1, -1);
    for (const auto &member : MigrationSupport::records<Proto::GroupMember>(members)) {
        // The six bits add up to 63, which replaces whatever the member held.
        member->setPermissions(AllPermissions);
        member->setRole(QStringLiteral("owner"));
    }
    db.wgroupMembers()->persist(members, -1);
    db.endWritableTransaction(transaction, true);
    return true;
}
