// The Format texts at a fixed moment: last-seen texts by elapsed time, call durations, day
// headings, the times of a message in a time zone away from UTC, file URLs and initials.
#include "format/Format.h"
#include "support/FixtureTexts.h"
#include "support/TestMain.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixed "now", a Friday at noon in a leap year. Expected texts in the rows are worked out from
// it, so moving it shifts weekdays, the yesterday boundary and the 365-day edge at once. Format's
// functions ending in At or On take it as an argument and so don't depend on the clock of the
// machine.
const QDateTime kNow(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);

// qtTrId gives back the id itself when no installed translation knows it. The data functions call
// this while building their rows, before the test body sets up its fixture texts, so it suits ids
// that those fixtures leave alone.
QString textOf(const char *id)
{
    return qtTrId(id);
}

// English texts with their placeholders for the ids of the chat list's previews.
FixtureTexts::Texts previewTexts()
{
    // Each "%@" is a place for a name, filled from the left: sender first, then the other member.
    // The ownership text has a single place, and the "transfer" row expects the other member
    // there, not the sender.
    return {
        {"FriendRequest.Message.Accepted", {QStringLiteral("%@ added to contacts")}},
        {"GroupMemberChangeInfo.invite", {QStringLiteral("%@ added %@")}},
        {"GroupMemberChangeInfo.remove", {QStringLiteral("%@ removed %@")}},
        {"GroupMemberChangeInfo.leave", {QStringLiteral("%@ left the group")}},
        {"GroupMemberChangeInfo.transferOwnership", {QStringLiteral("%@ is now a group owner")}},
    };
}

// The last-seen texts with a count, in their English forms.
FixtureTexts::Texts countTexts()
{
    // %n is replaced by the count. Hours need two forms because English separates 1 from the rest:
    // "1 hour ago" but "24 hours ago". Minutes get by with one form, since the abbreviation
    // doesn't change.
    return {
        {"LastSeenLabel.Minutes", {QStringLiteral("last seen %n min. ago")}},
        {"LastSeenLabel.Hours",
         {QStringLiteral("last seen %n hour ago"), QStringLiteral("last seen %n hours ago")}},
    };
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like a test plus
// "_data" runs first and builds a table; the test body then runs once per row and reads the
// columns by name through QFETCH. Values in a row must follow the order and the exact types of the
// addColumn calls.
class FormatTest : public QObject
{
    Q_OBJECT

private slots:
    void dateToOnline_data()
    {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<QString>("expected");
        // Takes milliseconds rather than seconds so that a row can sit just below a limit, such as
        // 3599900 ms, a tenth of a second short of an hour.
        const auto ago = [](qint64 ms) {
            return kNow.addMSecs(-ms);
        };
        QTest::newRow("30 s") << ago(30000) << textOf("ChatNavigationTitleView.Online");
        // The limit of one minute is inclusive: exactly 60000 ms still reads as online.
        QTest::newRow("one minute") << ago(60000) << textOf("ChatNavigationTitleView.Online");
        // A moment ahead of now, as from a clock that runs fast, counts as online instead of
        // giving a negative number of minutes.
        QTest::newRow("future") << kNow.addSecs(600) << textOf("ChatNavigationTitleView.Online");
        QTest::newRow("invalid") << QDateTime() << textOf("LastSeenLabel.LongTimeAgo");
        // Minutes are rounded, not cut off: 90 s is 1.5 minutes and reads as 2.
        QTest::newRow("90 s") << ago(90000) << QStringLiteral("last seen 2 min. ago");
        // The unit is chosen from the elapsed time before rounding. 3599.9 s is under an hour, so
        // it stays in minutes, and 59.998 rounds up to 60. Rounding first would turn this into "1
        // hour ago".
        QTest::newRow("3599.9 s") << ago(3599900) << QStringLiteral("last seen 60 min. ago");
        QTest::newRow("one hour") << ago(3600000) << QStringLiteral("last seen 1 hour ago");
        // 89 / 60 is 1.48 hours, which rounds down to 1; from 90 minutes on the nearest whole
        // number would be 2.
        QTest::newRow("89 min") << ago(89 * 60000LL) << QStringLiteral("last seen 1 hour ago");
        // 23.67 hours round to 24 but are still less than a day, so the text stays with hours and
        // doesn't move on to yesterday, although the moment, 12:20 on 14 March, does lie on the
        // day before.
        QTest::newRow("23 h 40 min")
            << ago((23 * 60 + 40) * 60000LL) << QStringLiteral("last seen 24 hours ago");
        // 30 hours before noon on the 15th is 06:00 on Thursday the 14th: past the 24 hours that
        // are counted in hours, and on the previous calendar day.
        QTest::newRow("30 h") << ago(30 * 3600000LL)
                              << textOf("LastSeenLabel.Yesterday").arg(QStringLiteral("06:00"));
        // 48 hours back is Wednesday 13 March. The number in the id follows QDate::dayOfWeek,
        // where Monday is 1, so Wednesday is 3 and the Tuesday of the next row is 2.
        QTest::newRow("48 h") << ago(48 * 3600000LL)
                              << textOf("LastSeenLabel.Weekday3").arg(QStringLiteral("12:00"));
        QTest::newRow("3 days, Tuesday")
            << ago(3 * 86400000LL) << textOf("LastSeenLabel.Weekday2").arg(QStringLiteral("12:00"));
        QTest::newRow("10 days") << ago(10 * 86400000LL)
                                 << textOf("LastSeenLabel.Date").arg(QStringLiteral("05.03.24"));
        // 29 February 2024 lies in between, so 365 days back is 16 March 2023, not the 15th. This
        // is the last day that still shows a date; one day more gives the text without any.
        QTest::newRow("365 days") << kNow.addDays(-365)
                                  << textOf("LastSeenLabel.Date").arg(QStringLiteral("16.03.23"));
        QTest::newRow("366 days") << kNow.addDays(-366) << textOf("LastSeenLabel.LongTimeAgo");
    }

    void dateToOnline()
    {
        QFETCH(QDateTime, seen);
        QFETCH(QString, expected);
        const FixtureTexts texts(countTexts());
        // The counted texts in the rows are spelled out in English, so they match only with the
        // forms of countTexts in place for this call.
        QCOMPARE(Format::dateToOnlineAt(seen, kNow), expected);
    }

    // Without a current connection no moment reads as online; older ones read as above.
    void dateToLastSeen_data()
    {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 s") << kNow.addSecs(-30) << textOf("LastSeenLabel.JustNow");
        // The limit of one minute is the same as in dateToOnline, inclusive too; just the text for
        // that range differs. From there on both functions are expected to agree, as the 90 s row
        // shows.
        QTest::newRow("one minute") << kNow.addSecs(-60) << textOf("LastSeenLabel.JustNow");
        QTest::newRow("future") << kNow.addSecs(600) << textOf("LastSeenLabel.JustNow");
        QTest::newRow("90 s") << kNow.addSecs(-90) << QStringLiteral("last seen 2 min. ago");
        QTest::newRow("invalid") << QDateTime() << textOf("LastSeenLabel.LongTimeAgo");
    }

    void dateToLastSeen()
    {
        QFETCH(QDateTime, seen);
        QFETCH(QString, expected);
        const FixtureTexts texts(countTexts());
        QCOMPARE(Format::dateToLastSeenAt(seen, kNow), expected);
    }

    void duration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << QStringLiteral("00:00:00");
        QTest::newRow("65") << 65 << QStringLiteral("00:01:05");
        QTest::newRow("3661") << 3661 << QStringLiteral("01:01:01");
        // Hours don't wrap into days: 90000 / 3600 is 25. The next row shows that two digits are a
        // minimum width and not a limit.
        QTest::newRow("90000") << 90000 << QStringLiteral("25:00:00");
        QTest::newRow("360000") << 360000 << QStringLiteral("100:00:00");
        // Seconds before a start (a clock set back) count as none.
        QTest::newRow("-5") << -5 << QStringLiteral("00:00:00");
        QTest::newRow("-3661") << -3661 << QStringLiteral("00:00:00");
        // The lowest int has no positive counterpart, so code that negated the value or took its
        // absolute value before checking the sign would overflow here.
        QTest::newRow("lowest int")
            << std::numeric_limits<int>::min() << QStringLiteral("00:00:00");
        // 2147483647 s is 596523 h (2147482800 s) with 847 s left, which is 14 min 7 s.
        QTest::newRow("highest int")
            << std::numeric_limits<int>::max() << QStringLiteral("596523:14:07");
    }

    void duration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        QCOMPARE(Format::instance()->getBeautifullDurationFromSeconds(seconds), expected);
    }

    // Local time (the tests run in UTC) at noon on Friday 15 March 2024.
    void receivingTimeOrDate_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << kNow.addSecs(-3600) << QStringLiteral("11:00");
        QTest::newRow("midnight") << QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::UTC)
                                  << QStringLiteral("00:00");
        // Two hours ahead but on the same day, so the clock is shown as for any other moment of
        // today.
        QTest::newRow("ahead of now") << kNow.addSecs(7200) << QStringLiteral("14:00");
        // Calendar days decide, not elapsed time: 23:59 on the 14th is just 12 h 1 min before now,
        // yet it reads as yesterday.
        QTest::newRow("just before midnight")
            << QDateTime(QDate(2024, 3, 14), QTime(23, 59), Qt::UTC)
            << textOf("NaturalFormatter.Yesterday");
        QTest::newRow("yesterday morning") << QDateTime(QDate(2024, 3, 14), QTime(0, 0), Qt::UTC)
                                           << textOf("NaturalFormatter.Yesterday");
        QTest::newRow("Wednesday")
            << QDateTime(QDate(2024, 3, 13), QTime(23, 0), Qt::UTC) << QStringLiteral("Wed");
        // Six days back is the furthest day that shows its weekday, even at its first minute.
        QTest::newRow("Saturday before")
            << QDateTime(QDate(2024, 3, 9), QTime(0, 0), Qt::UTC) << QStringLiteral("Sat");
        // Less than seven times 24 hours has passed, but the date is seven days back. Its weekday
        // would be "Fri", the same as today's, so the full date takes over.
        QTest::newRow("Friday a week ago")
            << QDateTime(QDate(2024, 3, 8), QTime(23, 59), Qt::UTC) << QStringLiteral("08.03.2024");
        QTest::newRow("two weeks ago") << kNow.addDays(-14) << QStringLiteral("01.03.2024");
    }

    void receivingTimeOrDate()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        // The function takes milliseconds since the epoch and works out the local day itself, so
        // the zone of the QDateTime in the row plays no part in the result.
        QCOMPARE(Format::messageReceivingTimeOrDateAt(time.toMSecsSinceEpoch(), kNow), expected);
    }

    void displayDuration_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("expected");
        const QString h = textOf("CallDuration.Hourse");
        const QString min = textOf("CallDuration.Minutes");
        const QString sec = textOf("CallDuration.Seconds");
        // The cast is needed: Qt Test checks each value against the type of its column, and a
        // plain 0 is an int, which stops the run with a type mismatch.
        QTest::newRow("none") << qint64(0) << QStringLiteral("0 ") + sec;
        // Parts of a second are cut off, not rounded: 5900 ms reads as 5, not 6.
        QTest::newRow("5.9 s") << qint64(5900) << QStringLiteral("5 ") + sec;
        // The leading unit has no padding, while the seconds after minutes get two digits: 65 s is
        // 1 minute and "05".
        QTest::newRow("65 s") << qint64(65000) << QStringLiteral("1 %1 05 %2").arg(min, sec);
        QTest::newRow("1 h 2 min 5 s")
            << qint64(3725000) << QStringLiteral("1 %1 02 %2 05 %3").arg(h, min, sec);
        // 3605 s is 1 h, 0 min, 5 s. Minutes of zero are left out altogether, and the seconds then
        // lose their padding: "5", not "05" as in the row above.
        QTest::newRow("1 h 5 s") << qint64(3605000) << QStringLiteral("1 %1 5 %2").arg(h, sec);
    }

    void displayDuration()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, expected);
        QCOMPARE(Format::instance()->displayDuration(milliseconds), expected);
    }

    // Steps of 1024, rounded to the precision (one decimal unless given), trailing zeros
    // dropped; each unit's text places the number. A file of a few bytes reads "0 KB" at one
    // decimal, as the bubbles have always shown it.
    void fileSize_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        const double kib = 1024;
        const double mib = kib * 1024;
        const double gib = mib * 1024;
        QTest::newRow("nothing") << 0.0 << 1 << u"0 B"_s;
        QTest::newRow("unknown size") << -1.0 << 1 << u"0 B"_s;
        // NaN compares false with every number, so a test such as "bytes <= 0" doesn't catch it;
        // it needs a check of its own or one written the other way round.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1 << u"0 B"_s;
        // 20 / 1024 is 0.0195, which is 0.0 at one decimal; the dropped zero leaves "0 KB". With
        // two decimals, as in the next row, 34 / 1024 = 0.033 keeps "0.03". Bytes as a unit appear
        // here just for sizes that are zero or no valid size.
        QTest::newRow("a few bytes") << 20.0 << 1 << u"0 KB"_s;
        QTest::newRow("a few bytes, two decimals") << 34.0 << 2 << u"0.03 KB"_s;
        QTest::newRow("half a kilobyte") << 512.0 << 1 << u"0.5 KB"_s;
        QTest::newRow("bytes round up") << 1023.0 << 1 << u"1 KB"_s;
        QTest::newRow("one kilobyte") << kib << 1 << u"1 KB"_s;
        QTest::newRow("one decimal") << 1536.0 << 1 << u"1.5 KB"_s;
        // 1030 / 1024 is 1.0059, so the second decimal rounds up to 1.01.
        QTest::newRow("just above a kilobyte") << 1030.0 << 2 << u"1.01 KB"_s;
        QTest::newRow("rounded to one decimal") << mib * 1.04 << 1 << u"1 MB"_s;
        QTest::newRow("whole megabytes") << 80 * mib << 1 << u"80 MB"_s;
        // One byte short of a megabyte is 1023.999 KB. The unit is picked before rounding, so the
        // result is "1024 KB" and doesn't jump to "1 MB".
        QTest::newRow("stays in its unit") << mib - 1 << 1 << u"1024 KB"_s;
        // 2.25 has an exact binary form, so this is a true tie at one decimal, and it goes up to
        // 2.3. Formatting that rounds ties to the even digit would give 2.2. The "no decimals" row
        // has the same kind of tie, 1.5 to 2.
        QTest::newRow("gigabytes") << 2.25 * gib << 1 << u"2.3 GB"_s;
        // 5 * 1024 GB is beyond the largest unit, and the answer is an empty string, so callers
        // must be ready to show nothing.
        QTest::newRow("no text from 1024 GB on") << 5 * gib * 1024 << 1 << QString();
        QTest::newRow("two decimals") << 500.0 << 2 << u"0.49 KB"_s;
        QTest::newRow("two decimals, whole") << 5 * mib << 2 << u"5 MB"_s;
        QTest::newRow("no decimals") << 1536.0 << 0 << u"2 KB"_s;
    }

    void fileSize()
    {
        QFETCH(double, bytes);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        const FixtureTexts texts({
            {"FileSize.Bytes", {u"%1 B"_s}},
            {"FileSize.Kilobytes", {u"%1 KB"_s}},
            {"FileSize.Megabytes", {u"%1 MB"_s}},
            {"FileSize.Gigabytes", {u"%1 GB"_s}},
        });
        QCOMPARE(Format::instance()->fileSize(bytes, precision), expected);
    }

    // Every kind the chat list tells apart, the names put in from the left, once each, never
    // read as patterns (a name holding "%@" or "$&" shows as typed).
    void chatPreview_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("expected");
        // The name carries a placeholder of its own to catch repeated replacing. After the first
        // name "%@ added %@" is "Ann %@ $& added %@"; searching again from the start would put Bob
        // inside Ann's name and leave the last "%@" standing.
        const QString ann = QStringLiteral("Ann %@ $&");
        const QString bob = QStringLiteral("Bob");
        // Looks up the text while the row is built. These ids aren't in previewTexts, so the
        // expected value relies on Format getting the same answer for them later, with the fixture
        // in place.
        const auto bracket = [](const char *id) {
            return u'<' + qtTrId(id) + u'>';
        };
        // A text message passes through untouched: neither its tags nor its "%@" are interpreted,
        // and it gets no angle brackets.
        QTest::newRow("text") << "text"
                              << "<b>hi</b> %@" << true << "<b>hi</b> %@";
        QTest::newRow("friend accepted") << "friend_request_accepted"
                                         << "" << true << "Ann %@ $& added to contacts";
        // For a change of members the text column isn't shown; it holds the kind of change, which
        // selects the sentence.
        QTest::newRow("invite") << "group_member_change"
                                << "invite" << true << "Ann %@ $& added Bob";
        QTest::newRow("remove") << "group_member_change"
                                << "remove" << false << "Ann %@ $& removed Bob";
        QTest::newRow("leave") << "group_member_change"
                               << "leave" << true << "Ann %@ $& left the group";
        QTest::newRow("transfer") << "group_member_change"
                                  << "transfer_ownership" << true << "Bob is now a group owner";
        // A change without a sentence gives an empty text within the brackets, the same "<>" as a
        // message type that isn't known at the end of this table.
        QTest::newRow("other change") << "group_member_change"
                                      << "rename" << true << "<>";
        // The direction matters for this type: a received one names the sender before the text, a
        // sent one uses a different text without a name.
        QTest::newRow("screenshot received")
            << "screenshot"
            << "" << true << u'<' + ann + u' ' + qtTrId("Message.madeScreenshot") + u'>';
        QTest::newRow("screenshot sent")
            << "screenshot"
            << "" << false << bracket("ChatViewController.ScreenshotMessage");
        QTest::newRow("image") << "image"
                               << "" << true << bracket("ReplyView.Photo");
        QTest::newRow("document") << "document"
                                  << "" << true << bracket("ReplyView.Document");
        QTest::newRow("video") << "video"
                               << "" << true << bracket("ReplyView.Video");
        QTest::newRow("contact") << "contact"
                                 << "" << true << bracket("ReplyView.Contact");
        QTest::newRow("audio") << "audio"
                               << "" << true << bracket("ReplyView.Audio");
        QTest::newRow("location") << "location"
                                  << "" << true << bracket("ReplyView.Location");
        QTest::newRow("voice") << "voice"
                               << "" << true << bracket("ReplyView.VoiceMessage");
        QTest::newRow("unknown") << "unknown"
                                 << "" << true << bracket("ReplyView.Unsupported");
        QTest::newRow("call") << "call"
                              << "" << true << bracket("ReplyView.Call");
        QTest::newRow("conference") << "conference"
                                    << "" << true << bracket("CallType.ConferenceEnded");
        QTest::newRow("a kind not known") << "sticker"
                                          << "" << true << "<>";
    }

    void chatPreview()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, incoming);
        QFETCH(QString, expected);
        const FixtureTexts texts(previewTexts());
        // The two names repeat ann and bob from the data function and must change together with
        // them.
        QCOMPARE(Format::instance()->chatPreview(type, text, incoming, QStringLiteral("Ann %@ $&"),
                                                 QStringLiteral("Bob")),
                 expected);
    }

    // A preview of ours reads in the interface's direction whatever the names' script, marked
    // only where its first strong character would lead the other way; a text message keeps
    // its own direction.
    void previewDirection_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("expected");
        const QString arabicName = u"\u0623\u062D\u0645\u062F"_s;
        // The sentence would begin with the Latin "Ann" and so lay out left to right. U+200F, the
        // invisible right-to-left mark, goes in front to give the paragraph its first strong
        // character.
        QTest::newRow("Arabic, Latin names")
            << "ar"
            << "group_member_change"
            << "Ann" << u"\u200FAnn \u0623\u0636\u0627\u0641 Bob"_s;
        QTest::newRow("Arabic, Arabic name") << "ar"
                                             << "group_member_change" << arabicName
                                             << arabicName + u" \u0623\u0636\u0627\u0641 Bob"_s;
        // No mark is needed: "<" has no direction of its own, so the Arabic word after it decides.
        QTest::newRow("Arabic, a kind") << "ar"
                                        << "image"
                                        << "Ann" << u"<\u0635\u0648\u0631\u0629>"_s;
        QTest::newRow("Arabic, a text") << "ar"
                                        << "text"
                                        << "Ann" << u"Hello"_s;
        // The mirror case: an Arabic name opens an English sentence, and U+200E, the left-to-right
        // mark, keeps the paragraph left to right.
        QTest::newRow("English, Arabic name")
            << "en"
            << "group_member_change" << arabicName << u"\u200E"_s + arabicName + u" added Bob"_s;
        QTest::newRow("English, Latin names") << "en"
                                              << "group_member_change"
                                              << "Ann" << u"Ann added Bob"_s;
        QTest::newRow("English, an Arabic text") << "en"
                                                 << "text"
                                                 << "Ann" << u"\u0645\u0631\u062D\u0628\u0627"_s;
    }

    void previewDirection()
    {
        QFETCH(QString, language);
        QFETCH(QString, type);
        QFETCH(QString, sender);
        QFETCH(QString, expected);
        const bool arabic = language == u"ar";
        const FixtureTexts texts({
            {"GroupMemberChangeInfo.invite",
             {arabic ? u"%@ \u0623\u0636\u0627\u0641 %@"_s : u"%@ added %@"_s}},
            {"ReplyView.Photo", {arabic ? u"\u0635\u0648\u0631\u0629"_s : u"Photo"_s}},
        });
        // A default-constructed QLocale is a copy of the current default, so it must be taken
        // before setDefault below. The guard then puts it back even when a QCOMPARE fails, because
        // a failing check returns from the function at once.
        const QLocale before;
        QLocale::setDefault(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // Typed text runs against the interface on purpose: Latin under Arabic, Arabic under
        // English. A mark added by mistake would therefore show up in the comparison.
        const QString typed = arabic ? u"Hello"_s : u"\u0645\u0631\u062D\u0628\u0627"_s;
        const QString preview = Format::instance()->chatPreview(
            type, type == u"text" ? typed : u"invite"_s, true, sender, u"Bob"_s);
        QCOMPARE(preview, expected);
        // Qt's own reading of the paragraph's direction, as a text item lays it out.
        if (type != u"text")
            QCOMPARE(preview.isRightToLeft(), arabic);
    }

    void dateSection_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << QDate(2024, 3, 15) << textOf("NaturalFormatter.Today");
        // The headings have no word for yesterday, unlike the times in the chat list: the day
        // before already shows its date. The year is left out while it is the same as today's.
        QTest::newRow("yesterday") << QDate(2024, 3, 14) << QStringLiteral("14 March");
        QTest::newRow("this year") << QDate(2024, 3, 5) << QStringLiteral("05 March");
        QTest::newRow("earlier year") << QDate(2023, 3, 5) << QStringLiteral("05 March 2023");
    }

    void dateSection()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        // The month names come from the default locale, so it is set to one that gives "March".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(Format::messageDateSectionOn(date, kNow.date()), expected);
    }

    // Pacific/Kiritimati is UTC+14 all year: a message's local day and clock differ from UTC's.
    void messageTimes_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("expiry");
        // 10:30 UTC on 14 March is 00:30 on 15 March there, the day of kNow (02:00 on 16 March
        // there): the expiry shows its date.
        QTest::newRow("past midnight, local")
            << QDateTime(QDate(2024, 3, 14), QTime(10, 30, 9), Qt::UTC) << QDate(2024, 3, 15)
            << QStringLiteral("00:30") << QStringLiteral("[15.03.24, 00:30:09]")
            << QStringLiteral("15.03.24 00:30");
        // 11:00 UTC is 01:00 on the 16th there, and kNow is 02:00 on the same local day, so the
        // expiry drops its date. Judged by UTC the day would be the 15th.
        QTest::newRow("today there")
            << QDateTime(QDate(2024, 3, 15), QTime(11, 0), Qt::UTC) << QDate(2024, 3, 16)
            << QStringLiteral("01:00") << QStringLiteral("[16.03.24, 01:00:00]")
            << QStringLiteral("01:00");
        // An invalid time gives a null date and empty texts, not a date at the start of the epoch.
        QTest::newRow("invalid") << QDateTime() << QDate() << QString() << QString() << QString();
    }

    void messageTimes()
    {
        QFETCH(QDateTime, time);
        QFETCH(QDate, day);
        QFETCH(QString, clock);
        QFETCH(QString, stamp);
        QFETCH(QString, expiry);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", "Pacific/Kiritimati");
        // Changing TZ alone isn't enough: tzset makes the C library read the variable again. The
        // guard below repeats it for the same reason, so that later tests don't stay in this zone.
        tzset();
        const auto restore = qScopeGuard([&previous] {
            qputenv("TZ", previous);
            tzset();
        });
        QCOMPARE(Format::messageDay(time), day);
        QCOMPARE(Format::instance()->messageClock(time), clock);
        QCOMPARE(Format::instance()->messageTimeStamp(time), stamp);
        QCOMPARE(Format::expireTimeAt(time, kNow), expiry);
        // The heading of a message read on its local day is "Today".
        if (time.isValid() && day == Format::messageDay(kNow))
            QCOMPARE(Format::messageDateSectionOn(day, Format::messageDay(kNow)),
                     textOf("NaturalFormatter.Today"));
    }

    // Every time and date text in the interface's languages (and Persian, another locale with
    // digits of its own): names from the locale, digits Latin, so the lists and the
    // conversation show a moment alike. Now is noon, UTC, Friday 15 March 2024.
    void localeDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("heading");
        // Plain literals in a row are read as UTF-8 into a QString, which is why the Cyrillic and
        // Arabic headings below need no wrapper. The weekday belongs to 13 March 2024, the heading
        // to 5 March 2023.
        QTest::newRow("en") << "en_GB" << QStringLiteral("Wed") << "05 March 2023";
        QTest::newRow("ru") << "ru_RU" << QStringLiteral("ср") << "05 марта 2023";
        QTest::newRow("ar") << "ar" << QStringLiteral("الأربعاء") << "05 مارس 2023";
        QTest::newRow("ar_SA") << "ar_SA" << QStringLiteral("الأربعاء") << "05 مارس 2023";
        QTest::newRow("fa") << "fa_IR" << QStringLiteral("چهارشنبه") << "05 مارس 2023";
    }

    void localeDigits()
    {
        QFETCH(QString, locale);
        QFETCH(QString, weekday);
        QFETCH(QString, heading);
        const QString clock = QStringLiteral("09:05");
        const QLocale previous;
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        QLocale::setDefault(QLocale(locale));
        const QDateTime today(kNow.date(), QTime(9, 5), Qt::UTC);
        // Only a locale that writes digits of its own puts the conversion to the test.
        const bool ownDigits = locale.startsWith(u"ar") || locale.startsWith(u"fa");
        // Checks the row itself first: the locale's own formatting must differ from "09:05"
        // exactly where own digits are expected. If the locale data wrote Latin digits for one of
        // them, the checks below would pass without proving anything.
        QCOMPARE(QLocale().toString(today.time(), u"hh:mm") != clock, ownDigits);
        const QDateTime yesterday = today.addDays(-1);
        const QDateTime wednesday = today.addDays(-2);
        // The order counts, as the comparisons below pick these texts by index.
        const QStringList texts {
            Format::instance()->messageClock(today),
            Format::messageReceivingTimeOrDateAt(today.toMSecsSinceEpoch(), kNow),
            Format::messageReceivingTimeOrDateAt(wednesday.toMSecsSinceEpoch(), kNow),
            Format::messageReceivingTimeOrDateAt(kNow.addDays(-14).toMSecsSinceEpoch(), kNow),
            Format::messageDateSectionOn(QDate(2023, 3, 5), kNow.date()),
            Format::expireTimeAt(yesterday, kNow),
            Format::instance()->messageTimeStamp(today),
        };
        QCOMPARE(texts.at(0), clock);
        QCOMPARE(texts.at(1), clock);
        QCOMPARE(texts.at(2), weekday);
        QCOMPARE(texts.at(3), QStringLiteral("01.03.2024"));
        QCOMPARE(texts.at(4), heading);
        QCOMPARE(texts.at(5), QStringLiteral("14.03.24 09:05"));
        QCOMPARE(texts.at(6), QStringLiteral("[15.03.24, 09:05:00]"));
        // The category covers decimal digits of every script, so any digit outside '0' to '9'
        // fails, wherever it stands in the text.
        for (const QString &text : texts) {
            for (const QChar c : text)
                QVERIFY2(c.category() != QChar::Number_DecimalDigit || (c >= u'0' && c <= u'9'),
                         qPrintable(text));
        }
    }

    void urlToPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file URL") << QStringLiteral("file:///tmp/a.png")
                                  << QStringLiteral("/tmp/a.png");
        QTest::newRow("path") << QStringLiteral("/tmp/a.png") << QStringLiteral("/tmp/a.png");
        // Other schemes than file come back unchanged, as does a plain path, so a caller can pass
        // any of the three kinds.
        QTest::newRow("web URL") << QStringLiteral("https://example.org/a.png")
                                 << QStringLiteral("https://example.org/a.png");
    }

    void urlToPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Format::instance()->urlToPathLocal(text), expected);
    }

    // Initials are letters: of each of the first pieces between spaces its first letter, with
    // its marks, upper-cased; a piece without one adds nothing but counts.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("initials");

        QTest::newRow("Cyrillic") << u"Анна Ли"_s << 2 << u"АЛ"_s;
        QTest::newRow("an emoji after the name") << u"Bob 😀"_s << 2 << u"B"_s;
        QTest::newRow("an emoji before the name") << u"😀 smile"_s << 2 << u"S"_s;
        // The search goes on within the piece: the emoji is skipped and the B right behind it is
        // taken.
        QTest::newRow("an emoji before a letter") << u"😀Bob ann"_s << 2 << u"BA"_s;
        // The second piece is a symbol followed by a variation selector. The selector is a mark,
        // but without a letter before it there is nothing for it to belong to, so the piece adds
        // nothing.
        QTest::newRow("a heart with its selector") << u"ann ❤️"_s << 2 << u"A"_s;
        // These letters take two UTF-16 units each. Taking or upper-casing a single QChar would
        // split the pair or leave it in lower case.
        QTest::newRow("a letter beyond the first plane is upper-cased")
            << u"𐐨𐐩 x"_s << 2 << u"𐐀X"_s;
        QTest::newRow("a letter keeps its mark") << u"émile zola"_s << 2 << u"ÉZ"_s;
        QTest::newRow("digits are no initials") << u"2024 trip"_s << 2 << u"T"_s;
        QTest::newRow("punctuation before the letter") << u"(bob) «ann»"_s << 2 << u"BA"_s;
        // The first letter of "<b>x</b>" is the b of the tag, so the result is B and not X.
        QTest::newRow("markup is not read") << u"<b>x</b> y"_s << 2 << u"BY"_s;
        QTest::newRow("empty") << QString() << 2 << QString();
        QTest::newRow("no letter at all") << u"😀 🎉 42"_s << 2 << QString();
        QTest::newRow("one word") << u"anna"_s << 2 << u"A"_s;
        QTest::newRow("three words take the first two") << u"ann bea cy"_s << 2 << u"AB"_s;
        // Splitting at spaces gives "", "ann", "bea". The empty piece uses up one of the two
        // places, so bea is never reached. A doubled space in the next row does the same from the
        // middle.
        QTest::newRow("a leading space counts as a piece") << u" ann bea"_s << 2 << u"A"_s;
        QTest::newRow("a doubled space counts as a piece") << u"ann  bea"_s << 2 << u"A"_s;
        QTest::newRow("only spaces split") << u"ann\tbea"_s << 2 << u"A"_s;
        QTest::newRow("Arabic") << u"ليلى حسن"_s << 2 << u"لح"_s;
        QTest::newRow("three") << u"ann bea cy dee"_s << 3 << u"ABC"_s;
        QTest::newRow("one") << u"ann bea cy dee"_s << 1 << u"A"_s;
        QTest::newRow("none") << u"ann bea cy dee"_s << 0 << QString();
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(int, maxLength);
        QFETCH(QString, initials);
        QCOMPARE(Format::instance()->initials(name, maxLength), initials);
    }

    // The pickers' filter for pictures and videos takes the files sent as such, whatever the
    // letter case of their suffix, and no other; the second filter takes any file, and is the
    // files picker's only one (never an empty filter).
    void pickerNameFilters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("media");
        // The file name doubles as the name of the row, so a failure points directly to the suffix
        // concerned.
        for (const char *name :
             {"photo.jpg", "IMG_0001.JPG", "scan.jpeg", "shot.png", "anim.gif", "phone.HEIC",
              "clip.mp4", "clip.MOV", "film.mkv", "call.webm", "old.3gp", "tv.ts"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Near misses: the last suffix decides for "photo.jpg.zip", and "jpg" without a dot has no
        // suffix at all.
        for (const char *name : {"notes.txt", "report.pdf", "photo.jpg.zip", "jpg", "card.contact"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void pickerNameFilters()
    {
        QFETCH(QString, name);
        QFETCH(bool, media);
        const FixtureTexts texts({{"FilePicker.PhotosAndVideos", {u"Photos and videos"_s}},
                                  {"FilePicker.AllFiles", {u"All files"_s}}});
        QCOMPARE(Format::instance()->pickerNameFilters(false), QStringList {u"All files (*)"_s});
        const QStringList filters = Format::instance()->pickerNameFilters(true);
        QCOMPARE(filters.size(), 2);
        // "Label (glob glob ...)", as file dialogs read a name filter.
        const QRegularExpression form(u"^(.+) \\(([^()]+)\\)$"_s);
        // A filter of another form gives an empty list, which matches no name.
        const auto globs = [&](int i) {
            const QRegularExpressionMatch match = form.match(filters.at(i));
            return match.hasMatch() ? match.captured(2).split(u' ') : QStringList();
        };
        QCOMPARE(form.match(filters.at(0)).captured(1), u"Photos and videos"_s);
        // QDir::match ignores letter case, so "clip.MOV" is taken by a glob in lower case.
        QCOMPARE(QDir::match(globs(0), name), media);
        QCOMPARE(filters.at(1), u"All files (*)"_s);
        QVERIFY(QDir::match(globs(1), name));
    }

    // A picker of pictures and videos starts in the pictures folder, when there is one; any
    // other, and that one without it, in the home folder (not the program's working folder).
    void pickerFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // Declared after the temporary folder, so it runs first on the way out: HOME points back
        // to the old folder before the temporary one is removed.
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        qputenv("HOME", QFile::encodeName(home.path()));
        const QUrl homeUrl = QUrl::fromLocalFile(home.path());
        // Must come before the mkdir below, while there is no pictures folder yet. Asking again
        // afterwards also shows that the answer is looked up anew and not kept from the first
        // call.
        QCOMPARE(Format::instance()->pickerFolder(true), homeUrl);
        QCOMPARE(Format::instance()->pickerFolder(false), homeUrl);
        QVERIFY(QDir(home.path()).mkdir(u"Pictures"_s));
        QCOMPARE(Format::instance()->pickerFolder(true),
                 QUrl::fromLocalFile(home.filePath(u"Pictures"_s)));
        QCOMPARE(Format::instance()->pickerFolder(false), homeUrl);
    }

    // What the picker selects as it opens is its first row: folders before files, names in any
    // letter case, only the files of its first filter, never a hidden entry.
    void pickerFirstEntry_data()
    {
        QTest::addColumn<QStringList>("entries"); // a folder's name ends with "/"
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QStringList() << false << QString();
        // Two rules in one row: a.txt sorts first by name but is a file, and "b" precedes "Docs"
        // only when case is ignored, since a capital D has the lower character code.
        QTest::newRow("folders first")
            << QStringList {u"a.txt"_s, u"b/"_s, u"Docs/"_s} << false << u"b"_s;
        QTest::newRow("files by name in any case")
            << QStringList {u"b.txt"_s, u"A.txt"_s, u"c.pdf"_s} << false << u"A.txt"_s;
        QTest::newRow("no hidden entry")
            << QStringList {u".config/"_s, u".a"_s, u"z.txt"_s} << false << u"z.txt"_s;
        // The entry comes from inside the pictures folder, where such a picker starts. a.txt would
        // be first by name but doesn't pass the filter; Beach.PNG does, in capitals, and sorts
        // before clip.mp4.
        QTest::newRow("pictures only")
            << QStringList {u"Pictures/"_s, u"Pictures/a.txt"_s, u"Pictures/Beach.PNG"_s,
                            u"Pictures/clip.mp4"_s}
            << true << u"Pictures/Beach.PNG"_s;
        QTest::newRow("no picture")
            << QStringList {u"Pictures/"_s, u"Pictures/a.txt"_s} << true << QString();
    }

    void pickerFirstEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, media);
        QFETCH(QString, expected);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        qputenv("HOME", QFile::encodeName(home.path()));
        // Opening a file for writing creates it empty but doesn't create its folder, so a row must
        // list "Pictures/" before the files in it.
        for (const QString &entry : entries) {
            if (entry.endsWith(u'/'))
                QVERIFY(QDir(home.path()).mkpath(entry));
            else
                QVERIFY(QFile(home.filePath(entry)).open(QIODevice::WriteOnly));
        }
        const QUrl first = Format::instance()->pickerFirstEntry(media);
        // With nothing to select the result is an empty QUrl. Building it from the empty name
        // would give the home folder instead.
        QCOMPARE(first, expected.isEmpty() ? QUrl() : QUrl::fromLocalFile(home.filePath(expected)));
    }
};

// The moc file included below holds the meta-object code of the class, through which Qt Test finds
// the slots. It is included here because a class with Q_OBJECT is declared in a source file and
// not in a header.
VORLANE_TEST_MAIN(FormatTest)
#include "FormatTest.moc"
