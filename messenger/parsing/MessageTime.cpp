#include "messenger/parsing/MessageTime.h"

#include <QDateTime>
#include <QTimeZone>

namespace vorlane::MessageTime {

QString format(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

std::optional<qint64> parse(const QString &text)
{
    // Date and time are read apart and joined in UTC: read as one local time, a stamp that falls
    // into a local daylight-saving gap would not parse.
    const QStringList parts = text.split(u' ');
    if (parts.size() != 2 || parts.at(1).size() != 12)
        return std::nullopt;
    const QDate date = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts.at(1), QStringLiteral("hh:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

} // namespace vorlane::MessageTime
