#include "persistor/PersistorUtils.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"

#include <QSet>

namespace dwel::persistor::utils {

QList<OrderedColumn> makeReversedOrderedColumns(const QList<OrderedColumn> &columns)
{
    QList<OrderedColumn> reversed = columns;
    for (OrderedColumn &column : reversed)
        column.setOrder(column.order() == OrderedColumn::Desc ? OrderedColumn::Asc
                                                              : OrderedColumn::Desc);
    return reversed;
}

PersistableObjectPtrVector unionPersistableRecords(const PersistableObjectPtrVector &records,
                                                   const PersistableObjectPtrVector &added,
                                                   bool prepend)
{
    return prepend ? added + records : records + added;
}

PersistableObjectPtrVector unionPersistableRecords(const PersistableObjectPtrVector &records,
                                                   const PersistableObjectPtrVector &added,
                                                   int limit, bool prepend)
{
    const qsizetype excess
        = qBound(qsizetype(0), added.size() + records.size() - limit, records.size());
    const PersistableObjectPtrVector kept
        = prepend ? records.first(records.size() - excess) : records.sliced(excess);
    return unionPersistableRecords(kept, added, prepend);
}

PersistableObjectPtr getEdgeRecord(const PersistableObjectPtrVector &records, bool first)
{
    if (records.isEmpty())
        return {};
    return first ? records.first() : records.last();
}

QList<QString> databaseIndexNames(const PersistorPtr &persistor)
{
    QList<QString> names;
    if (!persistor || !persistor->database())
        return names;
    const QString sql = QStringLiteral("PRAGMA index_list(%1);").arg(persistor->tableName());
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(persistor->database());
    if (!query.execVerbose(sql, QStringLiteral("databaseIndexNames Error:")))
        return names;
    while (query.next()) {
        if (query.value(3).toString() == QLatin1String("c"))
            names.append(query.value(1).toString());
    }
    return names;
}

bool removeOldIndexes(const PersistorPtr &persistor)
{
    if (!persistor)
        return false;
    const QList<QString> declared = persistor->getIndexNames();
    const QSet<QString> names(declared.cbegin(), declared.cend());
    QList<QString> old;
    for (const QString &name : databaseIndexNames(persistor)) {
        if (!names.contains(name))
            old.append(name);
    }
    return persistor->removeOldIndexes(old);
}

namespace {

const char kBatchSavepoint[] = "transfer_batch";

// persist reports false for a batch that wrote nothing because the target already holds it as
// it is; that is a success here. Rows of those ids with other content are not.
bool batchUnchanged(Persistor &target, const PersistableObjectPtrVector &batch)
{
    QList<QVariant> ids;
    QList<QVariant> hashes;
    for (const PersistableObjectPtr &object : batch) {
        ids.append(target.objectId(object));
        hashes.append(target.objectHash(object, target.objectDump(object)));
    }
    const Condition present = ConditionUtil::makeIn(target.idField().name(), ids);
    const Condition same = ConditionUtil::makeIn(target.hashField().name(), hashes);
    return target.loadCount(ConditionUtil::unionAll({&present, &same}, ConditionUtil::And))
        == batch.size();
}

} // namespace

bool transferObjects(const PersistorPtr &source, const PersistorPtr &target,
                     const std::function<void(const PersistableObjectPtr &)> &adjust, int batchSize)
{
    if (!source || !target || !source->isInitialized() || !target->isInitialized())
        return false;
    if (batchSize <= 0) {
        qCWarning(LC).noquote() << "transferObjects: Invalid batch size:" << batchSize;
        return false;
    }
    const QList<OrderedColumn> order {OrderedColumn(source->idField().name(), OrderedColumn::Asc)};
    QVariant lastId;
    while (true) {
        const Condition after = lastId.isValid()
            ? ConditionUtil::make(source->idField().name(), lastId, ConditionUtil::Greater)
            : Condition();
        const PersistableObjectPtrVector batch = source->load(after, order, batchSize, -1);
        if (batch.isEmpty())
            return true;
        lastId = source->objectId(batch.last());
        if (adjust) {
            for (const PersistableObjectPtr &object : batch)
                adjust(object);
        }
        if (!lastId.isValid() || !target->beginWriteTransaction()) {
            qCCritical(LC).noquote() << "copyObjects Error";
            return false;
        }
        // A savepoint per batch: a failed batch takes back its own rows only, and a caller's open
        // transaction is not marked to roll back.
        const PersistorDatabasePtr database = target->database();
        const bool marked = database->beginSavepoint(kBatchSavepoint);
        const bool written
            = marked && (target->persist(batch, -1) || batchUnchanged(*target, batch));
        if (marked && !written)
            database->rollbackSavepoint(kBatchSavepoint);
        const bool released = marked && database->releaseSavepoint(kBatchSavepoint);
        // Nothing of a failed batch is left: ending the level with a commit changes nothing.
        if (target->commitTransaction() && written && released)
            continue;
        qCCritical(LC).noquote() << "copyObjects Error";
        return false;
    }
}

} // namespace dwel::persistor::utils
