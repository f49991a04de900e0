#include "format/Format.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

namespace {

constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kHourMs = 3600000;
constexpr qint64 kDayMs = 86400000;

QString twoDigits(int part)
{
    return part == 0 ? QStringLiteral("00") : QString::number(part).rightJustified(2, u'0');
}

} // namespace

Format::Format(QObject *parent) : QObject(parent) { }

Format *Format::instance()
{
    static Format *const format = new Format;
    return format;
}

QString Format::dateToOnline(const QDateTime &dateTime) const
{
    return dateToOnlineAt(dateTime, QDateTime::currentDateTime());
}

QString Format::dateToOnlineAt(const QDateTime &dateTime, const QDateTime &now)
{
    const qint64 elapsed = dateTime.msecsTo(now);
    if (elapsed <= kMinuteMs)
        return qtTrId("ChatNavigationTitleView.Online");
    if (elapsed < kHourMs)
        return qtTrId("LastSeenLabel.Minutes").arg(std::lround(double(elapsed) / kMinuteMs));
    if (elapsed < kDayMs)
        return qtTrId("LastSeenLabel.Hours").arg(std::lround(double(elapsed) / kHourMs));
    const QString clock = dateTime.toString(QStringLiteral("hh:mm"));
    if (elapsed < 2 * kDayMs)
        return qtTrId("LastSeenLabel.Yesterday").arg(clock);
    if (elapsed < 7 * kDayMs) {
        const QByteArray id
            = "LastSeenLabel.Weekday" + QByteArray::number(dateTime.date().dayOfWeek());
        return qtTrId(id.constData()).arg(clock);
    }
    if (dateTime.date().daysTo(now.date()) > 365)
        return qtTrId("LastSeenLabel.LongTimeAgo");
    return qtTrId("LastSeenLabel.Date").arg(dateTime.toString(QStringLiteral("dd.MM.yy")));
}

QString Format::getBeautifullDurationFromSeconds(int duration) const
{
    return twoDigits(duration / 3600) + u':' + twoDigits(duration % 3600 / 60) + u':'
        + twoDigits(duration % 60);
}

QString Format::messageDateSection(const QDate &date) const
{
    return messageDateSectionOn(date, QDateTime::currentDateTimeUtc().date());
}

QString Format::messageDateSectionOn(const QDate &date, const QDate &todayUtc)
{
    if (date == todayUtc)
        return qtTrId("NaturalFormatter.Today");
    const QLocale locale;
    if (date.year() == todayUtc.year())
        return locale.toString(date, QStringLiteral("dd MMMM"));
    return locale.toString(date, QStringLiteral("dd MMMM yyyy"));
}

QString Format::urlToPathLocal(const QString &urlString) const
{
    const QUrl url(urlString, QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("file"))
        return url.toLocalFile();
    return urlString;
}
