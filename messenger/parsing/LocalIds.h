#pragma once

#include <QtGlobal>

#include <deque>

namespace vorlane {

// Local record ids of the message tables: one monotonic allocator per table, each id
// max(now, last + 1), so that two records made in the same millisecond never share an id. Every
// writer of a table draws from the same object (the message manager owns it, seeds it with the
// stored ids at start and after an import, and hands it to its parsers). Ids that a row holds
// without having come from here (stored by an earlier run, kept from another device or a main
// device) are told with take(): later ids are above those near the clock and step over those far
// ahead of it, which only damage or a clock set back leaves, so that one id dated years ahead
// never draws every later id with it, and no id is handed out twice. Not thread-safe: GUI thread.
class LocalIds
{
public:
    enum Table { Messages, Attachments, SignalMessages, TableCount };

    // How far ahead of the clock an id from outside may lie and still be kept as a local id and
    // followed by later ids: devices' clocks differ by a little, and ids stay within this of the
    // clock whatever was stored or received. A time further ahead is kept only where it is
    // shown (as the time the sender gave).
    static constexpr qint64 kAheadTolerance = 1000;

    // Whether id may be kept as a local id, and followed, at time now.
    static bool nearClock(qint64 id, qint64 now) { return id <= now + kAheadTolerance; }

    // A new id of the table, at least now, above every id handed out or near the clock taken
    // before, and none that a row was told to hold.
    qint64 next(Table table, qint64 now);
    // A row of the table holds id. Near the clock (nearClock) later ids are above it; further
    // ahead later ids only step over it.
    void take(Table table, qint64 id, qint64 now);

private:
    struct Sequence
    {
        qint64 last = 0;
        // The ids taken ahead of the clock that no id has passed yet, ascending.
        std::deque<qint64> ahead;
    };

    Sequence m_tables[TableCount];
};

} // namespace vorlane
