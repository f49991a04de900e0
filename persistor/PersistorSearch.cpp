// The full-text side of a persistor: rebuilding its index and matching against it.
#include "persistor/Persistor.h"

#include "persistor/FtsTable.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"

#include <QDateTime>

namespace dwel::persistor {

bool Persistor::syncFtsTable()
{
    const QSharedPointer<FtsTable> index = indexTable();
    if (!m_initialized || !index)
        return false;
    const QString sql = QStringLiteral("SELECT %1 FROM %2;").arg(m_objField.escName(), m_tableName);
    qCDebug(LC).noquote() << "Database query:" << sql;
    // One transaction for the whole rebuild instead of one per row.
    if (!beginTransaction())
        return false;
    SqlQuery query(m_database);
    query.prepare(sql);
    if (!query.execVerbose({}, QStringLiteral("syncFtsTable Error:"))) {
        m_database->rollback();
        return false;
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    bool indexed = true;
    while (query.next()) {
        const ObjectPtr object = objectParse(query.value(0).toByteArray());
        if (object)
            indexed = index->persist({object}, this, true) && indexed;
    }
    indexed = index->removeOutdated(start, this) && indexed;
    return commitTransaction() && checkIndexWrite(indexed, "syncFtsTable");
}

Condition Persistor::makeMatchCondition(const QString &query,
                                        const QList<QString> &fieldNames) const
{
    const QSharedPointer<FtsTable> index = indexTable();
    if (!m_initialized || !index)
        return {};
    return index->makeMatchCondition(query, this, fieldNames);
}

} // namespace dwel::persistor
