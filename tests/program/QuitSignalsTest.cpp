// SIGINT, SIGTERM and SIGHUP end the event loop as a quit does, from the first moment of the
// process to its last: one that came before the loop ran (while a launcher still blocked it,
// before the object was made, or read by a nested processEvents() of the start) ends the loop as
// soon as it runs, and the handlers outlive the object. A signal ignored by whoever started the
// program (nohup) stays ignored; one it blocked is unblocked, and a started process inherits no
// blocked quit signal.
#include "program/QuitSignals.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <pthread.h>

namespace {

constexpr int kNotQuitCode = 7;
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The event loop's exit code, signal raised in it unless 0; kNotQuitCode when it did not quit
// within waitMs. A loop that should quit is given far longer than it takes on a loaded machine;
// one that should not, long enough for a quit that was noted to have ended it.
int loopAfter(QuitSignals &quitSignals, int signal, int waitMs)
{
    if (signal != 0)
        QTimer::singleShot(0, [signal] { std::raise(signal); });
    QTimer::singleShot(waitMs, [] { QCoreApplication::exit(kNotQuitCode); });
    return quitSignals.exec();
}

bool quits(QuitSignals &quitSignals, int signal = 0)
{
    return loopAfter(quitSignals, signal, 60000) == 0;
}

bool runsOn(QuitSignals &quitSignals, int signal = 0)
{
    return loopAfter(quitSignals, signal, 1000) == kNotQuitCode;
}

bool handledBy(int signal, void (*handler)(int))
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler;
}

bool caught(int signal)
{
    return !handledBy(signal, SIG_DFL) && !handledBy(signal, SIG_IGN);
}

// The mask of blocked signals of a started process, from its /proc status; -1 when unread.
qint64 blockedInChild()
{
    QProcess grep;
    grep.start(QStringLiteral("grep"),
               {QStringLiteral("^SigBlk:"), QStringLiteral("/proc/self/status")});
    if (!grep.waitForFinished(30000))
        return -1;
    const QByteArray line = grep.readAllStandardOutput().trimmed();
    bool ok = false;
    const qint64 mask = line.mid(line.indexOf(':') + 1).trimmed().toLongLong(&ok, 16);
    return ok ? mask : -1;
}

} // namespace

class QuitSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    // As a launcher may start the program: the quit signals blocked, SIGTERM already pending.
    void initTestCase()
    {
        sigset_t quit;
        sigemptyset(&quit);
        for (const int signal : kQuitSignals)
            sigaddset(&quit, signal);
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, &quit, nullptr), 0);
        QCOMPARE(std::raise(SIGTERM), 0);
        QVERIFY(QuitSignals::catchFromStart());
        sigset_t now;
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, nullptr, &now), 0);
        for (const int signal : kQuitSignals) {
            QVERIFY(!sigismember(&now, signal));
            QVERIFY(caught(signal));
        }
    }

    void earlySignalEndsTheFirstLoop_data()
    {
        QTest::addColumn<bool>("nestedEvents");
        QTest::newRow("pending at the start") << false;
        QTest::newRow("raised before the object, read by a nested processEvents()") << true;
    }

    void earlySignalEndsTheFirstLoop()
    {
        QFETCH(bool, nestedEvents);
        if (nestedEvents)
            QCOMPARE(std::raise(SIGTERM), 0);
        QuitSignals quitSignals;
        if (nestedEvents)
            QCoreApplication::processEvents();
        QVERIFY(quits(quitSignals));
        // Once acted on, a request does not end the next loop.
        QVERIFY(runsOn(quitSignals));
    }

    void signalQuits_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // In the loop, and after the object went (the end of the program), when it is noted for a
    // loop that might still run.
    void signalQuits()
    {
        QFETCH(int, signal);
        {
            QuitSignals quitSignals;
            QVERIFY(quits(quitSignals, signal));
        }
        QVERIFY(caught(signal));
        QCOMPARE(std::raise(signal), 0);
        QuitSignals later;
        QVERIFY(quits(later));
    }

    void startedProcessInheritsNoBlock()
    {
        const qint64 blocked = blockedInChild();
        QVERIFY(blocked >= 0);
        for (const int signal : kQuitSignals)
            QVERIFY2(!(blocked & (qint64(1) << (signal - 1))),
                     qPrintable(QString::number(blocked, 16)));
    }

    void ignoredSignalStaysIgnored()
    {
        std::signal(SIGHUP, SIG_IGN);
        QVERIFY(QuitSignals::catchFromStart());
        QVERIFY(handledBy(SIGHUP, SIG_IGN));
        {
            QuitSignals quitSignals;
            QVERIFY(runsOn(quitSignals, SIGHUP));
            QVERIFY(quits(quitSignals, SIGTERM));
        }
        QVERIFY(handledBy(SIGHUP, SIG_IGN));
        QVERIFY(caught(SIGTERM));
    }
};

VORLANE_TEST_MAIN(QuitSignalsTest)

#include "QuitSignalsTest.moc"
