/*
 * Points a UrlNetworkMonitor at a local HTTP server that counts the hits on each path, then
 * compares hits, status and signals. Most tests start the monitor, wait in the event loop for a
 * number of probes or errors, stop it and check the totals. The server is shared by all tests and
 * reset before each row, while each test builds its own monitor. Spies are attached at the point
 * from which signals should count.
 */
#include "support/HttpTestServer.h"

#include "foundation/network/UrlNetworkMonitor.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using dwel::network::NetworkMonitor;
using dwel::network::UrlNetworkMonitor;

namespace {

constexpr int kWaitMs = 20000;
// Given to setTimeout(), which sets the pause between two probes and not a limit on one request.
// It replaces the default of 5000 ms, so three probes need only a few tenths of a second of
// pauses.
constexpr int kPauseMs = 100;

// A loopback port that refuses connections: bound once, then closed again.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number must be read before close(), since
    // serverPort() returns 0 once the server no longer listens.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class UrlNetworkMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void reachedWhateverTheStatus_data();
    void reachedWhateverTheStatus();
    void unreachable_data();
    void unreachable();
    void stopLetsRunningProbeFinish();
    void probesFollowEachOther();
    void goneBeforeItsProbeSendsNothing();
    void settersSignalChangesOnly();

private:
    HttpTestServer m_server;
};

void UrlNetworkMonitorTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void UrlNetworkMonitorTest::init()
{
    m_server.reset();
}

void UrlNetworkMonitorTest::reachedWhateverTheStatus_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("200") << "/status/200";
    QTest::newRow("404") << "/status/404";
    QTest::newRow("500") << "/status/500";
}

void UrlNetworkMonitorTest::reachedWhateverTheStatus()
{
    QFETCH(QString, path);

    UrlNetworkMonitor monitor;
    monitor.setUrl(m_server.url(path));
    monitor.setTimeout(kPauseMs);
    QSignalSpy statusSpy(&monitor, &NetworkMonitor::statusChanged);
    QSignalSpy errorSpy(&monitor, &UrlNetworkMonitor::error);
    QCOMPARE(monitor.status(), NetworkMonitor::Offline);

    monitor.start();
    QTRY_COMPARE_WITH_TIMEOUT(monitor.status(), NetworkMonitor::Online, kWaitMs);
    // Probing goes on while the test polls, so the count may pass 3 between two looks; an exact
    // comparison could miss it.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.hits(path) >= 3, kWaitMs);
    monitor.stop();
    // Three or more answers make one change, from Offline to Online. A 404 or 500 is no error for
    // the monitor, so error() stays silent.
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(errorSpy.count(), 0);
    QCOMPARE(monitor.property("status").value<NetworkMonitor::Status>(), NetworkMonitor::Online);
}

// Runs after initTestCase(), so the server can already supply its URL. One probe is enough for the
// hanging path: three would take about 3 x 3 s plus the pauses.
void UrlNetworkMonitorTest::unreachable_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("probes");

    QTest::newRow("closed port") << QUrl(
        QStringLiteral("http://127.0.0.1:%1/api/version").arg(closedPort()))
                                 << 3;
    QTest::newRow("no URL") << QUrl() << 3;
    // The probe gives up after 3 s without an answer.
    QTest::newRow("accepts, never answers") << m_server.url(QStringLiteral("/hang")) << 1;
}

// The monitor is brought Online first because a new one is already Offline, and an unreachable URL
// would then cause no status change to count. The spies come after that step, so they miss the
// change to Online.
void UrlNetworkMonitorTest::unreachable()
{
    QFETCH(QUrl, url);
    QFETCH(int, probes);

    UrlNetworkMonitor monitor;
    monitor.setTimeout(kPauseMs);
    monitor.setUrl(m_server.url(QStringLiteral("/status/200")));
    monitor.start();
    QTRY_COMPARE_WITH_TIMEOUT(monitor.status(), NetworkMonitor::Online, kWaitMs);

    QSignalSpy statusSpy(&monitor, &NetworkMonitor::statusChanged);
    QSignalSpy errorSpy(&monitor, &UrlNetworkMonitor::error);
    monitor.setUrl(url);
    QTRY_VERIFY_WITH_TIMEOUT(errorSpy.count() >= probes, kWaitMs);
    monitor.stop();
    QCOMPARE(monitor.status(), NetworkMonitor::Offline);
    // Once per change, while error() follows every failed probe.
    QCOMPARE(statusSpy.count(), 1);
}

void UrlNetworkMonitorTest::stopLetsRunningProbeFinish()
{
    UrlNetworkMonitor monitor;
    monitor.setTimeout(kPauseMs);
    monitor.setUrl(m_server.url(QStringLiteral("/status/200")));
    monitor.start();
    QTRY_COMPARE_WITH_TIMEOUT(monitor.status(), NetworkMonitor::Online, kWaitMs);

    QSignalSpy errorSpy(&monitor, &UrlNetworkMonitor::error);
    monitor.setUrl(m_server.url(QStringLiteral("/hang")));
    // Waits until the server holds the request, so that stop() surely falls in the middle of a
    // probe.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/hang")), 1, kWaitMs);
    monitor.stop();
    const int reached = m_server.hits(QStringLiteral("/status/200"));

    // The probe that was running still reports its failure after stop() and turns the status
    // Offline.
    QVERIFY(errorSpy.wait(kWaitMs));
    QCOMPARE(monitor.status(), NetworkMonitor::Offline);
    // Ten pauses, 1000 ms in all, give a monitor that had not stopped ample time to send another
    // probe and raise one of the counts below.
    QTest::qWait(10 * kPauseMs);
    QCOMPARE(m_server.hits(QStringLiteral("/hang")), 1);
    QCOMPARE(m_server.hits(QStringLiteral("/status/200")), reached);
    QCOMPARE(errorSpy.count(), 1);
}

void UrlNetworkMonitorTest::probesFollowEachOther()
{
    UrlNetworkMonitor monitor;
    monitor.setUrl(m_server.url(QStringLiteral("/status/204")));
    monitor.start();
    // Without a shorter pause the next probe waits 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/status/204")), 1, kWaitMs);
    // One second lies well within the 5 s pause, so a second hit by then would mean that the pause
    // was not kept.
    QTest::qWait(1000);
    QCOMPARE(m_server.hits(QStringLiteral("/status/204")), 1);

    // The pause is changed on a running monitor, with no new start().
    monitor.setTimeout(kPauseMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.hits(QStringLiteral("/status/204")) >= 3, kWaitMs);
    monitor.stop();
}

// A probe waits for the root certificates before it goes out: a monitor destroyed meanwhile
// sends nothing. Both probe paths of their own: the server may answer the last probe of an earlier
// test late, after the reset, under that test's path.
void UrlNetworkMonitorTest::goneBeforeItsProbeSendsNothing()
{
    auto monitor = std::make_unique<UrlNetworkMonitor>();
    monitor->setUrl(m_server.url(QStringLiteral("/status/202")));
    monitor->onTimeout();
    // Destroyed before control returns to the event loop, while its probe is still waiting.
    monitor.reset();
    UrlNetworkMonitor witness;
    witness.setUrl(m_server.url(QStringLiteral("/status/203")));
    witness.onTimeout();
    // The witness asked later, so its hit marks a time by which the first probe would have had its
    // chance. Without it, zero hits could just mean too early.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/status/203")), 1, kWaitMs);
    QCOMPARE(m_server.hits(QStringLiteral("/status/202")), 0);
}

void UrlNetworkMonitorTest::settersSignalChangesOnly()
{
    UrlNetworkMonitor monitor;
    QCOMPARE(monitor.timeout(), 5000);
    QSignalSpy timeoutSpy(&monitor, &UrlNetworkMonitor::timeoutChanged);
    QSignalSpy urlSpy(&monitor, &UrlNetworkMonitor::urlChanged);
    QSignalSpy statusSpy(&monitor, &NetworkMonitor::statusChanged);

    monitor.setTimeout(10000);
    monitor.setTimeout(10000);
    QCOMPARE(timeoutSpy.count(), 1);
    QCOMPARE(monitor.property("timeout").toInt(), 10000);

    const QUrl url(QStringLiteral("https://127.0.0.1:1/api/version"));
    monitor.setUrl(url);
    monitor.setUrl(url);
    QCOMPARE(urlSpy.count(), 1);
    QCOMPARE(monitor.url(), url);

    // Offline is the initial status, so setting it signals nothing; of the two Online calls only
    // the first is a change.
    monitor.setStatus(NetworkMonitor::Offline);
    QCOMPARE(statusSpy.count(), 0);
    monitor.setStatus(NetworkMonitor::Online);
    monitor.setStatus(NetworkMonitor::Online);
    QCOMPARE(statusSpy.count(), 1);
}

VORLANE_TEST_MAIN(UrlNetworkMonitorTest)
#include "UrlNetworkMonitorTest.moc"
