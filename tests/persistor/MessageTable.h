#pragma once

#include "persistor/Field.h"
#include "persistor/IndexedColumn.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"

#include "proto/message.qpb.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// A table of Proto::Message records as the tests declare it: key messageId, an index on time, a
// unique key over (remoteMessageId, senderPkHash), text stored as NULL when empty.
namespace MessageTable {

QList<dwel::persistor::Field> fields();
QList<dwel::persistor::IndexedColumn> indexes();

QSharedPointer<dwel::persistor::Persistor>
create(const dwel::persistor::PersistorDatabasePtr &database,
       const QString &table = QStringLiteral("messages"));

// A record with its key, time and remote id derived from id, and the given text.
Proto::Message message(qint64 id, const QString &text = QStringLiteral("hello"));
dwel::persistor::PersistableObjectPtr object(qint64 id,
                                             const QString &text = QStringLiteral("hello"));
dwel::persistor::PersistableObjectPtr object(const Proto::Message &message);

// The record held by an object; a default record for anything else.
Proto::Message record(const dwel::persistor::PersistableObjectPtr &object);
// The message ids of the objects, in order.
QList<qint64> ids(const dwel::persistor::PersistableObjectPtrVector &objects);

// A database file in folder named after the running test function and data row.
QString databasePath(const QString &folder);

} // namespace MessageTable
