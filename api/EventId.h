#pragma once

#include <QString>
#include <QtGlobal>

namespace vorlane {

// The event channel's message id, "time:tag" (time in seconds since the epoch, tag a
// small counter), ordered as a pair of numbers, never as text: "1700000001:2" is newer
// than "1700000000:10".
struct EventId
{
    qint64 time = 0;
    qint32 tag = 0;

    // Reads an id; false when it has no colon. The first piece is the time, cut to its
    // first 10 characters when cutTime is set (ids with millisecond times); the last piece
    // is the tag, 0 when it does not fit 32 bits. Pieces that are not numbers read as 0.
    static bool parse(const QString &text, bool cutTime, EventId *id);

    QString toString() const;
};

inline bool operator<(const EventId &a, const EventId &b)
{
    return a.time < b.time || (a.time == b.time && a.tag < b.tag);
}

inline bool operator==(const EventId &a, const EventId &b)
{
    return a.time == b.time && a.tag == b.tag;
}

inline bool operator!=(const EventId &a, const EventId &b)
{
    return !(a == b);
}

} // namespace vorlane
