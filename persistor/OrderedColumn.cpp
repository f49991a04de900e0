/*
 * Fills both forms of the column name at construction; setOrder changes neither.
 */
#include "persistor/OrderedColumn.h"

#include "persistor/SqlUtils.h"

namespace dwel::persistor {

OrderedColumn::OrderedColumn(const QString &name, Order order)
    : m_name(name), m_escName(utils::escapeFieldName(name)), m_order(order)
{ }

} // namespace dwel::persistor
