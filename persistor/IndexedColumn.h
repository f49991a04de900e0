#pragma once

#include "persistor/OrderedColumn.h"

#include <QList>
#include <QString>

namespace dwel::persistor {

// One index of a persistor's table: its own name, whether it is unique, and the columns it covers
// in index order.
class IndexedColumn
{
public:
    enum Type { Plain = 0, Unique = 1 };

    IndexedColumn(const QList<OrderedColumn> &columns, const QString &name, Type type = Plain);

    Type type() const { return m_type; }
    QString name() const { return m_name; }
    QList<OrderedColumn> columns() const { return m_columns; }

    // The SQL name, "idx_<table>_<name>", escaped: the same index declared for two tables gets two
    // names.
    QString getIndexName(const QString &tableName) const;

private:
    Type m_type = Plain;
    QString m_name;
    QList<OrderedColumn> m_columns;
};

} // namespace dwel::persistor
