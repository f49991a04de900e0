/*
 * Adds a column to two tables through their persistors, then walks each table and stores its
 * records one by one with that field emptied.
 */
#include "database/migrations/Migration_1_2.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"

using dwel::persistor::PersistorPtr;
using dwel::persistor::QProtobufPersistObject;

namespace {

// T must match the persistor's record type: an object that does not cast is skipped unchanged.
template<typename T>
void clearPinPass(const PersistorPtr &persistor)
{
    for (const auto &object : persistor->load({}, {}, -1, -1)) {
        if (const auto record = QProtobufPersistObject::cast<T>(object)) {
            record->setPinPass(QString());
            persistor->persist({object}, -1);
        }
    }
}

} // namespace

Migration_1_2::Migration_1_2(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_1_2::execute()
{
    qDebug() << "Executing migration to version" << 2;
    DatabaseManager db(m_databasePath);
    const auto pinPass = QStringLiteral("pinPass");
    // Both columns come before the clearing, which loads and stores through the same persistors.
    MigrationSupport::addColumn(db.wgroups(), pinPass);
    MigrationSupport::addColumn(db.wcontacts(), pinPass);
    clearPinPass<Proto::Group>(db.wgroups());
    clearPinPass<Proto::Contact>(db.wcontacts());
    return true;
}
