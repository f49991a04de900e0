// The network manager: urgent and ordinary sends, online and ready, the network monitor's
// life beside the event channel, and a server that goes away and comes back.
#include "ChannelClient.h"
#include "api/ApiAnswer.h"
#include "api/requests/KeyRequests.h"
#include "foundation/network/UrlNetworkMonitor.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSet>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

// A category of its own lets droppedAtCloseIsNoFailure pick out the lines that reading an answer
// logs.
Q_LOGGING_CATEGORY(lcAnswers, "answers")

namespace {

constexpr int kTimeoutMs = 30000;
// Lies below the 10000 that an urgent send sets, as sendPriority_data expects.
constexpr int kOrdinaryPriority = 100;

// A request the stand-in server records with a hash that names it.
vorlane::GetPubkeyRequest *probe(int index, int priority, QSet<int> *finished)
{
    // Index 1 gives 32 bytes of 'b', encoded as 44 characters. Each index needs its own hash, or
    // arrivals() would add two probes together.
    const QByteArray hash
        = QByteArray(32, char('a' + index)).toBase64(QByteArray::Base64UrlEncoding);
    auto *request = new vorlane::GetPubkeyRequest({hash});
    request->setPriority(priority);
    // The callback writes through the pointer, so the set has to exist for as long as the request
    // can still finish.
    request->onFinished([finished, index] { finished->insert(index); });
    return request;
}

// How often each probe's hash arrived at the stand-in server.
QMap<QString, int> arrivals(const EventServers &servers)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), QStringLiteral("/api/pubkey"));
    // Reads the bodies as the server decrypted them, since the contact hashes are looked up there.
    // A record without them gives an empty array and adds nothing.
    const QJsonArray records
        = controlCall(servers.serverUrl(), "GET",
                      QStringLiteral("/requests?") + query.toString(QUrl::FullyEncoded))
              .object()
              .value(QStringLiteral("requests"))
              .toArray();
    QMap<QString, int> counts;
    for (const auto &record : records) {
        const QJsonArray contacts = record.toObject()
                                        .value(QStringLiteral("decrypted"))
                                        .toObject()
                                        .value(QStringLiteral("contacts"))
                                        .toArray();
        // A new key starts at 0, so a hash seen once ends at 1 and one sent twice at 2, which
        // serverGoneAndBack rejects.
        for (const auto &contact : contacts)
            ++counts[contact.toString()];
    }
    return counts;
}

} // namespace

class NetworkManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sendPriority_data();
    void sendPriority();
    void urgentGoesOutBeforeReady();
    void monitorStopsWhenChannelConnects();
    void cleanEmptyQueue();
    void droppedAtCloseIsNoFailure();
    void serverGoneAndBack();
    void stopLongPollCancelsPendingReconnect();

private:
    // One set of servers serves all the tests, so a test that stops nginx or adds a fault has to
    // undo it before the next one.
    EventServers m_servers;
};

void NetworkManagerTest::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
}

// Tests reuse the same probe indexes and so the same hashes; requests left from an earlier test
// would spoil the counts.
void NetworkManagerTest::init()
{
    controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/requests"));
}

void NetworkManagerTest::sendPriority_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<int>("expected");

    QTest::newRow("ordinary keeps its own") << 5 << false << 5;
    QTest::newRow("urgent replaces a low one") << 5 << true << 10000;
    // Urgent sets the priority rather than raising it: 20000 comes down to 10000.
    QTest::newRow("urgent replaces a higher one") << 20000 << true << 10000;
    QTest::newRow("ordinary keeps a high one") << 20000 << false << 20000;
}

void NetworkManagerTest::sendPriority()
{
    QFETCH(int, priority);
    QFETCH(bool, urgent);
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    QSet<int> finished;
    auto *request = probe(0, priority, &finished);
    // Shows whether send() destroyed the request, which has to be known before its priority is
    // read below.
    QPointer<vorlane::GetPubkeyRequest> alive(request);
    client.manager()->send(request, urgent);
    QVERIFY(alive);
    QTEST(request->priority(), "expected");
    // Runs while the finished set still exists: it is declared after the client and so destroyed
    // before it, yet the probe's callback points to it.
    client.manager()->cleanQueue();
}

void NetworkManagerTest::urgentGoesOutBeforeReady()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    QVERIFY(client.manager()->isOnline());
    // Online but not ready is the state under test: here an urgent request may leave and an
    // ordinary one may not.
    QVERIFY(!client.manager()->isReady());
    QSignalSpy ready(client.manager(), &vorlane::NetworkManager::readyChanged);

    QSet<int> finished;
    // The ordinary probe is queued first, so the urgent one has to pass it rather than merely
    // precede it.
    client.manager()->send(probe(1, kOrdinaryPriority, &finished), false);
    client.manager()->send(probe(2, kOrdinaryPriority, &finished), true);
    QTRY_VERIFY_WITH_TIMEOUT(finished.contains(2), kTimeoutMs);
    // The urgent answer proves that the server can be reached; the extra 1.5 seconds give the
    // ordinary probe time to finish if it was wrongly let out.
    QTest::qWait(1500);
    QVERIFY(!finished.contains(1));

    client.api()->setReady(true);
    QVERIFY(client.manager()->isReady());
    QCOMPARE(ready.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(finished.contains(1), kTimeoutMs);
}

void NetworkManagerTest::monitorStopsWhenChannelConnects()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    // Follows the object itself, because the client's accessor turns null before the monitor has
    // to be gone.
    QPointer<dwel::network::UrlNetworkMonitor> monitor = client.api()->networkMonitor();
    QVERIFY(monitor);
    QCOMPARE(monitor->url(), QUrl(m_servers.url() + QStringLiteral("/__control/health")));
    QSignalSpy online(client.manager(), &vorlane::NetworkManager::onlineChanged);

    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    QVERIFY(!client.api()->networkMonitor());
    // The accessor is checked at once, but the object may be destroyed later from the event loop,
    // hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!monitor, kTimeoutMs);
    // Online came once, from the probe or the channel, however both reported it.
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toBool(), true);
}

// The client is neither connected nor made ready, so cleaning has nothing to change and must
// announce nothing.
void NetworkManagerTest::cleanEmptyQueue()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    QSignalSpy online(client.manager(), &vorlane::NetworkManager::onlineChanged);
    QSignalSpy ready(client.manager(), &vorlane::NetworkManager::readyChanged);
    client.manager()->cleanQueue();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(client.manager()->isReady(), false);
    QCOMPARE(online.count(), 0);
}

// Requests on the wire and waiting in the queue when the manager goes (the program's close) end
// without an answer, read as such without an error line.
void NetworkManagerTest::droppedAtCloseIsNoFailure()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    // With a count of -1 the fault stays until it is deleted below, so a repeated attempt would
    // hang as well.
    controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                {{QStringLiteral("kind"), QStringLiteral("hang")},
                 {QStringLiteral("path"), QStringLiteral("/api/pubkey")},
                 {QStringLiteral("count"), -1}});
    QList<bool> answered;
    QSet<int> finished;
    vorlane::NetworkManager *manager = client.manager();
    // The urgent one goes out at once and hangs; the ordinary one waits for the ready state.
    for (const int index : {3, 4}) {
        auto *request = probe(index, kOrdinaryPriority, &finished);
        request->onFinished([manager, request, &answered] {
            vorlane::GetPubkeyResponse response;
            answered.append(vorlane::ApiAnswer::read(manager, request, &response, lcAnswers(),
                                                     "GetPubkeyRequest"));
        });
        manager->send(request, index == 3);
    }
    // Waits until the server has received a request, though it leaves it unanswered. Finding
    // exactly one also shows that the ordinary probe is still in the queue.
    const QJsonArray onTheWire
        = controlCall(m_servers.serverUrl(), "GET",
                      QStringLiteral("/requests?path=/api/pubkey&arrived=1&min_count=1"
                                     "&timeout_ms=20000"))
              .object()
              .value(QStringLiteral("requests"))
              .toArray();
    QCOMPARE(onTheWire.size(), 1);

    // Capturing starts only now, so the checks below cover what closing the manager logs.
    LogCapture log;
    client.closeManager();
    controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
    // Two entries prove that both callbacks ran, for the hanging request and the queued one; false
    // means that neither read an answer.
    QCOMPARE(answered, QList<bool>({false, false}));
    QCOMPARE(log.messages(QtCriticalMsg, QStringLiteral("answers")), QStringList());
    QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("answers")), QStringList());
}

void NetworkManagerTest::serverGoneAndBack()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    // As the messenger does: ready once its reconnection sequence is done.
    QObject::connect(client.api(), &vorlane::ApiClient::wsReconnected, client.api(),
                     [&client] { client.api()->setReady(true); });
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    // The first connection is made ready by hand; after the outage the handler above has to do it.
    client.api()->setReady(true);
    QVERIFY(client.manager()->isConnected());
    // Created after the first connection, so the count of 1 expected below stands for the return
    // alone.
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);

    // The servers gone, the interface's connection (what presence holds under) goes with them.
    QVERIFY(m_servers.stopNginx());
    QTRY_VERIFY_WITH_TIMEOUT(!client.manager()->isOnline(), kTimeoutMs);
    QVERIFY(!client.manager()->isReady());
    QVERIFY(!client.manager()->isConnected());

    constexpr int kProbes = 5;
    QSet<int> finished;
    for (int i = 0; i < kProbes; ++i)
        client.manager()->send(probe(i, kOrdinaryPriority, &finished), false);
    // Reconnect attempts go on meanwhile; nothing leaves the queue.
    QTest::qWait(2 * client.api()->channelTimings().reconnectMs);
    QVERIFY(finished.isEmpty());

    QVERIFY(m_servers.startNginx());
    // The next attempt may be a full reconnect pause away, so that pause is added to the usual
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(reconnected.count(), 1,
                              client.api()->channelTimings().reconnectMs + kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), kProbes, kTimeoutMs);
    QVERIFY(client.manager()->isConnected());

    // Leaves a second for any repeated send to reach the server before the arrivals are counted.
    QTest::qWait(1000);
    const QMap<QString, int> counts = arrivals(m_servers);
    // Five different hashes with one arrival each: no probe was lost in the outage and none was
    // sent twice.
    QCOMPARE(counts.size(), kProbes);
    for (auto it = counts.begin(); it != counts.end(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void NetworkManagerTest::stopLongPollCancelsPendingReconnect()
{
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error), qPrintable(error));
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    QSignalSpy connectedChanged(client.api(), &vorlane::ApiClient::wsConnectedChanged);

    QVERIFY(m_servers.stopNginx());
    QTRY_VERIFY_WITH_TIMEOUT(!client.api()->getWsConnected(), kTimeoutMs);
    // The loss scheduled a reconnect; stopping the channel must drop it.
    client.api()->stopLongPoll();
    // The server is back before the wait, so a reconnect left pending would succeed and be
    // noticed.
    QVERIFY(m_servers.startNginx());
    // Drops the change that the loss itself reported, so the zero below covers only the time after
    // the stop.
    connectedChanged.clear();
    // Twice the reconnect pause is long enough for a timer set at the loss to fire.
    QTest::qWait(2 * client.api()->channelTimings().reconnectMs);
    QCOMPARE(connectedChanged.count(), 0);
    QVERIFY(!client.api()->getWsConnected());
}

VORLANE_TEST_MAIN(NetworkManagerTest)
#include "NetworkManagerTest.moc"
