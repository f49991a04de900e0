// The GL driver's preload: where it is worth a thread, and on a real display the thread loads
// the driver, waits for its release and ends, also when the display is not there.
#include "program/GlDriverPreload.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QRegularExpression>
#include <QTest>

class GlDriverPreloadTest : public QObject
{
    Q_OBJECT

private slots:
    void worthwhile_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("quickBackend");
        QTest::addColumn<bool>("expected");
        QTest::newRow("xcb asked for")
            << QByteArray("xcb") << QByteArray(":0") << QByteArray() << QByteArray() << true;
        QTest::newRow("xcb with options") << QByteArray("xcb:nograb") << QByteArray(":0")
                                          << QByteArray("wayland-0") << QByteArray() << true;
        QTest::newRow("offscreen")
            << QByteArray("offscreen") << QByteArray(":0") << QByteArray() << QByteArray() << false;
        QTest::newRow("wayland asked for") << QByteArray("wayland") << QByteArray(":0")
                                           << QByteArray("wayland-0") << QByteArray() << false;
        QTest::newRow("none asked, X only")
            << QByteArray() << QByteArray(":1") << QByteArray() << QByteArray() << true;
        QTest::newRow("none asked, Wayland session")
            << QByteArray() << QByteArray(":1") << QByteArray("wayland-0") << QByteArray() << false;
        QTest::newRow("no display at all")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("software Qt Quick") << QByteArray("xcb") << QByteArray(":0") << QByteArray()
                                           << QByteArray("software") << false;
    }

    void worthwhile()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, quickBackend);
        QFETCH(bool, expected);
        QCOMPARE(GlDriverPreload::worthwhile(platform, display, waylandDisplay, quickBackend),
                 expected);
    }

    // Released at once, before the driver can have loaded, and not released at all: the thread
    // still loads it, ends and is joined (a lost wake-up would hang here).
    void loadsTheDriverAndEnds_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("released") << true;
        QTest::newRow("only destroyed") << false;
    }

    void loadsTheDriverAndEnds()
    {
        QFETCH(bool, released);
        XvfbDisplay display(XvfbDisplay::Options {640, 480, false});
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        display.exportEnvironment();
        LogCapture log;
        {
            GlDriverPreload preload;
            if (released)
                preload.release();
        }
        const QStringList lines = log.messages(QtDebugMsg, QStringLiteral("GlDriverPreload"));
        QCOMPARE(lines.size(), 1);
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("loaded in (\\d+) ms, (\\d+) configurations"))
                  .match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        QVERIFY2(match.captured(2).toInt() > 0, qPrintable(lines.first()));
    }

    void noDisplay()
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Xvfb picks its numbers from 0 up; nothing listens this high.
        qputenv("DISPLAY", ":64999");
        LogCapture log;
        {
            GlDriverPreload preload;
        }
        QVERIFY(log.contains(QStringLiteral("No X display")));
    }
};

VORLANE_TEST_MAIN(GlDriverPreloadTest)
#include "GlDriverPreloadTest.moc"
