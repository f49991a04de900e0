#include "messenger/parsing/MessageTime.h"

#include <QDateTime>
#include <QTimeZone>

namespace vorlane::MessageTime {

QString format(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// The number written at [from, from + count) of text; -1 unless all of it is ASCII digits.
int digits(const QString &text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form in which stamps are written, read field by field: false when text has another shape,
// else date and time as written (either may be invalid).
bool readWrittenForm(const QString &text, QDate &date, QTime &time)
{
    if (text.size() != 23 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' '
        || text.at(13) != u':' || text.at(16) != u':' || text.at(19) != u'.')
        return false;
    const int fields[]
        = {digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2), digits(text, 11, 2),
           digits(text, 14, 2), digits(text, 17, 2), digits(text, 20, 3)};
    for (const int field : fields) {
        if (field < 0)
            return false;
    }
    date = QDate(fields[0], fields[1], fields[2]);
    time = QTime(fields[3], fields[4], fields[5], fields[6]);
    return true;
}

} // namespace

std::optional<qint64> parse(const QString &text)
{
    // Every writer uses one form; reading it directly spares Qt's general format parser, most of
    // the cost of reading a message request. Other texts take that parser.
    QDate date;
    QTime time;
    if (!readWrittenForm(text, date, time)) {
        // Date and time are read apart and joined in UTC: read as one local time, a stamp that
        // falls into a local daylight-saving gap would not parse.
        const QStringList parts = text.split(u' ');
        if (parts.size() != 2 || parts.at(1).size() != 12)
            return std::nullopt;
        date = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
        time = QTime::fromString(parts.at(1), QStringLiteral("hh:mm:ss.zzz"));
    }
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

} // namespace vorlane::MessageTime
