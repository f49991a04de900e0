/*
 * Loads the contacts, sets one flag on each in memory and stores them in a single call.
 */
#include "database/migrations/Migration_4_5.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "proto/contact.qpb.h"

Migration_4_5::Migration_4_5(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_4_5::execute()
{
    qDebug() << "Executing migration to version" << 5;
    DatabaseManager db(m_databasePath);
    const auto contacts = db.wcontacts()->load({}, {}, -1, -1);
    for (const auto &contact : MigrationSupport::records<Proto::Contact>(contacts))
        contact->setHasMessages(true);
    // contacts holds the very objects the loop changed, so no second list is needed.
    db.wcontacts()->persist(contacts, -1);
    return true;
}
