// The event channel against real nginx with nchan in front of the stand-in server.
#include "ChannelClient.h"
#include "crypto/engine/CryptoEngine.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Generous bounds for a loaded 2-core machine.
constexpr int kDeliveryTimeoutMs = 20000;
constexpr int kPingLimitTimeoutMs = 40000;

QJsonObject object(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

QJsonObject eventJson(const char *text)
{
    return object(QByteArray(text));
}

QByteArray compact(const QJsonObject &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

// The bodies that reached the listener, as JSON objects.
QList<QJsonObject> received(const QSignalSpy &spy)
{
    QList<QJsonObject> bodies;
    for (const auto &arguments : spy)
        bodies.append(object(arguments.at(0).toByteArray()));
    return bodies;
}

bool hasMarker(const QSignalSpy &spy, const QString &marker)
{
    for (const QJsonObject &body : received(spy)) {
        if (body.value(QStringLiteral("marker")).toString() == marker)
            return true;
    }
    return false;
}

} // namespace

class EventChannelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pushesReachListeners_data();
    void pushesReachListeners();
    void replayedMessagesAreFiltered();
    void newSessionIsANewChannel();
    void binaryFramesAreDropped();
    void percentEncodedBodiesDecode();
    void badInputKeepsChannelUp_data();
    void badInputKeepsChannelUp();
    void pingRoundTrip();
    void pausedServerAbortsAndReconnects();
    void lostEchoesAbortChannel();
    void watchdog_data();
    void watchdog();
    void lostChannelIsNotReady_data();
    void lostChannelIsNotReady();
    void storedEventId_data();
    void storedEventId();
    void tlsChannelTrustsOnlyItsRoot();
    void cleanup();

private:
    // A logged-in client with a connected channel, or a failed test.
    bool connectClient(ChannelClient &client,
                       const vorlane::ApiClient::ChannelTimings &timings = {});

    EventServers m_servers;
};

void EventChannelTest::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
}

bool EventChannelTest::connectClient(ChannelClient &client,
                                     const vorlane::ApiClient::ChannelTimings &timings)
{
    QString error;
    if (!client.create(m_servers, timings, &error) || !client.connectChannel(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void EventChannelTest::pushesReachListeners_data()
{
    QTest::addColumn<QJsonObject>("event");

    QTest::newRow("message") << eventJson(R"({"why":"message"})");
    QTest::newRow("service message") << eventJson(R"({"why":"signalmessage"})");
    QTest::newRow("profile") << eventJson(R"({"why":"profile_update","name":"Ada"})");
    QTest::newRow("friend request") << eventJson(R"({"why":"friend_request","id":7})");
    QTest::newRow("blocks") << eventJson(R"({"why":"blocks_list_update"})");
    QTest::newRow("group") << eventJson(R"({"why":"invite","groupudid":"G-1"})");
    QTest::newRow("call") << eventJson(R"({"why":"incoming","session":"S-1"})");
    QTest::newRow("sync") << eventJson(R"({"why":"syncStateChanged","state":2})");
    QTest::newRow("text with percent and unicode")
        << eventJson("{\"why\":\"profile\",\"name\":\"50% \xc3\xa9\"}");
}

void EventChannelTest::pushesReachListeners()
{
    QFETCH(QJsonObject, event);
    ChannelClient client;
    QVERIFY(connectClient(client));
    QSignalSpy first(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    QSignalSpy second(client.api(), &vorlane::ApiClient::longPollMessageReceived);

    // Through the server's own push path: queued for the user, published on its token.
    const QString pkHash = QString::fromLatin1(client.manager()->cryptoEngine()->pkHash());
    controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/push"),
                QJsonObject {{QStringLiteral("to"), pkHash}, {QStringLiteral("event"), event}});

    QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(object(first.at(0).at(0).toByteArray()), event);
    QCOMPARE(second.count(), 1);
    // Nothing else (self-ping echoes included) reaches the listeners.
    QTest::qWait(2500);
    QCOMPARE(first.count(), 1);
}

void EventChannelTest::replayedMessagesAreFiltered()
{
    ChannelClient client;
    QVERIFY(connectClient(client));
    const QString session = client.api()->channelSession();
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);

    QCOMPARE(m_servers.publish(session, compact(eventJson(R"({"why":"a"})"))) / 100, 2);
    QCOMPARE(m_servers.publish(session, compact(eventJson(R"({"why":"b"})"))) / 100, 2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kDeliveryTimeoutMs);

    // A new subscription gets nchan's buffered messages again, oldest first.
    LogCapture log(LogCapture::PassOn);
    client.api()->startLongPoll();
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->getWsConnected(), kDeliveryTimeoutMs);
    QCOMPARE(m_servers.publish(session, compact(eventJson(R"({"why":"c"})"))) / 100, 2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kDeliveryTimeoutMs);
    QTest::qWait(1000);

    QStringList whys;
    for (const QJsonObject &body : received(spy))
        whys.append(body.value(QStringLiteral("why")).toString());
    QCOMPARE(whys.join(QLatin1Char(',')), QStringLiteral("a,b,c"));
    QVERIFY(log.contains(QStringLiteral("Received old message, ignoring")));
}

void EventChannelTest::newSessionIsANewChannel()
{
    // A stored id ahead of every id the channel gives: the first session's events count as old.
    ChannelClient client;
    client.account().setWsLastMessageId(QStringLiteral("4102444000:0"));
    QVERIFY(connectClient(client));
    const QString first = client.api()->channelSession();
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    LogCapture log(LogCapture::PassOn);
    QCOMPARE(m_servers.publish(first, compact(eventJson(R"({"why":"a"})"))) / 100, 2);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Received old message, ignoring")),
                             kDeliveryTimeoutMs);

    // Another login is another session, whose channel counts its ids afresh.
    client.api()->logIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->isLoggedIn() && client.api()->channelSession() != first,
                             kDeliveryTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->getWsConnected(), kDeliveryTimeoutMs);
    QCOMPARE(m_servers.publish(client.api()->channelSession(), compact(eventJson(R"({"why":"b"})")))
                 / 100,
             2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(received(spy).first().value(QStringLiteral("why")).toString(), QStringLiteral("b"));
}

void EventChannelTest::binaryFramesAreDropped()
{
    ChannelClient client;
    QVERIFY(connectClient(client));
    const QString session = client.api()->channelSession();
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    LogCapture log(LogCapture::PassOn);

    // nchan sends bodies of a non-text type as binary frames.
    QCOMPARE(m_servers.publish(session, compact(eventJson(R"({"why":"binary"})")),
                               "application/octet-stream")
                 / 100,
             2);
    QCOMPARE(m_servers.publish(session, compact(eventJson(R"({"why":"text"})"))) / 100, 2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(object(spy.at(0).at(0).toByteArray()).value(QStringLiteral("why")).toString(),
             QStringLiteral("text"));
    QVERIFY(log.contains(QStringLiteral("binaryMessageReceived")));
}

void EventChannelTest::percentEncodedBodiesDecode()
{
    ChannelClient client;
    QVERIFY(connectClient(client));
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);

    const QByteArray event = "{\"why\":\"profile\",\"name\":\"\xc3\xa9 x\"}";
    QCOMPARE(
        m_servers.publish(client.api()->channelSession(), event.toPercentEncoding(), "text/plain")
            / 100,
        2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(spy.at(0).at(0).toByteArray(), event);
}

void EventChannelTest::badInputKeepsChannelUp_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("garbage json") << QByteArray("{\"why\": \"x\", oops") << "is not a JSON object";
    QTest::newRow("json array") << QByteArray("[1,2,3]") << "is not a JSON object";
    QTest::newRow("plain text") << QByteArray("hello") << "is not a JSON object";
    // Line feeds in a body: the forged id must not silence the events after it.
    QTest::newRow("forged meta lines")
        << QByteArray("x\nid: 4000000000:0\ncontent-type: text/plain\n\n{\"why\":\"forged\"}")
        << "is not a JSON object";
    QTest::newRow("huge frame") << (QByteArray("{\"why\":\"big\",\"pad\":\"")
                                    + QByteArray(2 * 1024 * 1024, 'a') + QByteArray("\"}"))
                                << "too large, ignoring";
}

void EventChannelTest::badInputKeepsChannelUp()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, logLine);
    ChannelClient client;
    QVERIFY(connectClient(client));
    const QString session = client.api()->channelSession();
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);
    QSignalSpy connectedChanged(client.api(), &vorlane::ApiClient::wsConnectedChanged);
    LogCapture log(LogCapture::PassOn);

    QCOMPARE(m_servers.publish(session, body, "text/plain") / 100, 2);
    QCOMPARE(
        m_servers.publish(session, compact(eventJson(R"({"why":"after","marker":"m"})"))) / 100, 2);
    QTRY_VERIFY_WITH_TIMEOUT(hasMarker(spy, QStringLiteral("m")), kDeliveryTimeoutMs);

    QCOMPARE(spy.count(), 1);
    QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QVERIFY(client.api()->getWsConnected());
    QCOMPARE(reconnected.count(), 0);
    QCOMPARE(connectedChanged.count(), 0);
}

void EventChannelTest::pingRoundTrip()
{
    ChannelClient client;
    QVERIFY(connectClient(client));
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    LogCapture log(LogCapture::PassOn);

    // Three ticks: each sends a ping and a self-ping, and both answers come back in time.
    QTest::qWait(3 * client.api()->channelTimings().pingIntervalMs + 500);
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->pingRetries() == 0
                                 && client.api()->pingSelfRetries() == 0,
                             kDeliveryTimeoutMs);
    QVERIFY(client.api()->getWsConnected());
    // The echoes are consumed by the channel, never handed on.
    QCOMPARE(spy.count(), 0);
    QVERIFY(!log.contains(QStringLiteral("retries limit")));
}

void EventChannelTest::pausedServerAbortsAndReconnects()
{
    ChannelClient client;
    QVERIFY(connectClient(client));
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    LogCapture log(LogCapture::PassOn);

    QVERIFY(m_servers.pauseNginx());
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Ping retries limit of 3 was exceeded")),
                             kPingLimitTimeoutMs);
    // The fourth unanswered tick aborts, the self-ping of that tick not sent: the counts stay
    // until the channel connects again.
    QCOMPARE(client.api()->pingRetries(), vorlane::ApiClient::kPingRetriesLimit + 1);
    QCOMPARE(client.api()->pingSelfRetries(), vorlane::ApiClient::kPingRetriesLimit);
    QVERIFY(!client.api()->getWsConnected());
    QVERIFY(!client.manager()->isOnline());
    QVERIFY(m_servers.resumeNginx());

    QTRY_COMPARE_WITH_TIMEOUT(reconnected.count(), 1,
                              client.api()->channelTimings().reconnectMs + kDeliveryTimeoutMs);
    QVERIFY(client.api()->getWsConnected());
    QVERIFY(client.manager()->isOnline());
    QCOMPARE(
        m_servers.publish(client.api()->channelSession(), compact(eventJson(R"({"why":"back"})")))
            / 100,
        2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kDeliveryTimeoutMs);
}

void EventChannelTest::lostEchoesAbortChannel()
{
    // Pongs come back, but the self-pings are accepted and never published.
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error, m_servers.lossyUrl()), qPrintable(error));
    LogCapture log(LogCapture::PassOn);
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);

    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(QStringLiteral("Ping self retries limit of 3 was exceeded")),
        kPingLimitTimeoutMs);
    QCOMPARE(client.api()->pingSelfRetries(), vorlane::ApiClient::kPingRetriesLimit + 1);
    QVERIFY(!log.contains(QStringLiteral("Ping retries limit")));
    // The loss is recovered like any other.
    QTRY_VERIFY_WITH_TIMEOUT(reconnected.count() >= 1,
                             client.api()->channelTimings().reconnectMs + kDeliveryTimeoutMs);
}

void EventChannelTest::watchdog_data()
{
    QTest::addColumn<int>("pingIntervalMs");
    QTest::addColumn<int>("watchdogMs");
    QTest::addColumn<bool>("fires");

    // No ticks, so no echoes: the channel is silent.
    QTest::newRow("silent channel") << 600000 << 3000 << true;
    // Self-ping echoes are text frames: they keep the watchdog quiet.
    QTest::newRow("echoes keep it quiet") << 1000 << 8000 << false;
}

void EventChannelTest::watchdog()
{
    QFETCH(int, pingIntervalMs);
    QFETCH(int, watchdogMs);
    QFETCH(bool, fires);
    ChannelClient client;
    QString error;
    vorlane::ApiClient::ChannelTimings timings;
    timings.pingIntervalMs = pingIntervalMs;
    timings.watchdogMs = watchdogMs;
    QVERIFY2(client.create(m_servers, timings, &error), qPrintable(error));
    // Before the first open only the wish is kept; the first open starts the watchdog.
    client.api()->startWsReconnectTimer(true);
    QSignalSpy hack(client.api(), &vorlane::ApiClient::wsReconnectHackChanged);
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);
    QSignalSpy hackReconnected(client.api(), &vorlane::ApiClient::wsHackReconnected);
    QVERIFY2(client.connectChannel(&error), qPrintable(error));

    if (!fires) {
        QTest::qWait(2 * watchdogMs);
        QCOMPARE(hack.count(), 0);
        QVERIFY(client.api()->getWsConnected());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->wsReconnectHack(), watchdogMs + kDeliveryTimeoutMs);
    // The loss set the reconnecting flag: the next connection is a plain reconnect.
    QTRY_COMPARE_WITH_TIMEOUT(reconnected.count(), 1, timings.reconnectMs + kDeliveryTimeoutMs);
    QCOMPARE(hackReconnected.count(), 0);
    QVERIFY(client.api()->getWsConnected());
    // Ready again clears the flag.
    client.api()->setReady(true);
    QTRY_VERIFY_WITH_TIMEOUT(!client.api()->wsReconnectHack(), kDeliveryTimeoutMs);
}

void EventChannelTest::lostChannelIsNotReady_data()
{
    QTest::addColumn<bool>("watchdogFirst");
    // nginx stops: the channel is lost at once, the watchdog would fire on no channel.
    QTest::newRow("lost channel") << false;
    // nginx pauses, the watchdog aborts the silent channel, and its reconnect meets a stopped
    // nginx.
    QTest::newRow("watchdog reconnect refused") << true;
}

// What the connection banner takes for ready (the manager ready, or a watchdog reconnect under
// way) is false for as long as the server is gone, and the channel comes back with it.
void EventChannelTest::lostChannelIsNotReady()
{
    QFETCH(bool, watchdogFirst);
    ChannelClient client;
    QString error;
    vorlane::ApiClient::ChannelTimings timings;
    // No ticks: only the watchdog acts on a silent channel.
    timings.pingIntervalMs = 600000;
    timings.watchdogMs = 3000;
    QVERIFY2(client.create(m_servers, timings, &error), qPrintable(error));
    client.api()->startWsReconnectTimer(true);
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    client.api()->setReady(true);
    const auto bannerReady = [&client] {
        return client.manager()->isReady() || client.api()->wsReconnectHack();
    };
    QVERIFY(bannerReady());

    if (watchdogFirst) {
        QVERIFY(m_servers.pauseNginx());
        QTRY_VERIFY_WITH_TIMEOUT(client.api()->wsReconnectHack(),
                                 timings.watchdogMs + kDeliveryTimeoutMs);
    }
    QVERIFY(m_servers.stopNginx());
    QTRY_VERIFY_WITH_TIMEOUT(!bannerReady(), kDeliveryTimeoutMs);
    // Three watchdog periods and more than one reconnect: the loss stays shown.
    for (QDeadlineTimer gone(3 * timings.watchdogMs + timings.reconnectMs); !gone.hasExpired();) {
        QVERIFY(!bannerReady());
        QTest::qWait(100);
    }
    QVERIFY(!client.api()->getWsConnected());

    QVERIFY(m_servers.startNginx());
    QTRY_VERIFY_WITH_TIMEOUT(client.api()->getWsConnected(),
                             timings.reconnectMs + 2 * kDeliveryTimeoutMs);
}

void EventChannelTest::storedEventId_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("kept") << "1700000000:5"
                          << "1700000000:5";
    QTest::newRow("beyond 2100 starts at zero") << "4102444801:3"
                                                << "0:0";
    QTest::newRow("2100 itself is kept") << "4102444800:1"
                                         << "4102444800:1";
    QTest::newRow("stored time is not cut") << "1700000000123:1"
                                            << "0:0";
    QTest::newRow("no colon") << "garbage"
                              << "0:0";
    QTest::newRow("unset") << QString() << "0:0";
}

void EventChannelTest::storedEventId()
{
    QFETCH(QString, stored);
    MemoryAccount account;
    QVERIFY(account.createKeys());
    account.setNetworkProviderAddress(QStringLiteral("http://127.0.0.1:1"));
    account.setNetworkDefaultAddress(m_servers.url());
    account.setWsLastMessageId(stored);
    vorlane::NetworkManager manager(&account);
    QTEST(manager.api()->lastEventId().toString(), "loaded");
}

void EventChannelTest::tlsChannelTrustsOnlyItsRoot()
{
    // The trusted root beside the system's: the test root stands in for the built-in one.
    qputenv("VORLANE_ROOT_CA_FILE", m_servers.rootCaPath().toLocal8Bit());
    ChannelClient client;
    QString error;
    QVERIFY2(client.create(m_servers, {}, &error, m_servers.tlsUrl()), qPrintable(error));
    QVERIFY2(client.connectChannel(&error), qPrintable(error));
    QCOMPARE(client.api()->longPollUrl(), m_servers.tlsUrl());
    QSignalSpy spy(client.api(), &vorlane::ApiClient::longPollMessageReceived);
    QCOMPARE(
        m_servers.publish(client.api()->channelSession(), compact(eventJson(R"({"why":"tls"})")))
            / 100,
        2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kDeliveryTimeoutMs);

    // Without that root the certificate is refused, never overridden...
    qunsetenv("VORLANE_ROOT_CA_FILE");
    LogCapture log(LogCapture::PassOn);
    QSignalSpy reconnected(client.api(), &vorlane::ApiClient::wsReconnected);
    client.api()->startLongPoll();
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("ssl errors:")), kDeliveryTimeoutMs);
    QTest::qWait(client.api()->channelTimings().reconnectMs + 1000);
    QVERIFY(!client.api()->getWsConnected());
    QCOMPARE(reconnected.count(), 0);

    // ... and the reconnect loop gets through once it is trusted again.
    qputenv("VORLANE_ROOT_CA_FILE", m_servers.rootCaPath().toLocal8Bit());
    QTRY_COMPARE_WITH_TIMEOUT(reconnected.count(), 1,
                              client.api()->channelTimings().reconnectMs + kDeliveryTimeoutMs);
    QVERIFY(client.api()->getWsConnected());
}

void EventChannelTest::cleanup()
{
    qunsetenv("VORLANE_ROOT_CA_FILE");
    // A TLS address the proxy selector found must not be the next client's address.
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QFile::remove(cache.filePath(QStringLiteral("connection")));
}

VORLANE_TEST_MAIN(EventChannelTest)
#include "EventChannelTest.moc"
