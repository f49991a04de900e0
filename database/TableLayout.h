#pragma once

#include "database/DatabaseManager.h"

#include "persistor/Field.h"
#include "persistor/FtsTable.h"
#include "persistor/IndexedColumn.h"
#include "persistor/PersistableObject.h"

#include <QList>
#include <QString>

// The tables of the account database: per table its columns (copied from the record's fields of
// the same names for conditions, orderings and indexes), composite unique index, full-text fields
// and record codec. Records are always read back from the object column.
namespace TableLayout {

struct Table
{
    DatabaseManager::PersistorId slot;
    QString name;
    QList<dwel::persistor::Field> fields;
    QList<dwel::persistor::IndexedColumn> indexes;
    QList<QString> ftsFields; // empty: no full-text index
    dwel::persistor::ObjectBuilder builder;
};

// The twelve tables in declaration order.
const QList<Table> &tables();

// Attaches to persistor a full-text index named after its table with "_fts", over fieldNames, on
// the persistor's connection.
void attachFtsTable(const dwel::persistor::PersistorPtr &persistor,
                    const QList<QString> &fieldNames);

} // namespace TableLayout
