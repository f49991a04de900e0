// The bulk store of a persistor: rows worked out apart from the write, then upserted unread.
#include "persistor/Persistor.h"

#include "persistor/FtsTable.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include <QThreadPool>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>

namespace dwel::persistor {

namespace {

// Below this many records the pool's threads cost more than they save.
constexpr qsizetype kParallelRows = 64;

} // namespace

Persistor::BulkRow Persistor::prepareRow(const ObjectPtr &obj) const
{
    BulkRow row {obj, {}, {}};
    if (!obj || m_idReadIndex < 0)
        return row;
    // All at once: each value read by its name costs a look-up of its own.
    QVarLengthArray<QVariant, 32> read(m_readFieldNames.size());
    obj->values(m_readFieldNames, read.data());
    row.id = read.at(m_idReadIndex);
    if (!row.id.isValid())
        return row;
    const QByteArray dump = objectDump(obj);
    const QByteArray hash = objectHash(obj, dump);
    row.values.reserve(m_bindFields.size());
    QVariant *next = read.data();
    for (const Field &field : m_bindFields) {
        QVariant value = field.testFlag(Field::Object) ? QVariant(dump)
            : field.testFlag(Field::Hash)              ? QVariant(hash)
                                                       : storedValue(field, *next++);
        // Texts in the UTF-8 the statement takes, converted and checked for a NUL here instead
        // of at the write (an empty text converts to an empty array, not a null one); one that
        // holds a NUL stays a text, for the write to bind as a whole.
        if (field.type() == QMetaType::QString && !utils::isVariantNull(value)) {
            QByteArray utf8 = value.toString().toUtf8();
            if (!utf8.contains('\0'))
                value = std::move(utf8);
        }
        row.values.append(std::move(value));
    }
    return row;
}

Persistor::BulkRows Persistor::prepareBulk(const ObjectPtrVector &objs, QThreadPool *pool) const
{
    BulkRows rows;
    rows.reserve(objs.size());
    for (const ObjectPtr &obj : objs)
        rows.append({obj, {}, {}});
    if (rows.size() < kParallelRows) {
        for (BulkRow &row : rows)
            row = prepareRow(row.object);
        return rows;
    }
    if (!pool)
        pool = QThreadPool::globalInstance();
    // Slices as tasks of their own: one that no thread has taken when it is waited for runs on the
    // waiting thread, so that a caller holding the pool's only thread still gets its rows.
    BulkRow *data = rows.data();
    const qsizetype slices = std::max(1, pool->maxThreadCount());
    const qsizetype step = (rows.size() + slices - 1) / slices;
    QList<QFuture<void>> tasks;
    for (qsizetype start = 0; start < rows.size(); start += step) {
        const qsizetype end = std::min(rows.size(), start + step);
        tasks.append(QtConcurrent::run(pool, [this, data, start, end] {
            for (qsizetype i = start; i < end; ++i)
                data[i] = prepareRow(data[i].object);
        }));
    }
    for (QFuture<void> &task : tasks)
        task.waitForFinished();
    return rows;
}

bool Persistor::storeBulk(const ObjectPtrVector &objs)
{
    return storeBulk(prepareBulk(objs));
}

bool Persistor::storeBulk(const BulkRows &rows)
{
    return storeBulk(rows.constData(), rows.size());
}

bool Persistor::storeBulk(const BulkRow *rows, qsizetype count, qsizetype *duplicates)
{
    if (!m_initialized)
        return false;
    if (count == 0)
        return true;
    const QString sql = getUpsertSql();
    if (!beginWriteTransaction())
        return false;
    qCDebug(LC).noquote() << "Database query:" << sql;
    ObjectPtrVector written;
    bool failed = false;
    {
        SqlQuery upsert(m_database);
        // Kept on the connection, as persist keeps it.
        if (!upsert.prepareCached(sql)) {
            qCCritical(LC).noquote() << QLatin1String("persist Error:") + upsert.error().toString();
            failed = true;
        }
        if (m_upsertPositions.isEmpty() && !failed)
            m_upsertPositions = bindPositions(upsert);
        for (const BulkRow *row = rows, *end = failed ? rows : rows + count; row != end; ++row) {
            if (row->values.isEmpty()) {
                qCWarning(LC).noquote()
                    << "persist: Invalid object to persist:" << m_name << m_idField.name();
                failed = true;
                continue;
            }
            for (int i = 0; i < m_bindFields.size(); ++i) {
                const int position = m_upsertPositions.at(i);
                if (position <= 0)
                    continue;
                // The rows outlive the statement's step: their bytes are bound where they are.
                const QVariant &value = row->values.at(i);
                const QMetaType::Type type = m_bindFields.at(i).type();
                // A null array binds NULL, as bindValue binds it.
                const auto *bytes = value.typeId() == QMetaType::QByteArray
                    ? static_cast<const QByteArray *>(value.constData())
                    : nullptr;
                if (bytes && !bytes->isNull()
                    && (type == QMetaType::QString || type == QMetaType::QByteArray))
                    upsert.bindUncopied(position, *bytes, type == QMetaType::QString);
                else
                    upsert.bindValue(position, value, type);
            }
            bindRowId(upsert, m_upsertPositions.last(), row->id);
            if (upsert.exec()) {
                if (upsert.changedRows() == 1)
                    written.append(row->object);
                continue;
            }
            if (duplicates
                && sqlite3_extended_errcode(m_database->connection()->getHandle())
                    == SQLITE_CONSTRAINT_UNIQUE) {
                ++*duplicates;
                continue;
            }
            qCCritical(LC).noquote() << QLatin1String("persist Error:") + upsert.error().toString();
            failed = true;
            if (duplicates)
                break;
        }
    }
    if (const QSharedPointer<FtsTable> index = indexTable())
        failed = !checkIndexWrite(index->persist(written, this, false), "persist") || failed;
    return commitTransaction() && !failed;
}

} // namespace dwel::persistor
