/*
 * Stores an index's name, type and columns, and derives its SQL name: table "t" and name "id" give
 * idx_t_id, then escaped.
 */
#include "persistor/IndexedColumn.h"

#include "persistor/SqlUtils.h"

namespace dwel::persistor {

IndexedColumn::IndexedColumn(const QList<OrderedColumn> &columns, const QString &name, Type type)
    : m_type(type), m_name(name), m_columns(columns)
{ }

QString IndexedColumn::getIndexName(const QString &tableName) const
{
    return utils::escapeFieldName(QStringLiteral("idx_%1_%2").arg(tableName, m_name));
}

} // namespace dwel::persistor
