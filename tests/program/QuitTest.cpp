// The end of the program is bounded: SIGTERM soon after the window maps, with the program's
// cores kept busy, ends it within a few seconds every time, its stores closed first; a storm of
// SIGTERM or SIGHUP from the first moment of a start, or through the whole end of a quit, ends it
// alike, with exit code 0; a display that goes closes the stores too; and an end held after the
// stores closed (as a window waiting for a render thread that never returns would hold it) is
// cut short by the watchdog with the databases closed on disk.
#include "program/QuitWatchdog.h"
#include "support/ProgramRun.h"
#include "support/TestMain.h"
#include "support/XScreen.h"
#include "support/XvfbDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The watchdog's bound after the stores closed, and what the signal, the close of the stores
// and the process's exit take beside it on a loaded machine.
constexpr std::chrono::milliseconds kEndBound = QuitWatchdog::kBound + std::chrono::seconds(3);
const QString kStoresClosed = QStringLiteral("The stores are closed");

// Busy loops, one pinned to each of the cores given, until destroyed.
class BusyCores
{
public:
    explicit BusyCores(const std::vector<int> &cores)
    {
        for (const int core : cores) {
            m_threads.emplace_back([this, core] {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(core, &set);
                pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
                while (!m_stop.load(std::memory_order_relaxed)) { }
            });
        }
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop {false};
    std::vector<std::thread> m_threads;
};

// The last two cores this process may run on (one where it has only one).
std::vector<int> programCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return cores;
    for (int core = CPU_SETSIZE - 1; core >= 0 && cores.size() < 2; --core) {
        if (CPU_ISSET(core, &set))
            cores.insert(cores.begin(), core);
    }
    return cores;
}

QString coreList(const std::vector<int> &cores)
{
    QStringList list;
    for (const int core : cores)
        list.append(QString::number(core));
    return list.join(QLatin1Char(','));
}

// The write-ahead logs an open SQLite connection keeps beside the database; the last close of a
// database removes its own.
QStringList writeAheadLogs(const QString &folder)
{
    QStringList logs;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("*.sqlite-wal")}, QDir::Files))
        logs.append(file.fileName());
    return logs;
}

// The program on the display, run on the cores given (by taskset) with Qt's own choice of
// scene graph.
std::unique_ptr<ProgramRun> quitRun(const QString &home, const QString &display,
                                    const std::vector<int> &cores)
{
    auto run = std::make_unique<ProgramRun>(QStringLiteral(VORLANE_PROGRAM), home,
                                            QStringLiteral("Quit"),
                                            QStringLiteral("http://127.0.0.1:9"));
    run->setLauncher(QStringLiteral("taskset"),
                     {QStringLiteral("-c"), coreList(cores), QStringLiteral(VORLANE_PROGRAM),
                      QStringLiteral("Quit"), QStringLiteral("master")},
                     home);
    run->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run->setEnvironment(QStringLiteral("DISPLAY"), display);
    for (const char *name :
         {"LIBGL_ALWAYS_SOFTWARE", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QSG_RENDER_LOOP"})
        run->removeEnvironment(QLatin1String(name));
    return run;
}

// Starts the run and waits until its window maps (a line of the test's log gives the time it
// took); false with why when the program did not start, did not map its window (then with its
// threads' stacks and the end of its log) or ended.
bool startUntilMapped(ProgramRun &run, const XScreen &screen, QString *why)
{
    QElapsedTimer mapping;
    mapping.start();
    if (!run.start()) {
        *why = QStringLiteral("the program did not start");
        return false;
    }
    if (!QTest::qWaitFor(
            [&] { return screen.showsWindowTitled(QStringLiteral("Vorlane")) || !run.isRunning(); },
            ProgramRun::kStartTimeoutMs)) {
        *why = QStringLiteral("no window mapped within %1 ms, its threads:\n%2\n%3")
                   .arg(ProgramRun::kStartTimeoutMs)
                   .arg(run.threadStacks(), run.log().right(4000));
        return false;
    }
    if (!run.isRunning()) {
        *why = QString::fromLocal8Bit(run.errors());
        return false;
    }
    qInfo() << "window mapped after" << mapping.elapsed() << "ms";
    return true;
}

// True once the process pid holds the quit signals blocked (its launcher's first act), within a
// second; polled without sleeping, the block lasting only until the program's handlers take
// over.
bool quitSignalsBlocked(qint64 pid)
{
    constexpr quint64 kQuit
        = (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1)) | (1ULL << (SIGHUP - 1));
    const QString path = QStringLiteral("/proc/%1/status").arg(pid);
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 1000) {
        QFile status(path);
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("\nSigBlk:");
        if (at >= 0) {
            const QByteArray mask = text.mid(at + 8, text.indexOf('\n', at + 1) - at - 8);
            if ((mask.trimmed().toULongLong(nullptr, 16) & kQuit) == kQuit)
                return true;
        }
    }
    return false;
}

// A quit signal every 2 ms to the process pidfd refers to (never to another that took its id
// later), until it has ended or for as long as given. The number sent.
int sendStorm(int pidfd, int signal, std::chrono::milliseconds during)
{
    QElapsedTimer elapsed;
    elapsed.start();
    int sent = 0;
    while (elapsed.elapsed() < during.count()) {
        pollfd ended {pidfd, POLLIN, 0};
        if (::poll(&ended, 1, 0) != 0
            || ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) != 0)
            break;
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return sent;
}

} // namespace

class QuitTest : public QObject
{
    Q_OBJECT

private slots:
    // Each start quits at another moment of the first 0.34 s after its window mapped.
    void endsSoonAfterTheWindowMaps()
    {
        XvfbDisplay display(XvfbDisplay::Options {1280, 800, true});
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        const XScreen screen(display.name());
        QVERIFY(screen.isOpen());
        const std::vector<int> cores = programCores();
        QVERIFY(!cores.empty());
        QTemporaryDir home;
        // The first start in a home makes the account: its keys, whose prime search takes a
        // random time, and its databases, two to four times the processor time of a later start
        // before the window. Made before the cores are kept busy, that one-time work is not
        // stretched past the start's timeout on a loaded machine; the busy cores are for the end:
        // from the map until the process has gone.
        {
            const std::unique_ptr<ProgramRun> run = quitRun(home.path(), display.name(), cores);
            QVERIFY2(startUntilMapped(*run, screen, &error), qPrintable(error));
            QVERIFY(run->stop());
        }
        constexpr int kStarts = 16;
        for (int start = 0; start < kStarts; ++start) {
            const int delayMs = 60 + 280 * start / (kStarts - 1);
            const std::unique_ptr<ProgramRun> run = quitRun(home.path(), display.name(), cores);
            QVERIFY2(startUntilMapped(*run, screen, &error),
                     qPrintable(QStringLiteral("start %1: %2").arg(start).arg(error)));
            const BusyCores busy(cores);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            QElapsedTimer ending;
            ending.start();
            QVERIFY2(run->stop(), qPrintable(QStringLiteral("start %1").arg(start)));
            const qint64 endedMs = ending.elapsed();
            QVERIFY2(endedMs <= kEndBound.count(),
                     qPrintable(QStringLiteral("start %1, SIGTERM %2 ms after the map: ended "
                                               "after %3 ms")
                                    .arg(start)
                                    .arg(delayMs)
                                    .arg(endedMs)));
            QVERIFY(QString::fromLocal8Bit(run->errors()).contains(kStoresClosed));
        }
    }

    void signalStorm_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // A signal every 2 ms through the first 0.3 s of a start (the first start of a home, which
    // makes the account), then, at the next start, from the moment the event loop answers
    // until the process has ended: each start exits with 0, its stores closed. The program is
    // started as a person starts it, through its launcher, and the start's storm begins as soon
    // as the launcher has run its first act: its first signals come while the dynamic loader
    // still binds the program's libraries, before any code of the program runs. (One sent
    // earlier, while the kernel still executes the launcher's file, meets the default action
    // before any instruction of it has run: no program can catch that one.)
    void signalStorm()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        for (const bool atTheStart : {true, false}) {
            ProgramRun run(QStringLiteral(VORLANE_TEST_PROGRAM), home.path(),
                           QStringLiteral("Storm"), QStringLiteral("http://127.0.0.1:9"));
            run.addArgument(QStringLiteral("master"));
            QVERIFY(run.start());
            const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(run.processId()), 0));
            QVERIFY(pidfd >= 0);
            const auto closePidfd = qScopeGuard([pidfd] { ::close(pidfd); });
            if (atTheStart) {
                QVERIFY(quitSignalsBlocked(run.processId()));
                QVERIFY(sendStorm(pidfd, signal, std::chrono::milliseconds(300)) > 0);
            } else {
                QVERIFY(QTest::qWaitFor(
                    [&run] {
                        return !run.isRunning()
                            || run.control({{QStringLiteral("cmd"), QStringLiteral("rootContext")}})
                                   .value(QStringLiteral("ok"))
                                   .toBool();
                    },
                    ProgramRun::kStartTimeoutMs));
                QVERIFY(sendStorm(pidfd, signal, kEndBound) > 0);
            }
            const bool exited = run.finish();
            const QString errors
                = QStringLiteral("%1 storm: ").arg(QLatin1String(atTheStart ? "start" : "end"))
                + QString::fromLocal8Bit(run.errors());
            QVERIFY2(exited, qPrintable(errors));
            QCOMPARE(run.exitCode(), 0);
            QVERIFY2(errors.contains(kStoresClosed), qPrintable(errors));
            QCOMPARE(writeAheadLogs(run.dataRoot()), QStringList());
            QCOMPARE(writeAheadLogs(run.accountFolder()), QStringList());
        }
    }

    // The display goes (a forwarded one whose connection closed, a session's server at logout):
    // Qt ends the process with exit(1) from within the event loop, the stores closed on the way.
    void goneDisplayClosesTheStores()
    {
        auto display = std::make_unique<XvfbDisplay>(XvfbDisplay::Options {1280, 800, false});
        QString error;
        QVERIFY2(display->start(&error), qPrintable(error));
        QTemporaryDir home;
        ProgramRun run(QStringLiteral(VORLANE_PROGRAM), home.path(), QStringLiteral("Gone"),
                       QStringLiteral("http://127.0.0.1:9"));
        run.addArgument(QStringLiteral("master"));
        run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setEnvironment(QStringLiteral("DISPLAY"), display->name());
        QVERIFY(run.start());
        {
            const XScreen screen(display->name());
            QVERIFY(
                QTest::qWaitFor([&] { return screen.showsWindowTitled(QStringLiteral("Vorlane")); },
                                ProgramRun::kStartTimeoutMs));
        }
        QVERIFY(QTest::qWaitFor(
            [&run] {
                return !run.accountFolder().isEmpty()
                    && !writeAheadLogs(run.accountFolder()).isEmpty();
            },
            ProgramRun::kStartTimeoutMs));
        QElapsedTimer ending;
        ending.start();
        display.reset();
        QVERIFY2(run.finish(), run.errors().constData());
        QVERIFY2(ending.elapsed() <= kEndBound.count(),
                 qPrintable(QString::number(ending.elapsed())));
        QCOMPARE(run.exitCode(), 1);
        QVERIFY2(run.log().contains(kStoresClosed), qPrintable(run.log().right(2000)));
        QCOMPARE(writeAheadLogs(run.dataRoot()), QStringList());
        QCOMPARE(writeAheadLogs(run.accountFolder()), QStringList());
    }

    // The engine's end never returns: the watchdog ends the process with the loop's exit code
    // once the bound has passed, the stores closed before (no database keeps its log).
    void heldEndIsCutShort()
    {
        QTemporaryDir home;
        ProgramRun run(QStringLiteral(VORLANE_TEST_PROGRAM), home.path(), QStringLiteral("Held"),
                       QStringLiteral("http://127.0.0.1:9"));
        run.addArgument(QStringLiteral("master"));
        QVERIFY(run.start());
        QVERIFY(run.waitListening());
        // The control socket listens once the window is made.
        QVERIFY(QTest::qWaitFor(
            [&run] {
                return run.control({{QStringLiteral("cmd"), QStringLiteral("holdTheEnd")}})
                    .value(QStringLiteral("ok"))
                    .toBool();
            },
            ProgramRun::kStartTimeoutMs));
        QElapsedTimer ending;
        ending.start();
        QVERIFY(run.stop());
        QVERIFY2(ending.elapsed() <= kEndBound.count(),
                 qPrintable(QString::number(ending.elapsed())));
        QVERIFY(ending.elapsed() >= QuitWatchdog::kBound.count());
        const QString errors = QString::fromLocal8Bit(run.errors());
        const qsizetype closed = errors.indexOf(kStoresClosed);
        QVERIFY2(closed >= 0, qPrintable(errors));
        QVERIFY2(errors.indexOf(QStringLiteral("it ends now"), closed) > closed,
                 qPrintable(errors));
        QCOMPARE(writeAheadLogs(run.dataRoot()), QStringList());
        QCOMPARE(writeAheadLogs(run.accountFolder()), QStringList());
        QVERIFY(QFile::exists(run.accountFolder() + QStringLiteral("/vorlane.sqlite")));
    }
};

VORLANE_TEST_MAIN(QuitTest)

#include "QuitTest.moc"
