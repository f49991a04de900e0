// The Format texts at a fixed moment: last-seen texts by elapsed time, call durations, day
// headings and file URLs.
#include "format/Format.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);

QString textOf(const char *id)
{
    return qtTrId(id);
}

} // namespace

class FormatTest : public QObject
{
    Q_OBJECT

private slots:
    void dateToOnline_data()
    {
        QTest::addColumn<QDateTime>("seen");
        QTest::addColumn<QString>("expected");
        const auto ago = [](qint64 ms) {
            return kNow.addMSecs(-ms);
        };
        QTest::newRow("30 s") << ago(30000) << textOf("ChatNavigationTitleView.Online");
        QTest::newRow("one minute") << ago(60000) << textOf("ChatNavigationTitleView.Online");
        QTest::newRow("future") << kNow.addSecs(600) << textOf("ChatNavigationTitleView.Online");
        QTest::newRow("invalid") << QDateTime() << textOf("ChatNavigationTitleView.Online");
        QTest::newRow("90 s") << ago(90000) << textOf("LastSeenLabel.Minutes").arg(2);
        QTest::newRow("3599.9 s") << ago(3599900) << textOf("LastSeenLabel.Minutes").arg(60);
        QTest::newRow("one hour") << ago(3600000) << textOf("LastSeenLabel.Hours").arg(1);
        QTest::newRow("23 h 40 min")
            << ago((23 * 60 + 40) * 60000LL) << textOf("LastSeenLabel.Hours").arg(24);
        QTest::newRow("30 h") << ago(30 * 3600000LL)
                              << textOf("LastSeenLabel.Yesterday").arg(QStringLiteral("06:00"));
        QTest::newRow("48 h") << ago(48 * 3600000LL)
                              << textOf("LastSeenLabel.Weekday3").arg(QStringLiteral("12:00"));
        QTest::newRow("3 days, Tuesday")
            << ago(3 * 86400000LL) << textOf("LastSeenLabel.Weekday2").arg(QStringLiteral("12:00"));
        QTest::newRow("10 days") << ago(10 * 86400000LL)
                                 << textOf("LastSeenLabel.Date").arg(QStringLiteral("05.03.24"));
        QTest::newRow("365 days") << kNow.addDays(-365)
                                  << textOf("LastSeenLabel.Date").arg(QStringLiteral("16.03.23"));
        QTest::newRow("366 days") << kNow.addDays(-366) << textOf("LastSeenLabel.LongTimeAgo");
    }

    void dateToOnline()
    {
        QFETCH(QDateTime, seen);
        QFETCH(QString, expected);
        QCOMPARE(Format::dateToOnlineAt(seen, kNow), expected);
    }

    void duration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << QStringLiteral("00:00:00");
        QTest::newRow("65") << 65 << QStringLiteral("00:01:05");
        QTest::newRow("3661") << 3661 << QStringLiteral("01:01:01");
        QTest::newRow("90000") << 90000 << QStringLiteral("25:00:00");
        QTest::newRow("360000") << 360000 << QStringLiteral("100:00:00");
    }

    void duration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        QCOMPARE(Format::instance()->getBeautifullDurationFromSeconds(seconds), expected);
    }

    void dateSection_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << QDate(2024, 3, 15) << textOf("NaturalFormatter.Today");
        QTest::newRow("yesterday") << QDate(2024, 3, 14) << QStringLiteral("14 March");
        QTest::newRow("this year") << QDate(2024, 3, 5) << QStringLiteral("05 March");
        QTest::newRow("earlier year") << QDate(2023, 3, 5) << QStringLiteral("05 March 2023");
    }

    void dateSection()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(Format::messageDateSectionOn(date, kNow.date()), expected);
    }

    void urlToPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file URL") << QStringLiteral("file:///tmp/a.png")
                                  << QStringLiteral("/tmp/a.png");
        QTest::newRow("path") << QStringLiteral("/tmp/a.png") << QStringLiteral("/tmp/a.png");
        QTest::newRow("web URL") << QStringLiteral("https://example.org/a.png")
                                 << QStringLiteral("https://example.org/a.png");
    }

    void urlToPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Format::instance()->urlToPathLocal(text), expected);
    }
};

VORLANE_TEST_MAIN(FormatTest)
#include "FormatTest.moc"
