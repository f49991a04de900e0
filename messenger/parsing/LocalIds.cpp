#include "messenger/parsing/LocalIds.h"

#include <algorithm>

namespace vorlane {

qint64 LocalIds::next(Table table, qint64 now)
{
    Sequence &sequence = m_tables[table];
    qint64 id = std::max(now, sequence.last + 1);
    // What the new id reaches of the rows ahead is passed for good: ids only grow.
    while (!sequence.ahead.empty() && sequence.ahead.front() <= id) {
        if (sequence.ahead.front() == id)
            ++id;
        sequence.ahead.pop_front();
    }
    sequence.last = id;
    return id;
}

void LocalIds::take(Table table, qint64 id, qint64 now)
{
    Sequence &sequence = m_tables[table];
    if (id <= sequence.last)
        return;
    if (nearClock(id, now)) {
        sequence.last = id;
        return;
    }
    // Stored ids come in ascending order: most are appended.
    auto &ahead = sequence.ahead;
    if (ahead.empty() || ahead.back() < id) {
        ahead.push_back(id);
        return;
    }
    const auto at = std::lower_bound(ahead.begin(), ahead.end(), id);
    if (*at != id)
        ahead.insert(at, id);
}

} // namespace vorlane
