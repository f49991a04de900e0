#include "format/Format.h"

#include "format/LinkGeometry.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kHourMs = 3600000;
constexpr qint64 kDayMs = 86400000;

// A moment (QDateTime, QDate or QTime) by a format, with the names of days and months in the
// default locale and the digits always Latin, whichever digits that locale writes: the times and
// dates of every list and of the conversation read alike, and like the durations and counts
// beside them.
template<typename Moment>
QString localeText(const Moment &moment, QStringView format)
{
    QString text = QLocale().toString(moment, format);
    for (QChar &c : text) {
        if (c.category() == QChar::Number_DecimalDigit)
            c = QChar(u'0' + c.digitValue());
    }
    return text;
}

QString twoDigits(int part)
{
    return part == 0 ? QStringLiteral("00") : QString::number(part).rightJustified(2, u'0');
}

// The last-seen texts of the past week by the day of the week, Monday first.
const char *const kWeekdayIds[] = {
    //% "last seen monday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday1"),
    //% "last seen tuesday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday2"),
    //% "last seen wednesday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday3"),
    //% "last seen thursday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday4"),
    //% "last seen friday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday5"),
    //% "last seen saturday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday6"),
    //% "last seen sunday, %1"
    QT_TRID_NOOP("LastSeenLabel.Weekday7"),
};

// The bracketed previews of the chat list by message kind.
const QHash<QString, const char *> &kindPreviewIds()
{
    static const QHash<QString, const char *> ids {
        //% "Photo"
        {QStringLiteral("image"), QT_TRID_NOOP("ReplyView.Photo")},
        //% "File"
        {QStringLiteral("document"), QT_TRID_NOOP("ReplyView.Document")},
        //% "Video"
        {QStringLiteral("video"), QT_TRID_NOOP("ReplyView.Video")},
        //% "Contact"
        {QStringLiteral("contact"), QT_TRID_NOOP("ReplyView.Contact")},
        //% "Audio"
        {QStringLiteral("audio"), QT_TRID_NOOP("ReplyView.Audio")},
        //% "Location"
        {QStringLiteral("location"), QT_TRID_NOOP("ReplyView.Location")},
        //% "Voice Message"
        {QStringLiteral("voice"), QT_TRID_NOOP("ReplyView.VoiceMessage")},
        //% "Not supported"
        {QStringLiteral("unknown"), QT_TRID_NOOP("ReplyView.Unsupported")},
        //% "Call"
        {QStringLiteral("call"), QT_TRID_NOOP("ReplyView.Call")},
        //% "Conference"
        {QStringLiteral("conference"), QT_TRID_NOOP("CallType.ConferenceEnded")},
    };
    return ids;
}

// The group membership changes by their text: the id and whether the receiver's name comes
// first (transfer) or second.
struct MemberChange
{
    const char *id;
    int names; // 1: the sender's; 2: the sender's and the receiver's; -1: the receiver's
};

const QHash<QString, MemberChange> &memberChangeIds()
{
    static const QHash<QString, MemberChange> ids {
        //% "%@ added %@"
        {QStringLiteral("invite"), {QT_TRID_NOOP("GroupMemberChangeInfo.invite"), 2}},
        //% "%@ removed %@"
        {QStringLiteral("remove"), {QT_TRID_NOOP("GroupMemberChangeInfo.remove"), 2}},
        //% "%@ left the group"
        {QStringLiteral("leave"), {QT_TRID_NOOP("GroupMemberChangeInfo.leave"), 1}},
        //% "%@ is now a group owner"
        {QStringLiteral("transfer_ownership"),
         {QT_TRID_NOOP("GroupMemberChangeInfo.transferOwnership"), -1}},
    };
    return ids;
}

// Each "%@" of text takes the next value, in one pass.
QString fillInOrder(const QString &text, const QStringList &values)
{
    QString out;
    int next = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%' && i + 1 < text.size() && text.at(i + 1) == u'@'
            && next < values.size()) {
            out += values.at(next++);
            ++i;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

QString bracketed(const QString &text)
{
    return u'<' + text + u'>';
}

QString longTimeAgo()
{
    //% "Last seen a long time ago"
    return qtTrId("LastSeenLabel.LongTimeAgo");
}

Format::Clock &interfaceClock()
{
    static Format::Clock current;
    return current;
}

} // namespace

Format::Format(QObject *parent) : QObject(parent) { }

Format *Format::instance()
{
    static Format *const format = new Format;
    return format;
}

void Format::retranslate()
{
    emit retranslated();
}

QDateTime Format::now()
{
    const Clock &current = interfaceClock();
    return current ? current() : QDateTime::currentDateTime();
}

void Format::setClock(Clock clock)
{
    interfaceClock() = std::move(clock);
}

QString Format::dateToOnline(const QDateTime &dateTime) const
{
    return dateToOnlineAt(dateTime, now());
}

QString Format::dateToLastSeen(const QDateTime &dateTime) const
{
    return dateToLastSeenAt(dateTime, now());
}

QString Format::dateToLastSeenAt(const QDateTime &dateTime, const QDateTime &now)
{
    if (dateTime.isValid() && dateTime.msecsTo(now) <= kMinuteMs)
        //% "last seen just now"
        return qtTrId("LastSeenLabel.JustNow");
    return dateToOnlineAt(dateTime, now);
}

QString Format::dateToOnlineAt(const QDateTime &dateTime, const QDateTime &now)
{
    if (!dateTime.isValid())
        return longTimeAgo();
    const qint64 elapsed = dateTime.msecsTo(now);
    if (elapsed <= kMinuteMs)
        //% "online"
        return qtTrId("ChatNavigationTitleView.Online");
    if (elapsed < kHourMs)
        //% "last seen %n min. ago"
        return qtTrId("LastSeenLabel.Minutes", int(std::lround(double(elapsed) / kMinuteMs)));
    if (elapsed < kDayMs)
        //% "last seen %n hour(s) ago"
        return qtTrId("LastSeenLabel.Hours", int(std::lround(double(elapsed) / kHourMs)));
    const QString clock = localeText(dateTime, u"hh:mm");
    if (elapsed < 2 * kDayMs)
        //% "last seen yesterday, %1"
        return qtTrId("LastSeenLabel.Yesterday").arg(clock);
    if (elapsed < 7 * kDayMs)
        return qtTrId(kWeekdayIds[dateTime.date().dayOfWeek() - 1]).arg(clock);
    if (dateTime.date().daysTo(now.date()) > 365)
        return longTimeAgo();
    //% "last seen %1"
    return qtTrId("LastSeenLabel.Date").arg(localeText(dateTime, u"dd.MM.yy"));
}

QString Format::getBeautifullDurationFromSeconds(int duration) const
{
    // A moment a little in the future (a clock set back, a call that starts) is no time yet.
    duration = std::max(duration, 0);
    return twoDigits(duration / 3600) + u':' + twoDigits(duration % 3600 / 60) + u':'
        + twoDigits(duration % 60);
}

QString Format::messageDateSection(const QDate &date) const
{
    return messageDateSectionOn(date, messageDay(now()));
}

QString Format::messageDateSectionOn(const QDate &date, const QDate &today)
{
    if (date == today)
        //% "Today"
        return qtTrId("NaturalFormatter.Today");
    return localeText(date, date.year() == today.year() ? u"dd MMMM" : u"dd MMMM yyyy");
}

QDate Format::messageDay(const QDateTime &time)
{
    return time.toLocalTime().date();
}

QString Format::messageClock(const QDateTime &time) const
{
    return time.isValid() ? localeText(time.toLocalTime(), u"HH:mm") : QString();
}

QString Format::expireTime(const QDateTime &time) const
{
    return expireTimeAt(time, now());
}

QString Format::expireTimeAt(const QDateTime &time, const QDateTime &now)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return localeText(local, local.date() == messageDay(now) ? u"HH:mm" : u"dd.MM.yy HH:mm");
}

QString Format::messageTimeStamp(const QDateTime &time) const
{
    if (!time.isValid())
        return {};
    return localeText(time.toLocalTime(), u"[dd.MM.yy, HH:mm:ss]");
}

QString Format::urlToPathLocal(const QString &urlString) const
{
    const QUrl url(urlString, QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("file"))
        return url.toLocalFile();
    return urlString;
}

QString Format::messageReceivingTimeOrDate(qint64 time) const
{
    return messageReceivingTimeOrDateAt(time, now());
}

QString Format::messageReceivingTimeOrDateAt(qint64 time, const QDateTime &now)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(time).toLocalTime();
    const QDateTime local = now.toLocalTime();
    const qint64 sinceMidnight = QDateTime(local.date(), QTime(0, 0)).msecsTo(local);
    const qint64 elapsed = when.msecsTo(local);
    // A message at a midnight belongs to the day it begins.
    if (elapsed <= sinceMidnight)
        return localeText(when.time(), u"hh:mm");
    if (elapsed <= sinceMidnight + kDayMs)
        //% "Yesterday"
        return qtTrId("NaturalFormatter.Yesterday");
    if (elapsed <= sinceMidnight + 6 * kDayMs)
        return localeText(when.date(), u"ddd");
    return localeText(when.date(), u"dd.MM.yyyy");
}

QString Format::displayDuration(qint64 milliseconds) const
{
    const double seconds = double(milliseconds) / 1000;
    const double hours = seconds / 3600;
    const double minutes = std::fmod(seconds, 3600) / 60;
    const qint64 wholeSeconds = qint64(std::fmod(seconds, 60));
    QString text;
    if (hours >= 1)
        //% "h"
        text += QString::number(qint64(hours)) + u' ' + qtTrId("CallDuration.Hourse") + u' ';
    if (minutes >= 1) {
        const QString number = QString::number(qint64(minutes));
        //% "min"
        text += (hours >= 1 ? number.rightJustified(2, u'0') : number) + u' '
            + qtTrId("CallDuration.Minutes") + u' ';
    }
    const QString number = QString::number(wholeSeconds);
    //% "sec"
    return text + (minutes >= 1 ? number.rightJustified(2, u'0') : number) + u' '
        + qtTrId("CallDuration.Seconds");
}

QString Format::fileSize(double bytes, int precision) const
{
    if (!(bytes > 0))
        //% "%1 B"
        return qtTrId("FileSize.Bytes").arg(0);
    const QString units[] = {
        //% "%1 KB"
        qtTrId("FileSize.Kilobytes"),
        //% "%1 MB"
        qtTrId("FileSize.Megabytes"),
        //% "%1 GB"
        qtTrId("FileSize.Gigabytes"),
    };
    const double step = std::pow(10.0, std::max(0, precision));
    double scaled = bytes / 1024;
    for (const QString &unit : units) {
        if (scaled < 1024)
            return unit.arg(QString::number(std::round(scaled * step) / step, 'g', 15));
        scaled /= 1024;
    }
    return {};
}

QString Format::chatPreview(const QString &messageType, const QString &text, bool incoming,
                            const QString &senderName, const QString &receiverName) const
{
    if (messageType == u"text")
        return text;
    return inInterfaceDirection(kindPreview(messageType, text, incoming, senderName, receiverName));
}

QString Format::inInterfaceDirection(const QString &text)
{
    const bool rightToLeft = QLocale().textDirection() == Qt::RightToLeft;
    if (text.isRightToLeft() == rightToLeft)
        return text;
    // The mark is the first strong character: the paragraph takes its direction.
    return (rightToLeft ? u'\u200F' : u'\u200E') + text;
}

QString Format::kindPreview(const QString &messageType, const QString &text, bool incoming,
                            const QString &senderName, const QString &receiverName) const
{
    if (messageType == u"friend_request_accepted")
        //% "%@ added to contacts"
        return fillInOrder(qtTrId("FriendRequest.Message.Accepted"), {senderName});
    if (messageType == u"group_member_change") {
        const auto change = memberChangeIds().constFind(text);
        if (change == memberChangeIds().constEnd())
            return bracketed(QString());
        const QStringList names = change->names == 2 ? QStringList {senderName, receiverName}
            : change->names == 1                     ? QStringList {senderName}
                                                     : QStringList {receiverName};
        return fillInOrder(qtTrId(change->id), names);
    }
    if (messageType == u"screenshot" && incoming) {
        //% "made a screenshot"
        const QString made = qtTrId("Message.madeScreenshot");
        return bracketed(senderName + u' ' + made);
    }
    if (messageType == u"screenshot") {
        //% "I made a screenshot"
        return bracketed(qtTrId("ChatViewController.ScreenshotMessage"));
    }
    const char *id = kindPreviewIds().value(messageType);
    return bracketed(id ? qtTrId(id) : QString());
}

QString Format::htmlEscaped(const QString &text) const
{
    return text.toHtmlEscaped();
}

QString Format::initials(const QString &name, int maxLength) const
{
    QString out;
    const QList<QStringView> pieces = QStringView(name).split(u' ');
    for (qsizetype i = 0; i < std::min<qsizetype>(pieces.size(), maxLength); ++i) {
        const QList<uint> points = pieces.at(i).toUcs4();
        const auto letter = std::find_if(points.cbegin(), points.cend(),
                                         [](uint c) { return QChar::isLetter(char32_t(c)); });
        if (letter == points.cend())
            continue;
        auto end = letter + 1;
        while (end != points.cend() && QChar::isMark(char32_t(*end)))
            ++end;
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&*letter), end - letter)
                   .toUpper();
    }
    return out;
}

QVariantList Format::linkRects(const QString &html, const QFont &font, qreal width,
                               int alignment) const
{
    QVariantList rects;
    for (const QRectF &rect : linkgeometry::linkRects(html, font, width, alignment))
        rects.append(rect);
    return rects;
}
