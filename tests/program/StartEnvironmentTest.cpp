// The start's environment: which variables the program sets from what it finds (root or not, the
// software scene graph or GL, the Qt it runs on, what someone set before), and what the
// processes it starts inherit: the run's entries, never the first window's once it is made, also
// when someone appended an entry after them.
#include "program/StartEnvironment.h"
#include "program/CopiedRules.h"
#include "program/ProgramOnlyEntries.h"
#include "program/SceneGraphChoice.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QQuickStyle>
#include <QTest>

#include <unistd.h>

using Reach = StartEnvironment::Reach;

namespace {

// An entry as "NAME=value", with " first window" and " off" where they apply.
QByteArrayList described(const QList<StartEnvironment::Entry> &entries)
{
    QByteArrayList lines;
    for (const StartEnvironment::Entry &entry : entries)
        lines << entry.name + '=' + entry.value
                + (entry.reach == Reach::FirstWindow ? " first window" : "")
                + (entry.on ? "" : " off");
    return lines;
}

// The environment a process started now gets, one "NAME=value" a line.
QByteArrayList childEnvironment()
{
    QProcess env;
    env.start(QStringLiteral("/usr/bin/env"), {});
    if (!env.waitForFinished(10000))
        return {};
    return env.readAllStandardOutput().split('\n');
}

// Whether a line of lines holds part.
bool mentions(const QByteArrayList &lines, const char *part)
{
    for (const QByteArray &line : lines)
        if (line.contains(part))
            return true;
    return false;
}

} // namespace

class StartEnvironmentTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<uint>("euid");
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("drawsThroughGlx");
        QTest::addColumn<QByteArray>("qtVersion");
        QTest::addColumn<QByteArrayList>("variables"); // set before, "NAME=value"
        QTest::addColumn<QByteArrayList>("expected");
        const QByteArray media("QT_MEDIA_BACKEND=gstreamer");
        const QByteArray glSkip("QT_OPENGL_NO_SANITY_CHECK=1 first window off");
        const QByteArray noZygote("QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote");
        QTest::newRow("user, GL") << 1000u << false << true << QByteArray("6.4.2")
                                  << QByteArrayList() << QByteArrayList {media, glSkip};
        QTest::newRow("root, GL") << 0u << false << true << QByteArray("6.4.2") << QByteArrayList()
                                  << QByteArrayList {media, "QTWEBENGINE_DISABLE_SANDBOX=1",
                                                     noZygote, glSkip};
        QTest::newRow("root, sandbox off and no zygote already")
            << 0u << false << false << QByteArray("6.4.2")
            << QByteArrayList {"QTWEBENGINE_DISABLE_SANDBOX=",
                               "QTWEBENGINE_CHROMIUM_FLAGS=--a "
                               "--no-zygote"}
            << QByteArrayList {media};
        QTest::newRow("root, sandbox off by its flag")
            << 0u << false << false << QByteArray("6.4.2")
            << QByteArrayList {"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"}
            << QByteArrayList {media, "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --no-zygote"};
        QTest::newRow("user, flags of their own")
            << 1000u << false << false << QByteArray("6.4.2")
            << QByteArrayList {"QTWEBENGINE_CHROMIUM_FLAGS=--a"} << QByteArrayList {media};
        QTest::newRow("software") << 1000u << true << false << QByteArray("6.4.2")
                                  << QByteArrayList()
                                  << QByteArrayList {media, "QT_QPA_UPDATE_IDLE_TIME=2",
                                                     "QSG_RENDER_LOOP=basic first window"};
        QTest::newRow("software, idle time set")
            << 1000u << true << false << QByteArray("6.4.2")
            << QByteArrayList {"QT_QPA_UPDATE_IDLE_TIME=5"}
            << QByteArrayList {media, "QSG_RENDER_LOOP=basic first window"};
        QTest::newRow("software, a loop asked for")
            << 1000u << true << false << QByteArray("6.4.2")
            << QByteArrayList {"QSG_RENDER_LOOP=threaded"} << QByteArrayList {media};
        QTest::newRow("software on another Qt")
            << 1000u << true << false << QByteArray("6.6.1") << QByteArrayList()
            << QByteArrayList {media, "QT_QPA_UPDATE_IDLE_TIME=2",
                               "QSG_RENDER_LOOP=basic first window"};
        QTest::newRow("GL on another Qt") << 1000u << false << true << QByteArray("6.5.0")
                                          << QByteArrayList() << QByteArrayList {media};
        QTest::newRow("GL, Qt's check skipped by the user")
            << 1000u << false << true << QByteArray("6.4.2")
            << QByteArrayList {"QT_OPENGL_NO_SANITY_CHECK=0"} << QByteArrayList {media};
        QTest::newRow("GL, no threaded GL asked for")
            << 1000u << false << true << QByteArray("6.4.0")
            << QByteArrayList {"QT_XCB_NO_THREADED_OPENGL="} << QByteArrayList {media};
        QTest::newRow("not GLX, media back-end chosen")
            << 1000u << false << false << QByteArray("6.4.2")
            << QByteArrayList {"QT_MEDIA_BACKEND=ffmpeg"} << QByteArrayList();
    }

    void decide()
    {
        QFETCH(uint, euid);
        QFETCH(bool, software);
        QFETCH(bool, drawsThroughGlx);
        QFETCH(QByteArray, qtVersion);
        QFETCH(QByteArrayList, variables);
        QFETCH(QByteArrayList, expected);
        StartEnvironment::Input input {uid_t(euid), software, drawsThroughGlx, qtVersion, {}};
        for (const QByteArray &variable : variables) {
            const qsizetype equals = variable.indexOf('=');
            input.variables.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QCOMPARE(described(StartEnvironment::decide(input)), expected);
    }

    void inSeries_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<bool>("expected");
        QTest::newRow("a patch release") << QByteArray("6.4.2") << QByteArray("6.4") << true;
        QTest::newRow("the series itself") << QByteArray("6.4") << QByteArray("6.4") << true;
        QTest::newRow("a later minor") << QByteArray("6.5.0") << QByteArray("6.4") << false;
        QTest::newRow("a minor that starts alike")
            << QByteArray("6.40.1") << QByteArray("6.4") << false;
        QTest::newRow("another major") << QByteArray("5.6.4") << QByteArray("6.4") << false;
        QTest::newRow("no version") << QByteArray() << QByteArray("6.4") << false;
        QTest::newRow("no series") << QByteArray("6.4.2") << QByteArray() << false;
    }

    void inSeries()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, series);
        QFETCH(bool, expected);
        QCOMPARE(copiedrules::inSeries(version, series), expected);
    }

    // The run's entries reach a process started at any time; the first window's only until the
    // window is made, an entry off under its placeholder name until it is switched on; after,
    // neither name, and the run's entry is still there.
    void whatAChildSees()
    {
        StartEnvironment::apply({{"VORLANE_RUN_ENTRY", "kept"},
                                 {"VORLANE_LOOP_ENTRY", "basic", Reach::FirstWindow},
                                 {"VORLANE_MARK_ENTRY", "1", Reach::FirstWindow, false}});
        QCOMPARE(qgetenv("VORLANE_RUN_ENTRY"), QByteArray("kept"));
        QCOMPARE(qgetenv("VORLANE_LOOP_ENTRY"), QByteArray("basic"));
        QVERIFY(!qEnvironmentVariableIsSet("VORLANE_MARK_ENTRY"));
        QByteArrayList seen = childEnvironment();
        QVERIFY(seen.contains("VORLANE_LOOP_ENTRY=basic"));
        QVERIFY(seen.contains("_ORLANE_MARK_ENTRY=1"));

        programonly::switchOn("VORLANE_MARK_ENTRY");
        QCOMPARE(qgetenv("VORLANE_MARK_ENTRY"), QByteArray("1"));
        QVERIFY(childEnvironment().contains("VORLANE_MARK_ENTRY=1"));

        programonly::withdrawAll();
        QVERIFY(!qEnvironmentVariableIsSet("VORLANE_LOOP_ENTRY"));
        QVERIFY(!qEnvironmentVariableIsSet("VORLANE_MARK_ENTRY"));
        seen = childEnvironment();
        QVERIFY(seen.contains("VORLANE_RUN_ENTRY=kept"));
        QVERIFY(!mentions(seen, "ORLANE_LOOP_ENTRY"));
        QVERIFY(!mentions(seen, "ORLANE_MARK_ENTRY"));
        qunsetenv("VORLANE_RUN_ENTRY");
    }

    // A name someone set is theirs; an entry appended after the first window's keeps its place
    // when they are withdrawn (ours is switched off where it stands, theirs not moved).
    void leavesOthersEntries()
    {
        qputenv("VORLANE_SET_BEFORE", "theirs");
        QVERIFY(!programonly::append("VORLANE_SET_BEFORE", "ours", true));
        QCOMPARE(qgetenv("VORLANE_SET_BEFORE"), QByteArray("theirs"));
        QVERIFY(!programonly::appended("VORLANE_SET_BEFORE"));

        QVERIFY(programonly::append("VORLANE_FIRST_WINDOW", "1", true));
        QVERIFY(!programonly::append("VORLANE_FIRST_WINDOW", "2", true));
        qputenv("VORLANE_SET_AFTER", "later");
        programonly::withdraw("VORLANE_FIRST_WINDOW");
        QVERIFY(!programonly::appended("VORLANE_FIRST_WINDOW"));
        QVERIFY(!qEnvironmentVariableIsSet("VORLANE_FIRST_WINDOW"));
        QCOMPARE(qgetenv("VORLANE_SET_AFTER"), QByteArray("later"));
        const QByteArrayList seen = childEnvironment();
        QVERIFY(seen.contains("VORLANE_SET_AFTER=later"));
        QVERIFY(seen.contains("VORLANE_SET_BEFORE=theirs"));
        QVERIFY(!mentions(seen, "VORLANE_FIRST_WINDOW"));
        qunsetenv("VORLANE_SET_BEFORE");
        qunsetenv("VORLANE_SET_AFTER");
    }

    // The whole start's environment in this process: the style through Qt alone, and as root the
    // web engine without its sandbox and zygote, said once in the log.
    void appliedAtStart()
    {
        // Qt's own choice of scene graph: the display is not asked.
        qputenv("QT_QUICK_BACKEND", "software");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        LogCapture log;
        const SceneGraphChoice sceneGraph;
        const StartEnvironment environment(sceneGraph);
        StartEnvironment::logWebEngineSandbox();
        environment.firstWindowMade();
        qunsetenv("QT_QUICK_BACKEND");
        QCOMPARE(QQuickStyle::name(), QStringLiteral("Fusion"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE"));
        const bool root = ::geteuid() == 0;
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), root);
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(root ? "--no-zygote" : ""));
        QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("StartEnvironment")).size(),
                 root ? 1 : 0);
    }
};

VORLANE_TEST_MAIN(StartEnvironmentTest)
#include "StartEnvironmentTest.moc"
