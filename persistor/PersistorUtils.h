#pragma once

#include "persistor/OrderedColumn.h"
#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"

#include <QList>
#include <QString>

#include <functional>

namespace dwel::persistor::utils {

// The same columns in the same sequence, each with its direction flipped.
QList<OrderedColumn> makeReversedOrderedColumns(const QList<OrderedColumn> &columns);

// records then added, or added then records when prepend; nothing de-duplicated or sorted.
PersistableObjectPtrVector unionPersistableRecords(const PersistableObjectPtrVector &records,
                                                   const PersistableObjectPtrVector &added,
                                                   bool prepend);
// The same after dropping as many records as needed to stay within limit, from the side away from
// where added goes; added alone when it is longer than limit.
PersistableObjectPtrVector unionPersistableRecords(const PersistableObjectPtrVector &records,
                                                   const PersistableObjectPtrVector &added,
                                                   int limit, bool prepend);
// The first or last record; null for an empty list.
PersistableObjectPtr getEdgeRecord(const PersistableObjectPtrVector &records, bool first);

// The names of the indexes made by CREATE INDEX on the persistor's table (not those of PRIMARY KEY
// and UNIQUE constraints); empty when the statement fails.
QList<QString> databaseIndexNames(const PersistorPtr &persistor);
// Drops the indexes of the table that the persistor no longer declares.
bool removeOldIndexes(const PersistorPtr &persistor);
// Copies every row of source into target in batches ordered by key, adjust running on each object
// first. Each batch is one write transaction of the target (a level of the caller's when one is
// open) around a savepoint; a batch that fails to write, whether or not its ids are there already,
// is rolled back to its savepoint and ends the copy with false; batches copied before stay, and a
// caller's open transaction can still commit.
bool transferObjects(const PersistorPtr &source, const PersistorPtr &target,
                     const std::function<void(const PersistableObjectPtr &)> &adjust,
                     int batchSize);

} // namespace dwel::persistor::utils
