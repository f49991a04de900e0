// The GL driver's preload: no thread where the windows draw without GLX, and on a real display the
// thread loads the driver, waits for its release and ends, also when the display is not there;
// which driver names let Qt's GL thread check be skipped, and that it is skipped only for those and
// only where nobody set Qt's variables for it; where the driver's file is opened bound to its own
// libraries, and that it is where the driver then comes from.
#include "program/GlDriverPreload.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

#include <X11/Xlib.h>

class GlDriverPreloadTest : public QObject
{
    Q_OBJECT

private slots:
    // Where the windows do not draw through GLX (the software scene graph) no thread starts and
    // no driver is loaded, even on a display that has one.
    void startsNothingWithoutGlx()
    {
        XvfbDisplay display(XvfbDisplay::Options {640, 480, false});
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        display.exportEnvironment();
        LogCapture log;
        {
            GlDriverPreload preload(false);
            QVERIFY(!preload.settleBeforeWindow(std::chrono::seconds(5)));
            preload.release();
        }
        QVERIFY(log.messages(QtDebugMsg, QStringLiteral("GlDriverPreload"))
                    .filter(QStringLiteral("loaded in"))
                    .isEmpty());
        QVERIFY(!::dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_NOLOAD));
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
            GlDriverPreload preload(true);
            if (released)
                preload.release();
        }
        const QStringList lines = log.messages(QtDebugMsg, QStringLiteral("GlDriverPreload"))
                                      .filter(QStringLiteral("loaded in"));
        QCOMPARE(lines.size(), 1);
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("loaded in (\\d+) ms, (\\d+) configurations"))
                  .match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        QVERIFY2(match.captured(2).toInt() > 0, qPrintable(lines.first()));
    }

    void bindsDriverLocally_data()
    {
        QTest::addColumn<QByteArray>("preload");
        QTest::addColumn<QByteArray>("glvndVendor");
        QTest::addColumn<bool>("nvidiaGlx");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Mesa, nothing asked") << QByteArray() << QByteArray() << false << true;
        QTest::newRow("Mesa asked for") << QByteArray() << QByteArray("mesa") << false << true;
        QTest::newRow("blank preload") << QByteArray("  ") << QByteArray() << false << true;
        QTest::newRow("heap profiler preloaded")
            << QByteArray("/usr/lib/heaptrack/libheaptrack_preload.so") << QByteArray() << false
            << false;
        QTest::newRow("NVIDIA asked for (offload)")
            << QByteArray() << QByteArray("nvidia") << false << false;
        QTest::newRow("NVIDIA's X server GLX") << QByteArray() << QByteArray() << true << false;
    }

    void bindsDriverLocally()
    {
        QFETCH(QByteArray, preload);
        QFETCH(QByteArray, glvndVendor);
        QFETCH(bool, nvidiaGlx);
        QFETCH(bool, expected);
        QCOMPARE(GlDriverPreload::bindsDriverLocally(preload, glvndVendor, nvidiaGlx), expected);
    }

    // Folders "empty" (no driver), "first" and "second" (each with one); "lib" holds "dri" with
    // one, standing for the GLX library's folder.
    void driverFile_data()
    {
        QTest::addColumn<QString>("driversPath");
        QTest::addColumn<QString>("glxFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the GLX library")
            << QString() << QStringLiteral("lib") << QStringLiteral("lib/dri");
        QTest::newRow("the first folder holding it")
            << QStringLiteral("empty:first:second") << QStringLiteral("lib")
            << QStringLiteral("first");
        QTest::newRow("an empty entry skipped")
            << QStringLiteral(":second") << QStringLiteral("lib") << QStringLiteral("second");
        QTest::newRow("the variable's folders only")
            << QStringLiteral("empty") << QStringLiteral("lib") << QString();
        QTest::newRow("no GLX library") << QString() << QString() << QString();
        QTest::newRow("none beside it") << QString() << QStringLiteral("empty") << QString();
    }

    void driverFile()
    {
        QFETCH(QString, driversPath);
        QFETCH(QString, glxFolder);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        for (const char *folder : {"empty", "first", "second", "lib/dri"}) {
            QVERIFY(dir.mkpath(QLatin1String(folder)));
            if (QLatin1String(folder) != QLatin1String("empty"))
                QVERIFY(
                    QFile(dir.filePath(QLatin1String(folder) + QStringLiteral("/swrast_dri.so")))
                        .open(QIODevice::WriteOnly));
        }
        QStringList folders;
        for (const QString &folder : driversPath.split(QLatin1Char(':')))
            folders << (folder.isEmpty() ? folder : dir.filePath(folder));
        const QString found = GlDriverPreload::driverFile(
            driversPath.isNull() ? QByteArray() : QFile::encodeName(folders.join(QLatin1Char(':'))),
            glxFolder.isEmpty() ? QString() : dir.filePath(glxFolder));
        QCOMPARE(found,
                 expected.isEmpty() ? QString()
                                    : dir.filePath(expected + QStringLiteral("/swrast_dri.so")));
    }

    // On Xvfb's Mesa the thread opens the driver's file bound to its own libraries, and that file
    // is the one GLX uses: no second driver comes in, and the configurations are there. A
    // sanitizer build leaves the driver to GLX.
    void opensTheDriverBoundLocally()
    {
        XvfbDisplay display(XvfbDisplay::Options {640, 480, false});
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        display.exportEnvironment();
        LogCapture log;
        {
            GlDriverPreload preload(true);
        }
        const QStringList lines = log.messages(QtDebugMsg, QStringLiteral("GlDriverPreload"));
        const QStringList opened = lines.filter(QStringLiteral("bound to its own libraries"));
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("loaded in \\d+ ms, [1-9]"))).size()
                     == 1,
                 qPrintable(lines.join(QLatin1Char('\n'))));
#if defined(VORLANE_SANITIZED)
        QCOMPARE(opened.size(), 0);
#else
        QCOMPARE(opened.size(), 1);
        const QString file
            = opened.first().section(QStringLiteral("ms: "), 1).remove(QLatin1Char('"'));
        QVERIFY2(QFile::exists(file), qPrintable(opened.first()));
        QVERIFY(::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD));
        link_map *maps = nullptr;
        QVERIFY(::dlinfo(::dlopen(nullptr, RTLD_LAZY), RTLD_DI_LINKMAP, &maps) == 0);
        int drivers = 0;
        for (link_map *map = maps; map; map = map->l_next)
            drivers += QByteArray(map->l_name).endsWith("_dri.so") ? 1 : 0;
        QCOMPARE(drivers, 1);
#endif
    }

    void threadedGlKnownSafe_data()
    {
        QTest::addColumn<QByteArray>("glxVendor");
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("expected");
        const QByteArray mesa("Mesa Project and SGI");
        QTest::newRow("llvmpipe, Mesa 22")
            << mesa << QByteArray("Mesa/X.org") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)")
            << QByteArray("4.5 (Compatibility Profile) Mesa 22.3.6") << true;
        QTest::newRow("Mesa 9") << mesa << QByteArray("Intel") << QByteArray("Mesa DRI Intel")
                                << QByteArray("3.0 Mesa 9.2.1") << false;
        QTest::newRow("Mesa 10") << mesa << QByteArray("Intel") << QByteArray("Mesa DRI Intel")
                                 << QByteArray("3.0 Mesa 10.0") << true;
        QTest::newRow("Mesa without a version")
            << mesa << QByteArray("Intel") << QByteArray("Mesa DRI Intel") << QByteArray("3.0")
            << false;
        QTest::newRow("nouveau") << mesa << QByteArray("nouveau") << QByteArray("NV106")
                                 << QByteArray("4.3 (Core Profile) Mesa 22.3.6") << false;
        QTest::newRow("Chromium renderer")
            << QByteArray("NVIDIA Corporation") << QByteArray("Humper") << QByteArray("Chromium")
            << QByteArray("2.1 Chromium 1.9") << false;
        QTest::newRow("NVIDIA's own")
            << QByteArray("NVIDIA Corporation") << QByteArray("NVIDIA Corporation")
            << QByteArray("NVIDIA GeForce GTX 1080/PCIe/SSE2")
            << QByteArray("4.6.0 NVIDIA 525.147.05") << true;
        QTest::newRow("ATI's client library")
            << QByteArray("ATI") << QByteArray("ATI Technologies Inc.")
            << QByteArray("AMD Radeon HD 7700") << QByteArray("4.5.13399") << false;
        QTest::newRow("no names") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                  << false;
    }

    void threadedGlKnownSafe()
    {
        QFETCH(QByteArray, glxVendor);
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, renderer);
        QFETCH(QByteArray, version);
        QFETCH(bool, expected);
        QCOMPARE(GlDriverPreload::threadedGlKnownSafe({glxVendor, vendor, renderer, version}),
                 expected);
    }

    // On Xvfb's llvmpipe the check is skipped, after the screen of a second connection (standing
    // in for Qt's) is made, until the window is made; a variable of Qt's that someone set keeps
    // it Qt's, and without a display nothing is skipped.
    void skipsQtsCheck_data()
    {
        QTest::addColumn<QByteArray>("setVariable");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("expected");
        QTest::newRow("llvmpipe") << QByteArray() << true << true;
        QTest::newRow("no threaded GL asked for")
            << QByteArray("QT_XCB_NO_THREADED_OPENGL") << true << false;
        QTest::newRow("no display") << QByteArray() << false << false;
    }

    void skipsQtsCheck()
    {
        QFETCH(QByteArray, setVariable);
        QFETCH(bool, display);
        QFETCH(bool, expected);
        qunsetenv("QT_OPENGL_NO_SANITY_CHECK");
        XvfbDisplay xvfb(XvfbDisplay::Options {640, 480, false});
        if (display) {
            QString error;
            QVERIFY2(xvfb.start(&error), qPrintable(error));
            xvfb.exportEnvironment();
        } else {
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("DISPLAY", ":64999");
        }
        if (!setVariable.isEmpty())
            qputenv(setVariable.constData(), "1");
        Display *second = display ? XOpenDisplay(nullptr) : nullptr;
        QCOMPARE(second != nullptr, display);
        bool skipped = false;
        bool marked = false;
        {
            GlDriverPreload preload(true);
            preload.useQtDisplay(second);
            skipped = preload.settleBeforeWindow(std::chrono::seconds(30));
            marked = qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK");
            // Processes started later do not inherit the mark.
            preload.windowMade();
            preload.release();
        }
        if (second)
            XCloseDisplay(second);
        if (!setVariable.isEmpty())
            qunsetenv(setVariable.constData());
        QCOMPARE(skipped, expected);
        QCOMPARE(marked, expected);
        QVERIFY(!qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
    }

    void noDisplay()
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Xvfb picks its numbers from 0 up; nothing listens this high.
        qputenv("DISPLAY", ":64999");
        LogCapture log;
        {
            GlDriverPreload preload(true);
        }
        QVERIFY(log.contains(QStringLiteral("No X display")));
    }
};

VORLANE_TEST_MAIN(GlDriverPreloadTest)
#include "GlDriverPreloadTest.moc"
