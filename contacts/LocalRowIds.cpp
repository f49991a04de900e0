/*
 * Hands out row ids that keep rising even when the clock stalls or steps back.
 */
#include "contacts/LocalRowIds.h"

#include <QDateTime>

#include <algorithm>

namespace vorlane::LocalRowIds {

qint64 next(const dwel::persistor::PersistorPtr &table, qint64 *last)
{
    const QString id = table->idField().name();
    const QList<QVariant> highest = table->loadField(
        id, {}, {dwel::persistor::OrderedColumn(id, dwel::persistor::OrderedColumn::Desc)}, 1);
    // An empty table counts as 0. With the clock at 1000, *last at 1000 and 1005 stored, the
    // result is 1006.
    const qint64 stored = highest.isEmpty() ? 0 : highest.first().toLongLong();
    *last = std::max({QDateTime::currentMSecsSinceEpoch(), *last + 1, stored + 1});
    return *last;
}

} // namespace vorlane::LocalRowIds
