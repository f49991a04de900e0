// The scene graph chosen before the first window: software where the X display offers GL no GPU
// or Mesa is told to draw in software, GL where it has one, Qt's own choice where a backend is
// named or the platform is not X; the display is asked only where that decides. On Xvfb (no DRI)
// the choice is made without loading the GL driver.
#include "program/SceneGraphChoice.h"
#include "program/StartEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/XvfbDisplay.h"

#include <QQuickWindow>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

using SceneGraph = SceneGraphChoice::SceneGraph;
using Gpu = SceneGraphChoice::GpuExtensions;
// QTest::addColumn and QFETCH carry values through the meta-type system, so these types are
// declared to it before the class uses them. The macro specializes a template in the global
// namespace, hence its place outside the anonymous one.
Q_DECLARE_METATYPE(SceneGraph)
Q_DECLARE_METATYPE(SceneGraphChoice::Environment)
Q_DECLARE_METATYPE(std::optional<Gpu>)

namespace {

// Whether a library whose file name holds part is loaded into this process.
bool loaded(const QByteArray &part)
{
    // With a null name dlopen hands back the program itself, whose link map heads the chain of
    // loaded libraries; following l_next also reaches those opened later. The match is on part of
    // the path: "_dri.so" finds swrast_dri.so in whatever folder it lies.
    link_map *maps = nullptr;
    if (::dlinfo(::dlopen(nullptr, RTLD_LAZY), RTLD_DI_LINKMAP, &maps) != 0)
        return false;
    for (link_map *map = maps; map; map = map->l_next)
        if (QByteArray(map->l_name).contains(part))
            return true;
    return false;
}

} // namespace

// decide and onX get a made-up environment as arguments and need no display; onXvfb runs the
// choice on the process's own environment and an X server. Its rows share one process, so the
// variables a row sets must be cleared before the next.
class SceneGraphChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<SceneGraphChoice::Environment>("environment");
        QTest::addColumn<std::optional<Gpu>>("display");
        QTest::addColumn<SceneGraph>("expected");
        QTest::addColumn<bool>("asked");
        // The fields in order: the platform asked for, DISPLAY, the Wayland display,
        // QT_QUICK_BACKEND, QSG_RHI_BACKEND and LIBGL_ALWAYS_SOFTWARE. With the first two filled
        // alone, the decision is left to the display.
        const SceneGraphChoice::Environment x {"xcb", ":0", {}, {}, {}, {}};
        // A display that opened and named no GPU extension. An empty optional is a different
        // answer, a display that did not open, and leads to GL instead of software. Gpu's flags
        // are DRI3, DRI2 and NVIDIA's GLX.
        const std::optional<Gpu> none = Gpu {};
        QTest::newRow("no DRI, no NVIDIA") << x << none << SceneGraph::Software << true;
        QTest::newRow("DRI3") << x << std::optional<Gpu>(Gpu {true, false, false}) << SceneGraph::Gl
                              << true;
        QTest::newRow("DRI2 only")
            << x << std::optional<Gpu>(Gpu {false, true, false}) << SceneGraph::Gl << true;
        QTest::newRow("NVIDIA's GLX")
            << x << std::optional<Gpu>(Gpu {false, false, true}) << SceneGraph::Gl << true;
        QTest::newRow("display does not open")
            << x << std::optional<Gpu>() << SceneGraph::Gl << true;
        QTest::newRow("X without a platform asked for")
            << SceneGraphChoice::Environment {{}, ":1", {}, {}, {}, {}} << none
            << SceneGraph::Software << true;
        // The display offers DRI here, so the software result can come only from the variable, and
        // the last column shows it was settled without asking.
        for (const char *value : {"1", "true", "YES", "y"})
            QTest::addRow("LIBGL_ALWAYS_SOFTWARE=%s, GPU there", value)
                << SceneGraphChoice::Environment {"xcb", ":0", {}, {}, {}, value}
                << std::optional<Gpu>(Gpu {true, true, false}) << SceneGraph::Software << false;
        // An empty value or a number such as 2 does not count as yes: the display is asked, and
        // its DRI gives GL.
        for (const char *value : {"0", "false", "no", "", "2"})
            QTest::addRow("LIBGL_ALWAYS_SOFTWARE=%s, GPU there", value)
                << SceneGraphChoice::Environment {"xcb", ":0", {}, {}, {}, value}
                << std::optional<Gpu>(Gpu {true, true, false}) << SceneGraph::Gl << true;
        QTest::newRow("QT_QUICK_BACKEND set")
            << SceneGraphChoice::Environment {"xcb", ":0", {}, "software", {}, {}} << none
            << SceneGraph::QtDefault << false;
        // LIBGL_ALWAYS_SOFTWARE is 1 as well, so the row also fixes a precedence: a named backend
        // outweighs Mesa's variable.
        QTest::newRow("QSG_RHI_BACKEND forces GL")
            << SceneGraphChoice::Environment {"xcb", ":0", {}, {}, "opengl", "1"} << none
            << SceneGraph::QtDefault << false;
        QTest::newRow("Wayland") << SceneGraphChoice::Environment {"wayland", ":0", "w-0",
                                                                   {},        {},   {}}
                                 << none << SceneGraph::QtDefault << false;
        QTest::newRow("offscreen")
            << SceneGraphChoice::Environment {"offscreen", {}, {}, {}, {}, "1"} << none
            << SceneGraph::QtDefault << false;
    }

    void decide()
    {
        QFETCH(SceneGraphChoice::Environment, environment);
        QFETCH(std::optional<Gpu>, display);
        QFETCH(SceneGraph, expected);
        QFETCH(bool, asked);
        bool wasAsked = false;
        // The callback takes the place of asking the X display. Setting wasAsked inside it tells a
        // decision made without the display from one that reached the same result by asking.
        const SceneGraphChoice::Decision decision = SceneGraphChoice::decide(environment, [&] {
            wasAsked = true;
            return display;
        });
        QCOMPARE(decision.sceneGraph, expected);
        QCOMPARE(wasAsked, asked);
        QVERIFY(qstrlen(decision.reason) > 0);
    }

    void onX_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("expected");
        QTest::newRow("xcb asked for")
            << QByteArray("xcb") << QByteArray(":0") << QByteArray() << true;
        // What follows the colon is options for the platform plugin and must not hide the xcb
        // before it. A platform asked for by name also outweighs the Wayland display set in this
        // row.
        QTest::newRow("xcb with options")
            << QByteArray("xcb:nograb") << QByteArray(":0") << QByteArray("wayland-0") << true;
        QTest::newRow("offscreen")
            << QByteArray("offscreen") << QByteArray(":0") << QByteArray() << false;
        QTest::newRow("wayland asked for")
            << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << false;
        QTest::newRow("none asked, X only")
            << QByteArray() << QByteArray(":1") << QByteArray() << true;
        QTest::newRow("none asked, Wayland session")
            << QByteArray() << QByteArray(":1") << QByteArray("wayland-0") << false;
        QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << false;
    }

    void onX()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, expected);
        QCOMPARE(SceneGraphChoice::onX({platform, display, waylandDisplay, {}, {}, {}}), expected);
    }

    // Xvfb offers no DRI: the software scene graph is applied to Qt Quick, with no GL driver
    // loaded to decide and none preloaded after, and the choice is logged once. Asked for GL,
    // the windows draw through GLX as before (this row first: the software choice stays with
    // the process).
    void onXvfb_data()
    {
        QTest::addColumn<QByteArray>("rhiBackend");
        QTest::addColumn<SceneGraph>("expected");
        QTest::addColumn<bool>("drawsThroughGlx");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("renderLoop"); // QSG_RENDER_LOOP set before
        QTest::addColumn<QByteArray>("loopBeforeWindow");
        const QString software = u"scene graph: software (no GPU for the display)"_qs;
        QTest::newRow("GL asked for") << QByteArray("opengl") << SceneGraph::QtDefault << true
                                      << u"scene graph: Qt's default (QT_QUICK_BACKEND or "
                                         u"QSG_RHI_BACKEND is set)"_qs
                                      << QByteArray() << QByteArray();
        QTest::newRow("nothing asked") << QByteArray() << SceneGraph::Software << false << software
                                       << QByteArray() << QByteArray("basic");
        QTest::newRow("threaded loop asked for")
            << QByteArray() << SceneGraph::Software << false << software << QByteArray("threaded")
            << QByteArray("threaded");
    }

    void onXvfb()
    {
        QFETCH(QByteArray, rhiBackend);
        QFETCH(SceneGraph, expected);
        QFETCH(bool, drawsThroughGlx);
        QFETCH(QString, line);
        QFETCH(QByteArray, renderLoop);
        QFETCH(QByteArray, loopBeforeWindow);
        if (!renderLoop.isEmpty())
            qputenv("QSG_RENDER_LOOP", renderLoop);
        XvfbDisplay display(XvfbDisplay::Options {640, 480, false});
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        display.exportEnvironment();
        // A value from the tester's own environment, such as 1, would settle the choice before the
        // display is asked, which is what these rows are to test.
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        if (!rhiBackend.isEmpty())
            qputenv("QSG_RHI_BACKEND", rhiBackend);
        LogCapture log;
        const SceneGraphChoice choice;
        const StartEnvironment environment(choice);
        choice.log();
        // The choice is made by now; left set, the variable would turn the next row's software
        // into Qt's default.
        qunsetenv("QSG_RHI_BACKEND");
        QCOMPARE(choice.sceneGraph(), expected);
        QCOMPARE(choice.drawsThroughGlx(), drawsThroughGlx);
        QCOMPARE(QQuickWindow::sceneGraphBackend() == QStringLiteral("software"),
                 expected == SceneGraph::Software);
        // Holds for the GL row too: this test has made no window, so nothing has needed the driver
        // yet.
        QVERIFY(!loaded("_dri.so"));
        QVERIFY(!loaded("libGLX_mesa"));
        QCOMPARE(log.messages(QtInfoMsg, QStringLiteral("SceneGraphChoice")), QStringList {line});
        // The basic loop for software windows until the first window is made, unless a loop was
        // asked for; with it, frames follow their request sooner.
        QCOMPARE(qgetenv("QSG_RENDER_LOOP"), loopBeforeWindow);
        // Only the row with nothing asked expects 2. The threaded row has a loop of its own and
        // the GL row is not software, so both expect the variable unset, which qgetenv gives as an
        // empty value.
        QCOMPARE(qgetenv("QT_QPA_UPDATE_IDLE_TIME"),
                 QByteArray(renderLoop.isEmpty() && expected == SceneGraph::Software ? "2" : ""));
        // Once the first window exists the loop goes back to what it was before: basic becomes
        // empty in the second row, threaded stays in the third.
        environment.firstWindowMade();
        QCOMPARE(qgetenv("QSG_RENDER_LOOP"), renderLoop);
        // Cleared for the next row: the threaded one expects no idle time, so a 2 left by the row
        // before it could fail it.
        qunsetenv("QSG_RENDER_LOOP");
        qunsetenv("QT_QPA_UPDATE_IDLE_TIME");
    }
};

VORLANE_TEST_MAIN(SceneGraphChoiceTest)
#include "SceneGraphChoiceTest.moc"
