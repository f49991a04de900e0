// The selector against real servers on loopback: which candidate wins, how losers
// stop, the stored address, and a selector stopped or reconfigured mid-pass.

#include "SelectorHarness.h"
#include "support/TestMain.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using client_proxy::ProxySelector;

class ProxySelectorProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstGoodCandidateWins_data();
    void firstGoodCandidateWins();
    void losingCandidatesGiveNoWinner_data();
    void losingCandidatesGiveNoWinner();
    void storedAddressIsTakenBeforeAnyProbe_data();
    void storedAddressIsTakenBeforeAnyProbe();
    void startDuringRunningPassReturnsAtOnce();
    void destructionStopsRunningPass_data();
    void destructionStopsRunningPass();
    void replacedCallbackIsNeverCalledAgain();
    void startFromCallbackIsRefused();

private:
    bool waitForLog(const QString &fragment, std::chrono::milliseconds timeout);

    SelectorHarness m_harness;
};

void ProxySelectorProbeTest::initTestCase()
{
    QString error;
    QVERIFY2(m_harness.start(&error), qPrintable(error));
}

void ProxySelectorProbeTest::init()
{
    m_harness.reset();
}

void ProxySelectorProbeTest::cleanup()
{
    m_harness.reportFailure();
}

bool ProxySelectorProbeTest::waitForLog(const QString &fragment, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_harness.log().contains(fragment)) {
        if (timer.elapsed() > timeout.count())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ProxySelectorProbeTest::firstGoodCandidateWins_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("defaultAddress");
    QTest::addColumn<QStringList>("local");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QStringList>("cancelled");

    const QString good = u"https://127.0.0.1:{good}"_s;
    QTest::newRow("the only candidate")
        << QStringList {good} << QString() << QStringList() << good << QStringList();
    QTest::newRow("after failing list entries")
        << QStringList {u"https://127.0.0.1:{unavailable}"_s, u"https://127.0.0.1:{foreign}"_s,
                        u"https://127.0.0.1:{closed}"_s, good}
        << QString() << QStringList() << good << QStringList();
    QTest::newRow("http entry answering 200 before it")
        << QStringList {u"http://127.0.0.1:{plain}"_s, good} << QString() << QStringList() << good
        << QStringList();
    QTest::newRow("default server after failing list")
        << QStringList {u"https://127.0.0.1:{unavailable}"_s, u"https://127.0.0.1:{closed}"_s}
        << good << QStringList() << good << QStringList();
    QTest::newRow("local list after failing default")
        << QStringList {u"https://127.0.0.1:{foreign}"_s} << u"https://127.0.0.1:{unavailable}"_s
        << QStringList {u"https://127.0.0.1:{closed}"_s, good} << good << QStringList();
    QTest::newRow("silent candidate before it")
        << QStringList {u"https://127.0.0.1:{silent}"_s, good} << QString() << QStringList() << good
        << QStringList {u"https://127.0.0.1:{silent}"_s};
    QTest::newRow("silent candidates in every source")
        << QStringList {u"https://127.0.0.1:{silent}"_s} << good
        << QStringList {u"https://localhost:{silent}"_s} << good
        << QStringList {u"https://127.0.0.1:{silent}"_s, u"https://localhost:{silent}"_s};
}

void ProxySelectorProbeTest::firstGoodCandidateWins()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, defaultAddress);
    QFETCH(QStringList, local);
    QFETCH(QString, winner);
    QFETCH(QStringList, cancelled);
    const NginxTlsServers &servers = m_harness.servers();
    const std::string expected = servers.expand(winner).toStdString();

    QVERIFY(servers.setProviderList(m_harness.providerList(listed)));
    PassWatcher watcher;
    auto selector = m_harness.makeSelector({servers.http("plain"),
                                            servers.expand(defaultAddress).toStdString(),
                                            m_harness.addresses(local)},
                                           watcher);

    QElapsedTimer timer;
    timer.start();
    selector->start(false);
    QVERIFY(watcher.waitForCalls(1, SelectorHarness::passTimeout));
    // A silent candidate would hold the pass for its whole 10 s time-out unless it is
    // cancelled when the winner is found.
    QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(selector->proxyAddress(), expected);
    QCOMPARE(m_harness.fileContent("connection"), QByteArray::fromStdString(expected));
    QVERIFY(m_harness.log().contains(u"SUCCESS! Found working proxy: "_s
                                     + QString::fromStdString(expected)));
    const qsizetype win = m_harness.log().indexOf(u"SUCCESS! Found working proxy"_s);
    for (const QString &loser : cancelled) {
        const QString address = servers.expand(loser);
        const qsizetype stopped = std::max(
            m_harness.log().indexOf(u"returning false due to cancellation for "_s + address),
            m_harness.log().indexOf(u"early exit due to shouldStop flag for: "_s + address));
        QVERIFY2(stopped > win, qPrintable(address));
    }
}

void ProxySelectorProbeTest::losingCandidatesGiveNoWinner_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("reason");

    QTest::newRow("503") << u"https://127.0.0.1:{unavailable}"_s
                         << u"worker thread completed for https://127.0.0.1:{unavailable}: "
                            "FAILED, HTTP: 503"_s;
    QTest::newRow("untrusted certificate")
        << u"https://127.0.0.1:{foreign}"_s
        << u"worker thread failed for https://127.0.0.1:{foreign} with Poco exception: SSL "
           "Exception: error:0A000086:SSL routines::certificate verify failed"_s;
    QTest::newRow("closed port")
        << u"https://127.0.0.1:{closed}"_s
        << u"worker thread failed for https://127.0.0.1:{closed} with Poco exception"_s;
    QTest::newRow("plain server behind https")
        << u"https://127.0.0.1:{plain}"_s
        << u"worker thread failed for https://127.0.0.1:{plain} with Poco exception"_s;
    QTest::newRow("silent port")
        << u"https://127.0.0.1:{silent}"_s
        << u"returning false due to error for https://127.0.0.1:{silent}: timed out"_s;
    QTest::newRow("plain http answering 200")
        << u"http://127.0.0.1:{plain}"_s
        << u"skipping address that is not https: http://127.0.0.1:{plain}"_s;
}

void ProxySelectorProbeTest::losingCandidatesGiveNoWinner()
{
    QFETCH(QString, candidate);
    QFETCH(QString, reason);
    const NginxTlsServers &servers = m_harness.servers();

    PassWatcher watcher;
    auto selector = m_harness.makeSelector(
        {std::string(), servers.expand(candidate).toStdString(), {}}, watcher);
    selector->start(true);
    QVERIFY(watcher.waitForCalls(1, SelectorHarness::passTimeout));

    QVERIFY2(m_harness.log().contains(servers.expand(reason)), qPrintable(reason));
    QVERIFY(m_harness.log().contains(u"no successful connections found"_s));
    QCOMPARE(selector->proxyAddress(), std::string());
    QVERIFY(!QFile::exists(m_harness.filePath("connection")));
}

void ProxySelectorProbeTest::storedAddressIsTakenBeforeAnyProbe_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("useStored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("logged");

    QTest::newRow("stored, asked for")
        << QByteArray("https://localhost:{good}") << true << u"https://localhost:{good}"_s
        << u"found stored proxy address, setting as selected"_s;
    QTest::newRow("stored, not asked for")
        << QByteArray("https://localhost:{good}") << false << QString()
        << u"userStoredValue is false, skipping Process B"_s;
    QTest::newRow("first line only")
        << QByteArray("https://localhost:{good}\nhttps://127.0.0.1:{foreign}\n") << true
        << u"https://localhost:{good}"_s << u"successfully read address"_s;
    QTest::newRow("stored plain http") << QByteArray("http://127.0.0.1:{plain}") << true
                                       << QString() << u"stored address is not https"_s;
    QTest::newRow("empty file") << QByteArray() << true << QString()
                                << u"no stored proxy address found"_s;
}

void ProxySelectorProbeTest::storedAddressIsTakenBeforeAnyProbe()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, useStored);
    QFETCH(QString, expected);
    QFETCH(QString, logged);
    const NginxTlsServers &servers = m_harness.servers();
    const QByteArray content = servers.expand(QString::fromUtf8(stored)).toUtf8();

    PassWatcher watcher;
    // The only candidate never answers: no probe can end while the test looks.
    auto selector = m_harness.makeSelector({std::string(), servers.https("silent"), {}}, watcher);
    QFile file(m_harness.filePath("connection"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    selector->start(useStored);
    QCOMPARE(selector->proxyAddress(), servers.expand(expected).toStdString());
    QVERIFY2(m_harness.log().contains(logged), qPrintable(logged));
    QCOMPARE(watcher.calls(), 0);

    selector.reset();
    QCOMPARE(m_harness.fileContent("connection"), content);
}

void ProxySelectorProbeTest::startDuringRunningPassReturnsAtOnce()
{
    const NginxTlsServers &servers = m_harness.servers();
    PassWatcher watcher;
    // The provider never answers: the pass stays in its fetch for up to 30 s.
    auto selector
        = m_harness.makeSelector({servers.http("silent"), servers.https("good"), {}}, watcher);
    selector->start(false);
    QVERIFY(waitForLog(u"HTTP request sent, waiting for response"_s, std::chrono::seconds(20)));

    QElapsedTimer timer;
    timer.start();
    selector->start(true);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_harness.log().matching(u"already running, returning early"_s).size(), 1);
    QCOMPARE(m_harness.log().matching(u"starting Process A"_s).size(), 1);
    QCOMPARE(m_harness.log().matching(u"starting Process B"_s).size(), 1);
    QCOMPARE(selector->proxyAddress(), std::string());
}

void ProxySelectorProbeTest::destructionStopsRunningPass_data()
{
    QTest::addColumn<bool>("silentProvider");
    QTest::addColumn<QString>("busy");
    QTest::addColumn<QString>("stopped");

    QTest::newRow("during the provider fetch")
        << true << u"HTTP request sent, waiting for response"_s
        << u"proxy list request cancelled"_s;
    QTest::newRow("during the probes")
        << false << u"ProxySelector scheme https"_s
        << u"returning false due to cancellation for https://127.0.0.1:{silent}"_s;
}

void ProxySelectorProbeTest::destructionStopsRunningPass()
{
    QFETCH(bool, silentProvider);
    QFETCH(QString, busy);
    QFETCH(QString, stopped);
    const NginxTlsServers &servers = m_harness.servers();

    PassWatcher watcher;
    auto selector = m_harness.makeSelector(
        {silentProvider ? servers.http("silent") : std::string(), servers.https("silent"), {}},
        watcher);
    selector->start(false);
    QVERIFY(waitForLog(busy, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let the worker block

    QElapsedTimer timer;
    timer.start();
    selector.reset();
    // Without cancellation the fetch would hold on for 30 s, a probe for 10 s.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(m_harness.log().contains(servers.expand(stopped)), qPrintable(stopped));
    QCOMPARE(watcher.calls(), 0);
}

void ProxySelectorProbeTest::replacedCallbackIsNeverCalledAgain()
{
    const NginxTlsServers &servers = m_harness.servers();
    std::atomic<int> oldCalls {0};
    std::atomic<bool> entered {false};
    std::atomic<bool> finished {false};
    PassWatcher unused;
    auto selector = m_harness.makeSelector({std::string(), servers.https("good"), {}}, unused);
    selector->setProxyCheckCallback([&] {
        ++oldCalls;
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        finished = true;
    });

    selector->start(false);
    QElapsedTimer timer;
    timer.start();
    while (!entered && timer.elapsed() < 45000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QVERIFY(entered);

    PassWatcher watcher;
    selector->setProxyCheckCallback(watcher.callback());
    QVERIFY(finished); // the replacement waited for the running call

    selector->start(false);
    QVERIFY(watcher.waitForCalls(1, SelectorHarness::passTimeout));
    QCOMPARE(oldCalls.load(), 1);
    QCOMPARE(selector->proxyAddress(), servers.https("good"));
}

void ProxySelectorProbeTest::startFromCallbackIsRefused()
{
    const NginxTlsServers &servers = m_harness.servers();
    PassWatcher watcher;
    auto selector
        = m_harness.makeSelector({std::string(), servers.https("unavailable"), {}}, watcher);
    ProxySelector *raw = selector.get();
    std::function<void()> count = watcher.callback();
    selector->setProxyCheckCallback([raw, count] {
        raw->start(true);
        count();
    });

    selector->start(false);
    QVERIFY(watcher.waitForCalls(1, SelectorHarness::passTimeout));
    QVERIFY(waitForLog(u"called on Process A's own thread, ignored"_s, std::chrono::seconds(5)));

    // The refusal left the selector usable.
    selector->start(false);
    QVERIFY(watcher.waitForCalls(2, SelectorHarness::passTimeout));
}

VORLANE_TEST_MAIN(ProxySelectorProbeTest)
#include "ProxySelectorProbeTest.moc"
