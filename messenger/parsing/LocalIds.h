#pragma once

#include <QtGlobal>

namespace vorlane {

// Local record ids of the message tables: one monotonic allocator per table, each id
// max(now, last + 1), so that two records made in the same millisecond never share an id. Every
// writer of a table draws from the same object (the message manager owns it, seeds it with the
// stored ids at start and hands it to its parsers): ids stay above the stored ones also when the
// last run's ids ran ahead of the clock. Not thread-safe: GUI thread.
class LocalIds
{
public:
    enum Table { Messages, Attachments, SignalMessages, TableCount };

    // A new id of the table, at least now and above every id handed out for it before.
    qint64 next(Table table, qint64 now);
    // Later ids of the table are above storedId.
    void seed(Table table, qint64 storedId);

private:
    qint64 m_last[TableCount] = {};
};

} // namespace vorlane
