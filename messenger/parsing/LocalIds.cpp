#include "messenger/parsing/LocalIds.h"

#include <algorithm>

namespace vorlane {

qint64 LocalIds::next(Table table, qint64 now)
{
    qint64 &last = m_last[table];
    last = std::max(now, last + 1);
    return last;
}

void LocalIds::seed(Table table, qint64 storedId)
{
    m_last[table] = std::max(m_last[table], storedId);
}

} // namespace vorlane
