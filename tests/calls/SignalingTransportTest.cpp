// The signalling pair against real nginx with nchan: the URL forms, the queue while the
// publication socket is down, delivery of binary frames with nchan's meta header, text frames
// ignored, the pair closed and reopened when the server stops answering pings (nginx paused
// and resumed), the initial connection check, TLS, and destruction.
#include "calls/SignalingTransport.h"
#include "ChannelListener.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QTcpServer>
#include <QtTest>

using vorlane::calls::SignalingTransport;

namespace {

// An upper bound, not a delay: the QTRY macros and QSignalSpy::wait() return as soon as their
// condition holds, so the full time is spent only when a case fails.
constexpr int kConnectTimeoutMs = 20000;

// The two sockets connect independently and in either order, so the cases poll this instead of
// waiting for one signal after the other. A spy counts only what is emitted after its
// construction.
bool bothConnected(QSignalSpy &subscription, QSignalSpy &publication)
{
    return subscription.count() > 0 && publication.count() > 0;
}

} // namespace

// The servers are shared by the whole class, so the cases that open a transport take a new session
// id to keep their channels apart.
class SignalingTransportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void urls_data();
    void urls();
    void queuedUntilConnected();
    void framesDelivered();
    void pausedServerClosesAndReopensThePair();
    void initialConnectionCheck();
    void tls();
    void destructionIsSilent();

private:
    EventServers m_servers;
    int m_sessionNumber = 0;
    QString newSession() { return QStringLiteral("pair-%1").arg(++m_sessionNumber); }
};

// When this fails QtTest runs none of the test functions, so they can rely on started servers.
void SignalingTransportTest::initTestCase()
{
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
}

// Runs after each test function, also when a failed check made it return early. A tls() that stops
// halfway therefore leaves no root certificate setting behind for the next case.
void SignalingTransportTest::cleanup()
{
    qunsetenv("VORLANE_ROOT_CA_FILE");
}

// The rows pin two rules. A side publishes on the channel named after its own role and subscribes
// to the one named after the other role, which is what joins the two ends. The scheme follows the
// address: https gives wss, while http and an address without a scheme give ws.
void SignalingTransportTest::urls_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("publication");
    QTest::addColumn<QString>("subscription");

    QTest::newRow("https, initiator")
        << "https://h" << int(SignalingTransport::Initiator) << "wss://h/pub?session=S-initiator"
        << "wss://h/sub?session=S-receiver";
    QTest::newRow("https, receiver")
        << "https://h" << int(SignalingTransport::Receiver) << "wss://h/pub?session=S-receiver"
        << "wss://h/sub?session=S-initiator";
    QTest::newRow("http keeps its port") << "http://h:8080" << int(SignalingTransport::Initiator)
                                         << "ws://h:8080/pub?session=S-initiator"
                                         << "ws://h:8080/sub?session=S-receiver";
    // With neither scheme nor port the default port 7655 is filled in; the next row shows that a
    // port given without a scheme is kept.
    QTest::newRow("bare host") << "h" << int(SignalingTransport::Receiver)
                               << "ws://h:7655/pub?session=S-receiver"
                               << "ws://h:7655/sub?session=S-initiator";
    QTest::newRow("host and port")
        << "h:9000" << int(SignalingTransport::Initiator) << "ws://h:9000/pub?session=S-initiator"
        << "ws://h:9000/sub?session=S-receiver";
}

void SignalingTransportTest::urls()
{
    QFETCH(QString, address);
    QFETCH(int, type);
    const auto role = SignalingTransport::SignalingTransportType(type);
    QTEST(SignalingTransport::publicationUrl(address, QStringLiteral("S"), role), "publication");
    QTEST(SignalingTransport::subscriptionUrl(address, QStringLiteral("S"), role), "subscription");
}

void SignalingTransportTest::queuedUntilConnected()
{
    const QString session = newSession();
    ChannelListener listener;
    // The transport below is the initiator, so what it sends appears on the -initiator channel.
    QVERIFY(listener.listen(m_servers, session + QStringLiteral("-initiator")));
    SignalingTransport transport(session, SignalingTransport::Initiator, m_servers.url(), nullptr);
    QStringList order;
    connect(&transport, &SignalingTransport::publicationWebSocketConnected, this, [&] {
        order.append(QStringLiteral("connected"));
        // Queued by a receiver of the signal: leaves after the older ones.
        transport.sendData(R"({"request":{"id":3,"requestType":"third"}})");
    });
    connect(&transport, &SignalingTransport::pendingFinished, this,
            [&order] { order.append(QStringLiteral("pendingFinished")); });
    // The event loop has not run since the transport was built, so no connection can have been
    // reported yet and both messages have to wait in the queue.
    transport.sendData(R"({"request":{"id":1,"requestType":"first"}})");
    transport.sendData(R"({"request":{"id":2,"requestType":"second"}})");

    QTRY_COMPARE_WITH_TIMEOUT(
        listener.types(),
        (QStringList {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}),
        kConnectTimeoutMs);
    // One pendingFinished is expected for all three messages: the third joins the queue while the
    // connected signal is still being delivered, so it belongs to the same flush. A signal per
    // message, or one sent before the connection is announced, would break this comparison.
    QCOMPARE(order, (QStringList {QStringLiteral("connected"), QStringLiteral("pendingFinished")}));
    // Once connected, a message goes out at once.
    transport.sendData(R"({"request":{"id":4,"requestType":"fourth"}})");
    QTRY_COMPARE_WITH_TIMEOUT(listener.types().size(), 4, kConnectTimeoutMs);
}

void SignalingTransportTest::framesDelivered()
{
    const QString session = newSession();
    SignalingTransport transport(session, SignalingTransport::Receiver, m_servers.url(), nullptr);
    QSignalSpy connected(&transport, &SignalingTransport::subscriptionWebSocketConnected);
    QSignalSpy frames(&transport, &SignalingTransport::readyRead);
    QVERIFY(connected.wait(kConnectTimeoutMs));
    QVERIFY(transport.isSubscriptionWebSocketConnected());

    const QByteArray body = R"({"request":{"id":9,"requestType":"pickup"}})";
    // Integer division keeps just the class of the HTTP status, so any 2xx answer passes: 201 /
    // 100 and 202 / 100 are both 2.
    QCOMPARE(
        m_servers.publish(session + QStringLiteral("-initiator"), body, "application/octet-stream")
            / 100,
        2);
    // A text frame (a text body) is not the other side's signalling.
    QCOMPARE(m_servers.publish(session + QStringLiteral("-initiator"), "plain text", "text/plain")
                 / 100,
             2);
    // This second binary message follows the text one, so its arrival shows that the subscription
    // went on working past the ignored frame.
    QCOMPARE(
        m_servers.publish(session + QStringLiteral("-initiator"), body, "application/octet-stream")
            / 100,
        2);
    QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 2, kConnectTimeoutMs);
    const QByteArray frame = frames.first().first().toByteArray();
    QVERIFY2(frame.startsWith("id: "), frame.constData());
    QVERIFY(frame.endsWith("\n\n" + body));
    // The wait above ends the moment the count reaches 2, which would also happen if the text
    // frame had been reported and the last message were still on its way. The pause gives such a
    // third frame time to arrive before the count is checked again.
    QTest::qWait(300);
    QCOMPARE(frames.count(), 2);
}

void SignalingTransportTest::pausedServerClosesAndReopensThePair()
{
    const QString session = newSession();
    ChannelListener listener;
    QVERIFY(listener.listen(m_servers, session + QStringLiteral("-initiator")));
    SignalingTransport transport(session, SignalingTransport::Initiator, m_servers.url(), nullptr);
    QSignalSpy subscribed(&transport, &SignalingTransport::subscriptionWebSocketConnected);
    QSignalSpy published(&transport, &SignalingTransport::publicationWebSocketConnected);
    QSignalSpy subscriptionLost(&transport, &SignalingTransport::subscriptionWebSocketDisconnected);
    QSignalSpy publicationLost(&transport, &SignalingTransport::publicationWebSocketDisconnected);
    // Both sockets have to be up before the pause, so that the missing ping answers are what ends
    // the connection and not a failed opening.
    QTRY_VERIFY_WITH_TIMEOUT(bothConnected(subscribed, published), kConnectTimeoutMs);

    LogCapture log(LogCapture::PassOn);
    QVERIFY(m_servers.pauseNginx());
    // Pings at 2, 4 and 6 s go unanswered; the fourth tick closes the pair.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Ping retries limit of 3 was exceeded")),
                             3 * SignalingTransport::kPingIntervalMs + 6000);
    // The pair has already been given up at this point and the server is still paused, so the
    // message has to survive in the queue until a new publication socket opens.
    transport.sendData(R"({"request":{"id":5,"requestType":"whilePaused"}})");
    QVERIFY(m_servers.resumeNginx());

    QTRY_VERIFY_WITH_TIMEOUT(subscriptionLost.count() > 0 && publicationLost.count() > 0, 15000);
    // Exactly 2 means the first connection plus one reopening. If the pair were lost and opened
    // again, the counts would pass 2 and the case could fail.
    QTRY_VERIFY_WITH_TIMEOUT(subscribed.count() == 2 && published.count() == 2,
                             SignalingTransport::kReconnectMs + 15000);
    // The message sent while the server slept goes out on the new publication socket.
    QTRY_COMPARE_WITH_TIMEOUT(listener.types(), QStringList {QStringLiteral("whilePaused")},
                              kConnectTimeoutMs);
}

void SignalingTransportTest::initialConnectionCheck()
{
    // A port nothing listens on: both sockets fail and keep retrying.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // The system picked a free port for the listener. It has to be read before close(), because
    // serverPort() returns 0 afterwards.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // The capture starts before the transport exists and the spy right after, with no event loop
    // run in between, so log lines and signals cover the same attempts and can be compared.
    LogCapture log(LogCapture::PassOn);
    SignalingTransport transport(newSession(), SignalingTransport::Initiator, address, nullptr);
    QSignalSpy lost(&transport, &SignalingTransport::subscriptionWebSocketDisconnected);
    transport.sendData("queued");
    // A fixed wait, since the case counts what happened up to a moment after the check fired. If
    // two openings failed by then, the log holds two disconnection lines and the spy three
    // signals.
    QTest::qWait(SignalingTransport::kInitialConnectionMs + 1500);
    // Each failed opening reports its disconnection; the check adds one of its own.
    QCOMPARE(lost.count(), log.matching(QStringLiteral("Subscription WS disconnected")).size() + 1);
    // A second error shows that the transport tried again after the first failure.
    QVERIFY(log.matching(QStringLiteral("Subscription WS error:")).size() >= 2);
    QVERIFY(log.contains(QStringLiteral("Publication WS error:")));
    // The session's channel name never reaches the log.
    QVERIFY(!log.contains(QStringLiteral("session=")));
}

void SignalingTransportTest::tls()
{
    const QString session = newSession();
    // Set before the listener and transport are built, and removed only after the block has
    // destroyed both, so the first half runs entirely with the test root in place.
    qputenv("VORLANE_ROOT_CA_FILE", m_servers.rootCaPath().toLocal8Bit());
    {
        ChannelListener listener;
        QVERIFY(listener.listen(m_servers, session + QStringLiteral("-receiver")));
        SignalingTransport transport(session, SignalingTransport::Receiver, m_servers.tlsUrl(),
                                     nullptr);
        transport.sendData(R"({"request":{"id":1,"requestType":"overTls"}})");
        QTRY_COMPARE_WITH_TIMEOUT(listener.types(), QStringList {QStringLiteral("overTls")},
                                  kConnectTimeoutMs);
    }
    // A certificate that does not chain to a trusted root is never accepted.
    qunsetenv("VORLANE_ROOT_CA_FILE");
    LogCapture log(LogCapture::PassOn);
    SignalingTransport transport(session, SignalingTransport::Receiver, m_servers.tlsUrl(),
                                 nullptr);
    QSignalSpy connected(&transport, &SignalingTransport::subscriptionWebSocketConnected);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Subscription WS error:")),
                             kConnectTimeoutMs);
    // Checked once the error has been logged, so zero means the connection was refused and not
    // that it was still being set up.
    QCOMPARE(connected.count(), 0);
}

void SignalingTransportTest::destructionIsSilent()
{
    auto *transport = new SignalingTransport(newSession(), SignalingTransport::Initiator,
                                             m_servers.url(), nullptr);
    QSignalSpy subscribed(transport, &SignalingTransport::subscriptionWebSocketConnected);
    QSignalSpy published(transport, &SignalingTransport::publicationWebSocketConnected);
    // Without two open sockets the deletion would have no connection to drop, and the silence
    // checked below would prove little.
    QTRY_VERIFY_WITH_TIMEOUT(bothConnected(subscribed, published), kConnectTimeoutMs);
    bool lost = false;
    connect(transport, &SignalingTransport::subscriptionWebSocketDisconnected, this,
            [&lost] { lost = true; });
    connect(transport, &SignalingTransport::publicationWebSocketDisconnected, this,
            [&lost] { lost = true; });
    LogCapture log;
    delete transport;
    // Running the event loop for a while lets any late socket event surface before the flag is
    // read.
    QTest::qWait(300);
    QVERIFY(!lost);
    QVERIFY(log.contains(QStringLiteral("Signaling transport destroyed")));
}

VORLANE_TEST_MAIN(SignalingTransportTest)
#include "SignalingTransportTest.moc"
