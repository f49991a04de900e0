/*
 * Tests how NtpClock takes its time from a server, counts on from the answer and holds back after
 * failures. Each network test starts the scripted Python server, gives its address to a clock and
 * waits for the synchronized signal. The server logs its requests to a file, which shows how often
 * the clock really asked. The last test needs no server: it reads the default address from
 * environment variables.
 */
#include "app/platform/NtpClock.h"

#include "support/LogCapture.h"
#include "support/PythonServer.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 k2024 = 1704067200000; // the fake's answer: 2024-01-01 00:00:00 UTC

// The fake's log has one line for each request. A log that does not exist counts as no requests.
int requestsIn(const QString &log)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

} // namespace

class NtpClockTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void synchronisedTimeCountsOnFromTheServer();
    void onlyOneSynchronisationRunsAndFailuresBackOff();
    void environmentChoosesTheServer();

private:
    // The caller owns the server and declares it before the clock, so that it outlives the clock.
    // If the start fails, the reason is logged and the port is 0.
    NtpClock::Server startFake(const QString &mode, PythonServer &server)
    {
        QString error;
        const QByteArray port
            = server.start(u"" VORLANE_TESTS_DIR "/app/platform/ntp_fake.py"_s,
                           {u"--log"_s, m_log, mode, u"3913056000"_s, u"0"_s}, &error);
        if (port.isEmpty())
            qWarning("%s", qPrintable(error));
        return {"127.0.0.1", port.toUShort()};
    }

    QTemporaryDir m_folder;
    QString m_log;
};

void NtpClockTest::init()
{
    // A log for each test function, so that requests of one are not counted in another.
    m_log = m_folder.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u".log"_s);
}

void NtpClockTest::synchronisedTimeCountsOnFromTheServer()
{
    PythonServer server;
    NtpClock clock(startFake(u"reply"_s, server));
    QSignalSpy done(&clock, &NtpClock::synchronized);

    // Unsynchronised: the system clock, and a synchronisation starts.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // This read does two things: it returns the system time and starts the synchronisation that
    // the spy waits for.
    const qint64 first = clock.currentMSecs();
    QVERIFY(first >= before && first <= QDateTime::currentMSecsSinceEpoch());
    QVERIFY(done.wait(30000));
    QVERIFY(done.first().first().toBool());
    QVERIFY(clock.isSynchronized());

    const qint64 corrected = clock.currentMSecs();
    // The system clock is normally far past this minute of 2024, so a value inside it shows that
    // the server's answer is in use.
    QVERIFY2(corrected >= k2024 && corrected < k2024 + 60000,
             qPrintable(QString::number(corrected)));
    QTest::qWait(50);
    QVERIFY(clock.currentMSecs() >= corrected + 50); // monotonic time since the answer
    // The clock was read three times, yet one request went out.
    QCOMPARE(requestsIn(m_log), 1);
}

void NtpClockTest::onlyOneSynchronisationRunsAndFailuresBackOff()
{
    PythonServer server;
    NtpClock clock(startFake(u"silent"_s, server));
    // The 60 s pause is much longer than the 1.5 s watched at the end, so no new attempt falls due
    // within the test.
    clock.setPauses(10, 60000);
    QSignalSpy done(&clock, &NtpClock::synchronized);
    LogCapture log;

    // Forty chances to start a synchronisation, twenty direct and twenty through reading the time;
    // a single run must come of them.
    for (int i = 0; i < 20; ++i) {
        clock.syncTime();
        clock.currentMSecs();
    }
    QVERIFY(done.wait(60000));
    // The signal can arrive shortly before the run is marked as over, so this is polled.
    QTRY_VERIFY_WITH_TIMEOUT(!clock.isSyncRunning(), 30000);
    QCOMPARE(done.count(), 1);
    QVERIFY(!done.first().first().toBool());
    QVERIFY(!clock.isSynchronized());
    // No answer, no offset: the log does not make one up from a zero time.
    const QStringList lines = log.messages(QtInfoMsg, u"ntpclock"_s);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(u"no offset is known"_s), qPrintable(lines.first()));
    QVERIFY(!lines.first().contains(u"difference"_s));
    // One run asks kAttempts times before it reports failure. Another process writes the log, so
    // the count may lag behind.
    QTRY_COMPARE_WITH_TIMEOUT(requestsIn(m_log), NtpClock::kAttempts, 30000);

    // Inside the back-off nothing more is asked, however often the time is read.
    for (int i = 0; i < 20; ++i)
        clock.currentMSecs();
    QVERIFY(!clock.isSyncRunning());
    QVERIFY(!done.wait(1500));
    QCOMPARE(requestsIn(m_log), NtpClock::kAttempts);
}

void NtpClockTest::environmentChoosesTheServer()
{
    qputenv("VORLANE_NTP_HOST", "127.0.0.1");
    qputenv("VORLANE_NTP_PORT", "12345");
    const NtpClock::Server server = NtpClock::defaultServer();
    QCOMPARE(QString::fromStdString(server.host), u"127.0.0.1"_s);
    QCOMPARE(server.port, 12345);
    // A value that is no number falls back to 123, the standard NTP port.
    qputenv("VORLANE_NTP_PORT", "not a port");
    QCOMPARE(NtpClock::defaultServer().port, 123);
    // The variables belong to the whole process and would otherwise stay set after this test.
    qunsetenv("VORLANE_NTP_HOST");
    qunsetenv("VORLANE_NTP_PORT");
}

VORLANE_TEST_MAIN(NtpClockTest)
#include "NtpClockTest.moc"
