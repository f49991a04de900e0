// Writes of a persistor and the dispatch of their change signals.
#include "persistor/Persistor.h"

#include "persistor/ConditionUtil.h"
#include "persistor/FtsTable.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include <QPointer>
#include <QSet>

namespace dwel::persistor {

namespace {

const QString idBindName = QStringLiteral(":__id__");

} // namespace

QString Persistor::getInsertSql() const
{
    QList<QString> columns;
    for (const Field &field : m_fields)
        columns.append(field.escName());
    return QStringLiteral("INSERT INTO %1(%2) VALUES (%3);")
        .arg(m_tableName, columns.join(u','), m_bindNames.join(u','));
}

QString Persistor::getUpdateSql(bool withPrimaryKey, bool withoutTable) const
{
    QList<QString> assignments;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields.at(i);
        if (withPrimaryKey || !field.testFlag(Field::PrimaryKey))
            assignments.append(field.escName() + u'=' + m_bindNames.at(i));
    }
    const QString hash = m_hashField.escName();
    return QStringLiteral("UPDATE %1SET %2 WHERE %3=%4 AND %5!=:%5;")
        .arg(withoutTable ? QString() : m_tableName + u' ', assignments.join(u','),
             m_idField.escName(), idBindName, hash);
}

QString Persistor::getUpsertSql() const
{
    if (!m_upsertSql.isEmpty())
        return m_upsertSql;
    QString insert = getInsertSql();
    insert.chop(1);
    const QString sql = QStringLiteral("%1 ON CONFLICT(%2) DO %3")
                            .arg(insert, m_idField.escName(), getUpdateSql(false, true));
    if (m_fieldsPrepared)
        m_upsertSql = sql;
    return sql;
}

void Persistor::updateObjectFieldValues(const ObjectPtr &obj)
{
    const QByteArray dump = objectDump(obj);
    fillFieldValues(obj, dump, objectHash(obj, dump));
}

void Persistor::fillFieldValues(const ObjectPtr &obj, const QByteArray &dump,
                                const QByteArray &hash)
{
    for (Field &field : m_bindFields)
        field.setValue(bindValue(obj, field, dump, hash));
}

QVariant Persistor::bindValue(const ObjectPtr &obj, const Field &field, const QByteArray &dump,
                              const QByteArray &hash) const
{
    if (field.testFlag(Field::Object))
        return dump;
    if (field.testFlag(Field::Hash))
        return hash;
    return storedValue(field, objectValue(obj, field));
}

QVariant Persistor::storedValue(const Field &field, const QVariant &value)
{
    if (field.testFlag(Field::NullIfEmpty))
        return utils::isVariantEmpty(value) ? QVariant() : value;
    // Converted by the column's declared type when bound: "" for text, 0 for numbers.
    return utils::isVariantNull(value) ? QVariant(QStringLiteral("")) : value;
}

QList<int> Persistor::bindPositions(SqlQuery &query) const
{
    QList<int> positions;
    positions.reserve(m_bindNames.size() + 1);
    for (const QString &name : m_bindNames)
        positions.append(query.getBindPosition(name));
    positions.append(query.getBindPosition(idBindName));
    return positions;
}

void Persistor::bindFieldValues(SqlQuery &query, const QList<int> &positions)
{
    for (int i = 0; i < m_bindFields.size(); ++i) {
        const Field &field = m_bindFields.at(i);
        if (positions.at(i) > 0)
            query.bindValue(positions.at(i), field.value(), field.type());
        if (!field.testAnyFlags(Field::Flags(Field::Object) | Field::Hash))
            qCDebug(LC_BIND).noquote()
                << "object:" << field.escName() << utils::describeValue(field.value());
    }
}

void Persistor::bindRowId(SqlQuery &query, int position, const QVariant &rowId)
{
    if (position > 0)
        query.bindValue(position, rowId, m_idField.type());
    qCDebug(LC_BIND).noquote() << "object id:"
                               << "__id__" << utils::describeValue(rowId);
}

void Persistor::bindObjectFieldValues(SqlQuery &query, const ObjectPtr &obj)
{
    Q_UNUSED(obj)
    bindFieldValues(query, bindPositions(query));
}

void Persistor::bindObjectFieldValuesForUpdate(SqlQuery &query, const ObjectPtr &obj,
                                               const QVariant &id)
{
    const QList<int> positions = bindPositions(query);
    bindFieldValues(query, positions);
    bindRowId(query, positions.last(), utils::isVariantNull(id) ? objectValue(obj, m_idField) : id);
}

Persistor::WriteOutcome Persistor::upsertRecord(const ObjectPtr &obj, SqlQuery &storedHash,
                                                int idPosition, SqlQuery &upsert,
                                                const QList<int> &positions)
{
    const QVariant id = objectValue(obj, m_idField);
    if (!obj || !id.isValid()) {
        qCWarning(LC).noquote() << "persist: Invalid object to persist:" << m_name
                                << m_idField.name();
        return WriteOutcome::Failed;
    }
    const QByteArray dump = objectDump(obj);
    const QByteArray hash = objectHash(obj, dump);
    // Insert or update is told by the row's stored hash, read by key in the same transaction.
    storedHash.bindValue(idPosition, id, m_idField.type());
    if (!storedHash.execVerbose({}, QStringLiteral("persist Error:")))
        return WriteOutcome::Failed;
    const bool exists = storedHash.next();
    if (exists && storedHash.value(0).toByteArray() == hash)
        return WriteOutcome::Unchanged;

    fillFieldValues(obj, dump, hash);
    bindFieldValues(upsert, positions);
    bindRowId(upsert, positions.last(), id);
    if (!upsert.execVerbose({}, QStringLiteral("persist Error:")))
        return WriteOutcome::Failed;
    if (upsert.changedRows() != 1)
        return WriteOutcome::Unchanged;
    return exists ? WriteOutcome::Updated : WriteOutcome::Inserted;
}

bool Persistor::persist(const ObjectPtrVector &objs, int ctx)
{
    return persistRecords(objs, ctx) == WriteResult::Written;
}

bool Persistor::store(const ObjectPtrVector &objs, int ctx)
{
    return persistRecords(objs, ctx) != WriteResult::Failed;
}

Persistor::WriteResult Persistor::persistRecords(const ObjectPtrVector &objs, int ctx)
{
    if (!m_initialized)
        return WriteResult::Failed;
    if (objs.isEmpty())
        return WriteResult::Written;
    const QString sql = getUpsertSql();
    if (!beginWriteTransaction())
        return WriteResult::Failed;
    qCDebug(LC).noquote() << "Database query:" << sql;

    ObjectPtrVector inserted;
    ObjectPtrVector updated;
    bool failed = false;
    {
        SqlQuery storedHash(m_database);
        SqlQuery upsert(m_database);
        // Kept on the connection: every write of a table runs the same two statements.
        if (!storedHash.prepareCached(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3=:%3;")
                    .arg(m_hashField.escName(), m_tableName, m_idField.escName()))
            || !upsert.prepareCached(sql)) {
            const SqlError error
                = storedHash.error().isError() ? storedHash.error() : upsert.error();
            qCCritical(LC).noquote() << QLatin1String("persist Error:") + error.toString();
            failed = true;
        }
        // Parameter positions follow from the statements' texts, the same at every call; a bulk
        // store may have found the upsert's already.
        if (m_upsertPositions.isEmpty() && !failed)
            m_upsertPositions = bindPositions(upsert);
        if (m_storedHashIdPosition == 0 && !failed)
            m_storedHashIdPosition
                = storedHash.getBindPosition(utils::makeBindName(m_idField.escName()));
        for (const ObjectPtr &obj : failed ? ObjectPtrVector() : objs) {
            switch (
                upsertRecord(obj, storedHash, m_storedHashIdPosition, upsert, m_upsertPositions)) {
            case WriteOutcome::Inserted:
                inserted.append(obj);
                break;
            case WriteOutcome::Updated:
                updated.append(obj);
                break;
            case WriteOutcome::Failed:
                failed = true;
                break;
            case WriteOutcome::Unchanged:
                break;
            }
        }
    }
    if (const QSharedPointer<FtsTable> index = indexTable()) {
        const bool indexed = index->persist(inserted, this, false);
        failed = !checkIndexWrite(index->persist(updated, this, false) && indexed, "persist")
            || failed;
    }
    // Rows written before a failed record stay written and are announced.
    if (!commitTransaction())
        return WriteResult::Failed;
    if (!inserted.isEmpty())
        emitInserted(inserted);
    if (!updated.isEmpty())
        emitUpdated(updated, ctx);
    if (failed)
        return WriteResult::Failed;
    return inserted.isEmpty() && updated.isEmpty() ? WriteResult::Unchanged : WriteResult::Written;
}

bool Persistor::replaceById(const ObjectPtr &obj, const QVariant &id)
{
    if (!m_initialized)
        return false;
    const QString sql = getUpdateSql(true, false);
    qCDebug(LC).noquote() << "Database query:" << sql;
    if (!beginWriteTransaction())
        return false;
    const QVariant rowId = utils::isVariantNull(id) ? objectValue(obj, m_idField) : id;
    bool replaced = false;
    if (!obj || !objectValue(obj, m_idField).isValid()) {
        qCWarning(LC).noquote() << "replaceById: Invalid object to replaceById:" << m_name
                                << m_idField.name();
    } else {
        SqlQuery query(m_database);
        query.prepare(sql);
        updateObjectFieldValues(obj);
        bindObjectFieldValuesForUpdate(query, obj, rowId);
        replaced = query.execVerbose({}, QStringLiteral("replaceById Error:"))
            && query.changedRows() == 1;
    }
    bool indexed = true;
    if (const QSharedPointer<FtsTable> index = indexTable(); index && replaced) {
        const bool removed = index->remove(QList<QVariant> {rowId}, this);
        indexed = checkIndexWrite(index->persist({obj}, this, false) && removed, "replaceById");
    }
    if (!commitTransaction())
        return false;
    if (replaced)
        emitReplacedById(obj, rowId);
    return replaced && indexed;
}

bool Persistor::replace(const ObjectPtrVector &objs, const Condition &extraFilter)
{
    if (!m_initialized)
        return false;
    if (objs.isEmpty())
        return extraFilter.isValid() ? remove(extraFilter) : removeAll();
    persist(objs, -1);
    QList<QVariant> ids;
    ids.reserve(objs.size());
    for (const ObjectPtr &obj : objs) {
        // A NULL in a NOT IN list would make the list match nothing.
        const QVariant id = objectValue(obj, m_idField);
        if (!utils::isVariantNull(id))
            ids.append(id);
    }
    const Condition others = ConditionUtil::makeIn(m_idField.name(), ids, ConditionUtil::NotIn);
    return remove(ConditionUtil::unionAll({&others, &extraFilter}, ConditionUtil::And));
}

bool Persistor::removeIds(const ObjectIdVector &ids, ObjectIdVector &removedIds)
{
    const QString key = m_idField.escName();
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :%2;").arg(m_tableName, key);
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    query.prepare(sql);
    const QString keyName = utils::makeBindName(key);
    bool ok = true;
    for (const QVariant &id : ids) {
        query.bindValue(keyName, id);
        qCDebug(LC_BIND).noquote() << "remove:" << key << utils::describeValue(id);
        if (!query.execVerbose({}, QStringLiteral("remove Error:")))
            ok = false;
        else if (query.changedRows() > 0)
            removedIds.append(id);
    }
    return ok;
}

bool Persistor::remove(const ObjectPtrVector &objs)
{
    if (!m_initialized || objs.isEmpty())
        return false;
    ObjectIdVector ids;
    ids.reserve(objs.size());
    for (const ObjectPtr &obj : objs)
        ids.append(objectValue(obj, m_idField));
    ObjectIdVector removedIds;
    bool ok = removeIds(ids, removedIds);
    if (const QSharedPointer<FtsTable> index = indexTable())
        ok = checkIndexWrite(index->remove(removedIds, this), "remove") && ok;
    if (!removedIds.isEmpty())
        emitRemoved(removedIds);
    return ok;
}

bool Persistor::remove(const Condition &condition)
{
    if (!m_initialized || !condition.isValid())
        return false;
    QList<QVariant> ids;
    if (!selectField(m_idField, condition, {}, -1, -1,
                     [&ids](const SqlQuery &query) { ids.append(query.value(0)); }))
        return false;
    if (ids.isEmpty())
        return true;
    QMap<QString, QVariant> bindings;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2;")
                            .arg(m_tableName, condition.toString(&bindings));
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    query.prepare(sql);
    query.bindValues(bindings);
    if (!query.execVerbose({}, QStringLiteral("removeCond Error:")))
        return false;
    bool indexed = true;
    if (const QSharedPointer<FtsTable> index = indexTable())
        indexed = checkIndexWrite(index->remove(ids, this), "remove");
    if (query.changedRows() > 0)
        emitRemoved(ids);
    return indexed;
}

bool Persistor::removeByField(const QString &fieldName, const QVariant &value)
{
    return remove(Condition(fieldName, QStringLiteral("="), value, Condition::Bind));
}

bool Persistor::removeByField(const Field &field, const QVariant &value)
{
    return removeByField(field.name(), value);
}

bool Persistor::removeById(const QVariant &id)
{
    return removeByField(m_idField, id);
}

bool Persistor::removeAll()
{
    if (!m_initialized)
        return false;
    const QString sql = QStringLiteral("DELETE FROM ") + m_tableName;
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    if (!query.execVerbose(sql, QString()))
        return false;
    bool indexed = true;
    if (const QSharedPointer<FtsTable> index = indexTable())
        indexed = checkIndexWrite(index->removeAll(this), "removeAll");
    emitCleared();
    return indexed;
}

bool Persistor::checkIndexWrite(bool ok, const char *operation) const
{
    if (!ok)
        qCCritical(LC).noquote() << operation << "Error: full-text index of" << m_name
                                 << "not updated";
    return ok;
}

void Persistor::dispatchChange(const std::function<void()> &emission)
{
    if (m_database)
        m_database->emitChange(emission);
}

// Each announcement is handed to the connection as a callback, which may run after COMMIT; the
// persistor may be gone by then.
void Persistor::emitInserted(const ObjectPtrVector &objs)
{
    dispatchChange([self = QPointer<Persistor>(this), objs] {
        if (self)
            emit self->inserted(objs);
    });
}

void Persistor::emitUpdated(const ObjectPtrVector &objs, int ctx)
{
    dispatchChange([self = QPointer<Persistor>(this), objs, ctx] {
        if (self)
            emit self->updated(objs, ctx);
    });
}

void Persistor::emitReplacedById(const ObjectPtr &obj, const QVariant &id)
{
    dispatchChange([self = QPointer<Persistor>(this), obj, id] {
        if (self)
            emit self->replacedById(obj, id);
    });
}

void Persistor::emitRemoved(const ObjectIdVector &objIds)
{
    dispatchChange([self = QPointer<Persistor>(this), objIds] {
        if (self)
            emit self->removed(objIds);
    });
}

void Persistor::emitCleared()
{
    dispatchChange([self = QPointer<Persistor>(this)] {
        if (self)
            emit self->cleared();
    });
}

} // namespace dwel::persistor
