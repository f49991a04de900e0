/*
 * Restricts loads and removals by joining the caller's condition with a stored one before it
 * becomes SQL. The loads of the base class ask readCondition for that joined condition, while
 * remove and removeAll apply the filter themselves. Object values and the full-text index come
 * from the base persistor, so both work with the same values and index. Signals stay on the filter
 * until one of the propagate methods connects it to its base.
 */
#include "persistor/PersistorFilter.h"

#include "persistor/ConditionUtil.h"
#include "persistor/FtsTable.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"

namespace dwel::persistor {

PersistorFilter::PersistorFilter(const QSharedPointer<Persistor> &base)
    : Persistor(base->name(), base->database(), base->tableName(), base->profileName(),
                base->fields(), base->objectBuilder(), QString(), {}, nullptr),
      m_basePersistor(base)
{ }

PersistorFilter::PersistorFilter(const PersistorFilter &other)
    : Persistor(other, PersistorDatabase::NoFlags), m_loadsSuppressed(other.m_loadsSuppressed),
      m_basePersistor(other.m_basePersistor), m_filterCondition(other.m_filterCondition)
{ }

Condition PersistorFilter::unionFilterCondition(const Condition &condition) const
{
    return ConditionUtil::unionAll({&condition, &m_filterCondition}, ConditionUtil::And);
}

Condition PersistorFilter::readCondition(const Condition &condition) const
{
    // The raw condition gives WHERE 0, which is false for each row, so loads run normally but find
    // nothing.
    if (m_loadsSuppressed)
        return Condition(QVariant(QStringLiteral("0")), Condition::Raw);
    return unionFilterCondition(condition);
}

bool PersistorFilter::remove(const Condition &condition)
{
    return Persistor::remove(unionFilterCondition(condition));
}

bool PersistorFilter::removeAll()
{
    // Without a filter the whole table is meant, which the inherited method handles.
    if (!m_filterCondition.isValid())
        return Persistor::removeAll();
    if (!isInitialized())
        return false;
    const QSharedPointer<FtsTable> index = indexTable();
    // The ids only serve the index; the rows' removal is not announced one by one.
    const QList<QVariant> ids = index ? loadField(idField()) : QList<QVariant>();
    m_loadsSuppressed = true;
    QMap<QString, QVariant> bindings;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2;")
                            .arg(tableName(), m_filterCondition.toString(&bindings));
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(database());
    query.prepare(sql);
    query.bindValues(bindings);
    const bool ok = query.execVerbose({}, QStringLiteral("removeCond Error:"));
    // Reset before the result is checked, so a failed delete does not leave later loads empty.
    m_loadsSuppressed = false;
    if (!ok)
        return false;
    // The rows are gone by now, so an index failure changes the return value but cleared is still
    // emitted.
    const bool indexed = !index || checkIndexWrite(index->remove(ids, this), "removeAll");
    emit cleared();
    return indexed;
}

QVariant PersistorFilter::objectValue(const ObjectPtr &obj, const Field &field) const
{
    // Goes through the base's virtual method, so a subclass's own way of reading values applies
    // here too.
    return m_basePersistor->objectValue(obj, field);
}

QVariant PersistorFilter::objectValue(const ObjectPtr &obj, const QString &fieldName) const
{
    return m_basePersistor->objectValue(obj, fieldName);
}

QSharedPointer<FtsTable> PersistorFilter::indexTable() const
{
    return m_basePersistor ? m_basePersistor->ftsTable() : QSharedPointer<FtsTable>();
}

void PersistorFilter::propagateSignalsToBase()
{
    propagatePersistorSignals(this, m_basePersistor.data());
}

void PersistorFilter::propagateSignalsFromBase()
{
    propagatePersistorSignals(m_basePersistor.data(), this);
}

// Connect a pair in one direction only, as both together would pass a signal round without end. A
// repeated call adds a second set of connections and delivers signals twice.
void propagatePersistorSignals(Persistor *from, Persistor *to)
{
    QObject::connect(from, &Persistor::inserted, to, &Persistor::inserted);
    QObject::connect(from, &Persistor::updated, to, &Persistor::updated);
    QObject::connect(from, &Persistor::replacedById, to, &Persistor::replacedById);
    QObject::connect(from, &Persistor::removed, to, &Persistor::removed);
}

} // namespace dwel::persistor
