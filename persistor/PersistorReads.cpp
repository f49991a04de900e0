// Reads of a persistor and the in-memory ordering that matches the database's.
#include "persistor/Persistor.h"

#include "persistor/ConditionUtil.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include <algorithm>

namespace dwel::persistor {

// Common path of the loads: builds the SELECT, binds the condition's values and hands each row to
// the callback. A limit or offset of -1 leaves that clause out, so limit 10 with offset 20 ends in
// LIMIT 10 OFFSET 20. False can come after some rows were already delivered, which is why callers
// then clear what they collected.
bool Persistor::selectField(const Field &field, const Condition &condition,
                            const QList<OrderedColumn> &orderedColumns, int limit, int offset,
                            const std::function<void(const SqlQuery &)> &row)
{
    QMap<QString, QVariant> bindings;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(field.escName(), m_tableName);
    if (condition.isValid())
        sql += QLatin1String(" WHERE ") + condition.toString(&bindings);
    if (!orderedColumns.isEmpty()) {
        QString order;
        for (const OrderedColumn &column : orderedColumns)
            order += orderedColumnDef(column)
                + (column.order() == OrderedColumn::Asc ? QLatin1String(" ASC ")
                                                        : QLatin1String(" DESC "))
                + u',';
        // Each column adds a trailing comma, and the last one would break the SQL.
        order.chop(1);
        sql += QLatin1String(" ORDER BY ") + order;
    }
    if (limit != -1)
        sql += QLatin1String(" LIMIT ") + QString::number(limit);
    if (offset != -1) {
        // SQLite takes OFFSET only after a LIMIT.
        if (limit == -1)
            sql += QLatin1String(" LIMIT -1");
        sql += QLatin1String(" OFFSET ") + QString::number(offset);
    }
    sql += u';';
    qCDebug(LC).noquote() << "Database query:" << sql;

    SqlQuery query(m_database);
    query.prepareCached(sql);
    query.bindValues(bindings);
    if (!query.execVerbose({}, QStringLiteral("loadField Error:")))
        return false;
    while (query.next())
        row(query);
    // The loop ends the same way at the last row and on an error, so only this check tells a
    // complete result from a broken one.
    if (query.hasError()) {
        qCCritical(LC).noquote() << QLatin1String("loadField Error:") + query.error().toString();
        return false;
    }
    return true;
}

// An empty list can mean no match, a failed query or a persistor that is not initialized; the
// caller cannot tell them apart. The condition passes through readCondition, where a subclass can
// narrow it.
QList<QVariant> Persistor::loadField(const Field &field, const Condition &condition,
                                     const QList<OrderedColumn> &orderedColumns, int limit,
                                     int offset)
{
    QList<QVariant> values;
    if (m_initialized
        && !selectField(field, readCondition(condition), orderedColumns, limit, offset,
                        [&values](const SqlQuery &query) { values.append(query.value(0)); }))
        values.clear();
    return values;
}

QList<QVariant> Persistor::loadField(const QString &fieldName, const Condition &condition,
                                     const QList<OrderedColumn> &orderedColumns, int limit,
                                     int offset)
{
    return loadField(field(fieldName), condition, orderedColumns, limit, offset);
}

QList<QString> Persistor::loadId(const Condition &condition,
                                 const QList<OrderedColumn> &orderedColumns, int limit, int offset)
{
    return utils::toStringList(loadField(m_idField, condition, orderedColumns, limit, offset));
}

// Returns the decoded objects in query order. A row that does not decode is skipped, so limit 10
// may give 9 objects although more rows follow; a short result does not prove the end of the
// table.
Persistor::ObjectPtrVector Persistor::load(const Condition &condition,
                                           const QList<OrderedColumn> &orderedColumns, int limit,
                                           int offset)
{
    ObjectPtrVector objects;
    if (!m_initialized)
        return objects;
    // Decoded where the statement holds the bytes: the parse copies what it keeps.
    const auto decode = [&](const SqlQuery &query) {
        const QByteArrayView dump = query.bytes(0);
        // The array only points at the statement's memory and must not be kept beyond this row.
        ObjectPtr object = objectParse(QByteArray::fromRawData(dump.data(), dump.size()));
        if (object)
            objects.append(std::move(object));
        else
            qCWarning(LC).noquote()
                << "load: Skipped a row of" << m_tableName << "whose object does not decode";
    };
    if (!selectField(m_objField, readCondition(condition), orderedColumns, limit, offset, decode))
        objects.clear();
    return objects;
}

Persistor::ObjectPtrVector Persistor::loadByField(const QString &fieldName, const QVariant &value,
                                                  const QList<OrderedColumn> &orderedColumns,
                                                  int limit, int offset)
{
    return load(Condition(fieldName, QStringLiteral("="), value, Condition::Bind), orderedColumns,
                limit, offset);
}

// Runs through load, so under a filter a row outside it yields a null pointer even though the id
// exists.
Persistor::ObjectPtr Persistor::loadById(const QVariant &id)
{
    return loadByUnique(m_idField, id);
}

Persistor::ObjectPtr Persistor::loadByUnique(const Field &field, const QVariant &value)
{
    return loadByUnique(field.name(), value);
}

Persistor::ObjectPtr Persistor::loadByUnique(const QString &fieldName, const QVariant &value)
{
    // Limit 1 with no ordering: if the value is not unique after all, which of the matching rows
    // is returned is left to the database.
    const ObjectPtrVector objects = loadByField(fieldName, value, {}, 1, -1);
    return objects.isEmpty() ? ObjectPtr() : objects.first();
}

// Uses the condition exactly as given, without readCondition, so the count can exceed the number
// of objects load returns for it. Zero also stands for a failed query.
qint64 Persistor::loadCount(const Condition &condition)
{
    if (!m_initialized)
        return 0;
    QMap<QString, QVariant> bindings;
    QString sql = QLatin1String("SELECT COUNT(*) FROM ") + m_tableName;
    if (condition.isValid())
        sql += QLatin1String(" WHERE ") + condition.toString(&bindings);
    sql += u';';
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    query.prepareCached(sql);
    query.bindValues(bindings);
    if (!query.execVerbose({}, QStringLiteral("loadCount Error:")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

QVariant Persistor::objectId(const ObjectPtr &obj) const
{
    return objectValue(obj, m_idField);
}

int Persistor::compareObjectsByField(const ObjectPtr &a, const ObjectPtr &b,
                                     const QString &fieldName) const
{
    return utils::compareVariants(objectValue(a, fieldName), objectValue(b, fieldName));
}

// The first column that differs decides, and descending order flips the sign. With a ascending and
// b descending, (1,5) against (1,3) ties on a; b compares as greater and is negated, so (1,5)
// comes first. Zero means equal in the ordering columns, not the same record.
int Persistor::compareObjectsByOrder(const ObjectPtr &a, const ObjectPtr &b,
                                     const QList<OrderedColumn> &orderedColumns) const
{
    for (const OrderedColumn &column : orderedColumns) {
        const int result = compareObjectsByField(a, b, column.name());
        if (result != 0)
            return column.order() == OrderedColumn::Asc ? result : -result;
    }
    return 0;
}

void Persistor::sortRecords(ObjectPtrVector &records,
                            const QList<OrderedColumn> &orderedColumns) const
{
    // A merge sort stays within bounds even when values cannot be ordered (invalid or mixed
    // types), where the comparison is not a strict weak order.
    std::stable_sort(records.begin(), records.end(),
                     [this, &orderedColumns](const ObjectPtr &a, const ObjectPtr &b) {
                         return compareObjectsByOrder(a, b, orderedColumns) < 0;
                     });
}

// Binary search for the first position whose record does not sort before the given one. The
// records must already be sorted by the same columns. For keys 10, 20, 20, 30 and a record with
// 20, the range shrinks from 0..4 to 0..2, 0..1 and 1..1, giving 1. An empty list gives 0, and a
// record past the end gives the size. The result is a place to insert, not proof that the record
// is present.
int Persistor::indexInRecords(const ObjectPtrVector &records, const ObjectPtr &record,
                              const QList<OrderedColumn> &orderedColumns) const
{
    qsizetype low = 0;
    qsizetype high = records.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compareObjectsByOrder(records.at(middle), record, orderedColumns) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return int(low);
}

// Builds the condition for rows after the record in the given order, or before it when reversed;
// inclusive also admits rows that tie with it. For a and b ascending and a record (1,5), the
// exclusive form is (b > 5 OR a != 1) AND a >= 1. The caller's condition is joined at the end, so
// with no ordering columns it stands alone.
Condition Persistor::makeConditionByOrderedColumns(const ObjectPtr &record,
                                                   const Condition &condition,
                                                   const QList<OrderedColumn> &orderedColumns,
                                                   bool inclusive, bool reversed) const
{
    Condition result;
    bool strict = !inclusive;
    // Runs from the last column to the first, since each earlier column wraps the condition built
    // for those after it.
    for (auto it = orderedColumns.crbegin(); it != orderedColumns.crend(); ++it) {
        // As the value was stored: a null one as "" (bindValue), else no row would compare.
        const QVariant read = objectValue(record, it->name());
        const QVariant value = utils::isVariantNull(read) ? QVariant(QStringLiteral("")) : read;
        // Uses the same column expression as ORDER BY in selectField, so the comparison agrees
        // with the order of the rows.
        const Condition column(QVariant(orderedColumnDef(*it)), Condition::Raw);
        // Reversing flips each column: ascending then asks for smaller values, descending for
        // larger ones.
        const bool forward = (it->order() == OrderedColumn::Asc) != reversed;
        const ConditionUtil::Operator op = forward
            ? (strict ? ConditionUtil::Greater : ConditionUtil::GreaterOrEqual)
            : (strict ? ConditionUtil::Less : ConditionUtil::LessOrEqual);
        const Condition leaf = ConditionUtil::make(column, value, op, Condition::Bind);
        if (!strict && result.isValid()) {
            // Later columns matter only where this one ties, so a row that differs here passes
            // whatever they hold.
            const Condition differs
                = ConditionUtil::make(column, value, ConditionUtil::NotEqual, Condition::Bind);
            result = ConditionUtil::unionAll({&result, &differs}, ConditionUtil::Or);
        }
        result = ConditionUtil::unionAll({&result, &leaf}, ConditionUtil::And);
        // Only the last column may exclude equality; a strict test on an earlier one would lose
        // rows that tie there and differ later.
        strict = false;
    }
    return ConditionUtil::unionAll({&result, &condition}, ConditionUtil::And);
}

} // namespace dwel::persistor
