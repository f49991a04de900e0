// The call page in headless Chromium (Debian's package): an offer and answer between two pages
// with fake devices; the participant tiles and grid, where the page's
// own scripts lay out 1, 2, 5, 9 and 10 tiles in views of several sizes; the tile rectangles are
// read back from the page and checked against the grid's rules (slot shape, gaps, centring,
// pages). A screenshot of the nine-tile view is left in the test's folder for a look by eye.
// The device list: a camera unplugged and a default microphone moved, against a list of the
// test's own.
// The tables are written with plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "HeadlessChromium.h"
#include "support/HttpTestServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double kAspect = 270.0 / 172.0;
constexpr double kGap = 8;
constexpr double kArrow = 24;

QString harnessUrl(const QString &query)
{
    return QStringLiteral("file://%1/page/grid_harness.html?%2")
        .arg(QStringLiteral(VORLANE_TESTS_DIR "/calls"), query);
}

// The page's report: the grid shape, the page, the arrows and the visible tiles; empty, with the
// browser's log in `failure`, when there is none.
QJsonObject layOut(const QSize &window, const QString &query, QByteArray *failure)
{
    const headlesschromium::Run run
        = headlesschromium::run(window, {QStringLiteral("--dump-dom"), harnessUrl(query)});
    const auto match = QRegularExpression(QStringLiteral("<pre id=\"result\">(.*)</pre>"))
                           .match(QString::fromUtf8(run.out));
    const QJsonObject report = QJsonDocument::fromJson(match.captured(1).toUtf8()).object();
    if (report.isEmpty())
        *failure = "no report from the page: " + run.failure();
    return report;
}

} // namespace

class CallPageGridTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!headlesschromium::executable().isEmpty(),
                 "chromium is not installed (scripts/install-deps.sh)");
        QByteArray log;
        if (!headlesschromium::runsHere(&log))
            QSKIP(log.constData());
    }

    void grid_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<bool>("arrows");
        QTest::addColumn<bool>("rightToLeft");

        QTest::newRow("one tile") << 1 << QSize(900, 500) << "" << 1 << 1 << QList<int> {1} << false
                                  << false;
        QTest::newRow("two, wide view")
            << 2 << QSize(900, 500) << "" << 2 << 1 << QList<int> {1, 2} << false << false;
        QTest::newRow("two, tall narrow view")
            << 2 << QSize(400, 900) << "" << 1 << 2 << QList<int> {1, 2} << false << false;
        QTest::newRow("five, room for three by two")
            << 5 << QSize(900, 500) << "" << 3 << 2 << QList<int> {1, 2, 3, 4, 5} << false << false;
        // Four columns of three rows fill the view better than three by three.
        QTest::newRow("nine, large view")
            << 9 << QSize(1200, 800) << "" << 4 << 3 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9}
            << false << false;
        QTest::newRow("nine, small view: pages of four")
            << 9 << QSize(700, 450) << "" << 2 << 2 << QList<int> {1, 2, 3, 4} << true << false;
        QTest::newRow("nine, small view, next page")
            << 9 << QSize(700, 450) << "next" << 2 << 2 << QList<int> {5, 6, 7, 8} << true << false;
        QTest::newRow("a detail for a missing tile changes nothing")
            << 2 << QSize(900, 500) << "missing" << 2 << 1 << QList<int> {1, 2} << false << false;
        // A right-to-left interface: the first tile at the right, names at the bottom right,
        // the previous page's arrow at the right pointing right.
        QTest::newRow("five, right to left")
            << 5 << QSize(900, 500) << "" << 3 << 2 << QList<int> {1, 2, 3, 4, 5} << false << true;
        QTest::newRow("nine, small view, right to left")
            << 9 << QSize(700, 450) << "" << 2 << 2 << QList<int> {1, 2, 3, 4} << true << true;
    }

    void grid()
    {
        QFETCH(int, tiles);
        QFETCH(QSize, window);
        QFETCH(QString, action);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QList<int>, visible);
        QFETCH(bool, arrows);
        QFETCH(bool, rightToLeft);

        QByteArray failure;
        const QJsonObject page = layOut(window,
                                        QStringLiteral("tiles=%1&action=%2&dir=%3")
                                            .arg(tiles)
                                            .arg(action, rightToLeft ? "rtl" : "ltr"),
                                        &failure);
        QVERIFY2(!page.isEmpty(), failure.constData());
        QCOMPARE(page.value("columns").toInt(), columns);
        QCOMPARE(page.value("rows").toInt(), rows);
        QCOMPARE(page.value("arrows").toBool(), arrows);
        const QJsonArray shown = page.value("tiles").toArray();
        QList<int> ids;
        for (const QJsonValue &tile : shown)
            ids.append(tile["id"].toInt());
        QCOMPARE(ids, visible);

        const double width = page.value("width").toDouble();
        const double height = page.value("height").toDouble();
        const double slotWidth = shown.first()["w"].toDouble();
        const double slotHeight = shown.first()["h"].toDouble();
        QVERIFY2(qAbs(slotWidth / slotHeight - kAspect) < 0.01, "slots keep 270:172");
        const double gridWidth = columns * slotWidth + (columns - 1) * kGap;
        const double gridHeight = rows * slotHeight + (rows - 1) * kGap;
        const double left = (width - gridWidth) / 2;
        const double top = shown.first()["y"].toDouble();
        for (int i = 0; i < shown.size(); ++i) {
            const QJsonObject tile = shown.at(i).toObject();
            QVERIFY(qAbs(tile["w"].toDouble() - slotWidth) < 1);
            QVERIFY(qAbs(tile["h"].toDouble() - slotHeight) < 1);
            // Inside the view, clear of the arrows' strips.
            QVERIFY(tile["x"].toDouble() >= kArrow - 0.5);
            QVERIFY(tile["x"].toDouble() + slotWidth <= width - kArrow + 0.5);
            QVERIFY(tile["y"].toDouble() >= -0.5);
            QVERIFY(tile["y"].toDouble() + slotHeight <= height + 0.5);
            QCOMPARE(tile["name"].toString(),
                     QStringLiteral("Participant %1").arg(tile["id"].toInt()));
            QVERIFY(tile["hidden"].toBool());
            // Cells of full rows sit on the grid: column and row from the index on the page,
            // columns counted from the right in a right-to-left interface.
            const int column = rightToLeft ? columns - 1 - i % columns : i % columns;
            const int row = i / columns;
            const int onLastRow = shown.size() % columns;
            const bool shifted
                = shown.size() > columns && onLastRow != 0 && row == (shown.size() - 1) / columns;
            const double shift = (shifted ? (columns - onLastRow) / 2.0 * (slotWidth + kGap) : 0)
                * (rightToLeft ? -1 : 1);
            QVERIFY2(qAbs(tile["x"].toDouble() - (left + column * (slotWidth + kGap) + shift)) < 1,
                     qPrintable(QStringLiteral("tile %1 x").arg(i)));
            QVERIFY2(qAbs(tile["y"].toDouble() - (top + row * (slotHeight + kGap))) < 1,
                     qPrintable(QStringLiteral("tile %1 y").arg(i)));
            // The name 8 from the tile's bottom corner at the start of the line.
            const double nameStart = rightToLeft ? tile["x"].toDouble() + slotWidth
                    - tile["nameX"].toDouble() - tile["nameW"].toDouble()
                                                 : tile["nameX"].toDouble() - tile["x"].toDouble();
            QVERIFY2(qAbs(nameStart - 8) < 1,
                     qPrintable(QStringLiteral("name %1 at %2").arg(i).arg(nameStart)));
            QVERIFY(qAbs(tile["y"].toDouble() + slotHeight - tile["nameY"].toDouble()
                         - tile["nameH"].toDouble() - 8)
                    < 1);
        }
        // The grid is centred in the view between the arrows' strips.
        QVERIFY(qAbs(top - (height - gridHeight) / 2) < 1);
        // The previous page's arrow at the start of the line, pointing there; the next at the end.
        const QJsonObject previous = page.value("prev").toObject();
        const QJsonObject next = page.value("next").toObject();
        QCOMPARE(previous["x"].toDouble(), rightToLeft ? width - kArrow : 0.0);
        QCOMPARE(next["x"].toDouble(), rightToLeft ? 0.0 : width - kArrow);
        QCOMPARE(previous["pointsRight"].toBool(), rightToLeft);
        QCOMPARE(next["pointsRight"].toBool(), !rightToLeft);
    }

    void offerAndAnswerBetweenTwoPages_data()
    {
        QTest::addColumn<bool>("devices");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("verdict");
        const QString connected = QStringLiteral(
            "/pair/offers=1/answers=1/caller=1/callee=1-2/streams=2/2/audio=heard-heard/connected");
        QTest::newRow("fake devices") << true << QString() << connected;
        // No microphone or camera on either side: each sends silence, so each still reports
        // the other's stream, which is what marks a one-to-one call connected in its window.
        // The silent track carries no packets.
        QTest::newRow("no devices")
            << false << QString()
            << QStringLiteral(
                   "/pair/offers=1/answers=1/caller=1/callee=1-2/streams=2/2/audio=none-none/"
                   "connected");
        // The callee's second connection, asked for while its first start acquires the
        // microphone and camera, sends them: audio goes both ways.
        QTest::newRow("callee re-created while its media are acquired")
            << true << QStringLiteral("&recreated") << connected;
    }

    // Two call pages, the program played by the test page between them: the callee answers
    // the caller's one offer, both connections reach "connected", both report the other
    // side's stream and receive its audio; the caller shows only its own tile (the call is not
    // picked up there), the callee both.
    void offerAndAnswerBetweenTwoPages()
    {
        QFETCH(bool, devices);
        QFETCH(QString, query);
        QFETCH(QString, verdict);
        HttpTestServer verdicts;
        QString error;
        QVERIFY2(verdicts.start(&error), qPrintable(error));
        const QTemporaryDir profile;
        QStringList arguments = headlesschromium::arguments(profile.path(), QSize(1000, 800))
            << QStringLiteral("--use-fake-ui-for-media-stream")
            // Host candidates as addresses: the two pages are one browser.
            << QStringLiteral("--disable-features=WebRtcHideLocalIpsWithMdns")
            << QStringLiteral("--allow-loopback-in-peer-connection");
        if (devices)
            arguments << QStringLiteral("--use-fake-device-for-media-stream");
        QProcess browser;
        browser.start(
            headlesschromium::executable(),
            arguments << QStringLiteral("file://%1/page/call_pair_harness.html?report=%2%3")
                             .arg(QStringLiteral(VORLANE_TESTS_DIR "/calls"))
                             .arg(verdicts.port())
                             .arg(query));
        QVERIFY(browser.waitForStarted());
        const bool connected = QTest::qWaitFor([&] { return verdicts.hits(verdict) == 1; },
                                               headlesschromium::kTimeoutMs);
        browser.kill();
        browser.waitForFinished();
        const QByteArray failure = "the pages did not connect as expected; chromium's log ends:\n"
            + browser.readAllStandardError().right(3000);
        QVERIFY2(connected, failure.constData());
    }

    // The device list against a list of the test's own: the first enumeration keeps the chosen
    // devices; then the chosen camera is unplugged and the default microphone moves to another
    // device, announced twice: one enumeration after the pause drops the camera (and turns
    // video off), follows the microphone with a notice, and lists what is left.
    void devicesAppearAndDisappear()
    {
        HttpTestServer verdicts;
        QString error;
        QVERIFY2(verdicts.start(&error), qPrintable(error));
        const QTemporaryDir profile;
        QProcess browser;
        browser.start(QStandardPaths::findExecutable(QStringLiteral("chromium")),
                      headlesschromium::arguments(profile.path(), QSize(800, 600))
                          << QStringLiteral("file://%1/page/device_change_harness.html?report=%2")
                                 .arg(QStringLiteral(VORLANE_TESTS_DIR "/calls"))
                                 .arg(verdicts.port()));
        QVERIFY(browser.waitForStarted());
        const QString verdict = QStringLiteral(
            "/devices/listed=7/camera=cam2/microphone=mic1/resets=0/enumerations=1/listed=6/"
            "camera=none/video=false/microphone=mic2/resets=audioMicTwo");
        const bool reported = QTest::qWaitFor([&] { return verdicts.hits(verdict) == 1; },
                                              headlesschromium::kTimeoutMs);
        browser.kill();
        browser.waitForFinished();
        const QByteArray failure = "no verdict " + verdict.toUtf8() + "; chromium's log ends:\n"
            + browser.readAllStandardError().right(3000);
        QVERIFY2(reported, failure.constData());
    }

    void screenshotOfNineTiles()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("call-page-nine-tiles.png"));
        const headlesschromium::Run run = headlesschromium::run(
            QSize(1200, 800),
            {QStringLiteral("--screenshot=%1").arg(path), harnessUrl(QStringLiteral("tiles=9"))});
        QVERIFY2(run.ok(), run.failure().constData());
        QVERIFY(QFileInfo(path).size() > 0);
        qInfo() << "screenshot" << path;
    }
};

VORLANE_TEST_MAIN(CallPageGridTest)
#include "CallPageGridTest.moc"
