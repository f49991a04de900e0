// Signals of the test helpers reach only the process they are meant for, also when it has
// already ended (a pid of 0 would reach the whole process group: ctest and the CI script).

#include "support/ProcessSignal.h"
#include "support/ProgramRun.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_terminated = 0;

void onTerminate(int)
{
    s_terminated = 1;
}

} // namespace

class ProgramRunSignalTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A group of its own, so a signal to "the caller's group" reaches this process and
        // what it starts, never ctest; and SIGTERM recorded instead of ending it.
        QCOMPARE(::setpgid(0, 0), 0);
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        QCOMPARE(::sigaction(SIGTERM, &action, nullptr), 0);
    }

    void groupsAreNeverSignalled_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::newRow("own group") << qint64(0);
        QTest::newRow("every process") << qint64(-1);
        QTest::newRow("a group by id") << -qint64(::getpgrp());
    }

    void groupsAreNeverSignalled()
    {
        QFETCH(qint64, pid);
        // Signal 0 only asks whether the target exists: nothing is delivered either way.
        QVERIFY(!signalProcess(pid, 0));
        QVERIFY(signalProcess(::getpid(), 0));
    }

    void anEndedRunIsSentNothing()
    {
        QTemporaryDir home;
        ProgramRun run(QStringLiteral("/bin/true"), home.path(), QStringLiteral("key"),
                       QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(run.start());
        QVERIFY(run.finish());
        QCOMPARE(run.processId(), 0);

        s_terminated = 0;
        QVERIFY(run.stop());
        QVERIFY2(!run.kill(), "a run that exited was not killed");
        QVERIFY(run.finish());
        QCOMPARE(s_terminated, 0);
    }

    void aRunningProgramIsKilled()
    {
        QTemporaryDir home;
        ProgramRun run(QStringLiteral("/bin/sleep"), home.path(), QStringLiteral("30"),
                       QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(run.start());
        QVERIFY(run.kill());
        QVERIFY(!run.isRunning());
    }
};

VORLANE_TEST_MAIN(ProgramRunSignalTest)
#include "ProgramRunSignalTest.moc"
