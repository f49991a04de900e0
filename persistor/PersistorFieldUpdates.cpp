// The narrow write of a persistor: chosen columns of rows that exist.
#include "persistor/Persistor.h"

#include "persistor/FtsTable.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

namespace dwel::persistor {

// The statement has the shape UPDATE t SET a=:a,h=:h WHERE id=:__id__ AND h!=:h, where h is the
// hash column. A row that already stores the new hash is therefore not touched and counts as no
// change. The arg call with several arguments replaces the markers in one pass, so a percent sign
// inside a name is not expanded again.
QString Persistor::getUpdateFieldsSql(const QList<int> &positions) const
{
    QList<QString> assignments;
    for (const int i : positions)
        assignments.append(m_fields.at(i).escName() + u'=' + m_bindNames.at(i));
    const QString hash = m_hashField.escName();
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=:__id__ AND %4!=:%4;")
        .arg(m_tableName, assignments.join(u','), m_idField.escName(), hash);
}

// True means that at least one row was rewritten or that objs was empty; records that are already
// up to date give false.
bool Persistor::updateFields(const ObjectPtrVector &objs, const QList<QString> &fieldNames, int ctx)
{
    return updateRecordFields(objs, fieldNames, ctx) == WriteResult::Written;
}

// Unlike updateFields, this accepts the case where no row needed a change, so false means a real
// failure.
bool Persistor::storeFields(const ObjectPtrVector &objs, const QList<QString> &fieldNames, int ctx)
{
    return updateRecordFields(objs, fieldNames, ctx) != WriteResult::Failed;
}

// Column names are checked before the transaction starts, so a wrong name fails without touching a
// row, even when objs is empty. A bad record does not stop the later ones.
Persistor::WriteResult Persistor::updateRecordFields(const ObjectPtrVector &objs,
                                                     const QList<QString> &fieldNames, int ctx)
{
    if (!m_initialized)
        return WriteResult::Failed;
    QList<int> positions;
    bool indexedText = false;
    const QSharedPointer<FtsTable> index = indexTable();
    for (const QString &name : fieldNames) {
        const int i = fieldIndex(name);
        if (i < 0 || m_fields.at(i).testFlag(Field::PrimaryKey)) {
            qCCritical(LC).noquote() << "updateFields: No column to update:" << m_name << name;
            return WriteResult::Failed;
        }
        if (!positions.contains(i))
            positions.append(i);
        // The full-text index is rewritten only if one of the named columns feeds it.
        indexedText = indexedText || (index && index->idxFieldNames().contains(name));
    }
    // Records are read back from the object column: it and its hash always go along.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).testAnyFlags(Field::Flags(Field::Object) | Field::Hash)
            && !positions.contains(i))
            positions.append(i);
    }
    if (objs.isEmpty())
        return WriteResult::Written;
    const QString sql = getUpdateFieldsSql(positions);
    if (!beginWriteTransaction())
        return WriteResult::Failed;
    qCDebug(LC).noquote() << "Database query:" << sql;

    ObjectPtrVector updated;
    bool failed = false;
    {
        // The enclosing block ends the query's life before the index is written and the
        // transaction is committed.
        SqlQuery query(m_database);
        // Kept on the connection: a caller writes the same columns again and again.
        if (!query.prepareCached(sql)) {
            qCCritical(LC).noquote()
                << QLatin1String("updateFields Error:") + query.error().toString();
            failed = true;
        }
        // The list is indexed by the position in m_fields, with the slot of the row id as its last
        // entry.
        const QList<int> bound = bindPositions(query);
        for (const ObjectPtr &obj : failed ? ObjectPtrVector() : objs) {
            const QVariant id = objectValue(obj, m_idField);
            if (!obj || !id.isValid()) {
                qCWarning(LC).noquote()
                    << "updateFields: Invalid object to update:" << m_name << m_idField.name();
                failed = true;
                continue;
            }
            const QByteArray dump = objectDump(obj);
            const QByteArray hash = objectHash(obj, dump);
            for (const int i : positions) {
                const Field &field = m_fields.at(i);
                const QVariant value = bindValue(obj, field, dump, hash);
                query.bindValue(bound.at(i), value, field.type());
                if (!field.testAnyFlags(Field::Flags(Field::Object) | Field::Hash))
                    qCDebug(LC_BIND).noquote()
                        << "object:" << field.escName() << utils::describeValue(value);
            }
            bindRowId(query, bound.last(), id);
            if (!query.execVerbose({}, QStringLiteral("updateFields Error:")))
                failed = true;
            else if (query.changedRows() == 1)
                updated.append(obj);
        }
    }
    if (index && indexedText)
        failed = !checkIndexWrite(index->persist(updated, this, false), "updateFields") || failed;
    // Rows written before a failed record stay written and are announced.
    if (!commitTransaction())
        return WriteResult::Failed;
    // Announced after the commit, so listeners never hear of rows that were not kept.
    if (!updated.isEmpty())
        emitUpdated(updated, ctx);
    // Failure outranks success: with two records written and one without an id, the two are
    // announced and the result is Failed.
    if (failed)
        return WriteResult::Failed;
    return updated.isEmpty() ? WriteResult::Unchanged : WriteResult::Written;
}

} // namespace dwel::persistor
