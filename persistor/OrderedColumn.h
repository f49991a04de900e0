#pragma once

#include <QString>

namespace dwel::persistor {

// One column of a sort order or an index, with its direction. The escaped name is computed once,
// from the name, when the column is made.
class OrderedColumn
{
public:
    enum Order { Asc = 0, Desc = 1 };

    OrderedColumn(const QString &name, Order order = Asc);

    QString name() const { return m_name; }
    QString escName() const { return m_escName; }
    Order order() const { return m_order; }
    void setOrder(Order order) { m_order = order; }

private:
    QString m_name;
    QString m_escName;
    Order m_order = Asc;
};

} // namespace dwel::persistor
