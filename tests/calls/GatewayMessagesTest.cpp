// The group call transport against a gateway the test scripts itself on a loopback port,
// answering in the real gateway's indented form: answers the real gateway gives only in
// states that are hard to reach with it, a lost feed handle, own handle or session while a
// feed is being subscribed or is subscribed.
#include "CallTestSupport.h"
#include "calls/ConferenceCallTransport.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <memory>

using vorlane::calls::ConferenceCallTransport;
using vorlane::calls::WebRtcCall;

namespace {

constexpr int kGatewayWaitMs = 10000;
constexpr qint64 kRoom = 4711;
constexpr qint64 kOwnFeed = 31;
constexpr qint64 kFeed = 52;

// One client at a time; every request is kept until the test takes it.
class ScriptedGateway : public QObject
{
public:
    ScriptedGateway() : m_server(QStringLiteral("gateway"), QWebSocketServer::NonSecureMode)
    {
        m_server.setSupportedSubprotocols({QStringLiteral("janus-protocol")});
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_client->setParent(this); // the server hands it over without an owner
            connect(m_client, &QWebSocket::textMessageReceived, this, [this](const QString &m) {
                m_requests.append(QJsonDocument::fromJson(m.toUtf8()).object());
            });
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()); }

    // The first request not taken yet of that kind ("janus", and body.request when given),
    // once it came; empty when none did in time. Keepalives are left alone.
    QJsonObject take(const QString &janus, const QString &bodyRequest = QString())
    {
        QJsonObject found;
        const bool came = QTest::qWaitFor(
            [&] {
                for (qsizetype i = 0; i < m_requests.size(); ++i) {
                    const QJsonObject &request = m_requests.at(i);
                    const QString body = request.value(QLatin1String("body"))
                                             .toObject()
                                             .value(QLatin1String("request"))
                                             .toString();
                    if (request.value(QLatin1String("janus")).toString() == janus
                        && (bodyRequest.isEmpty() || body == bodyRequest)) {
                        found = m_requests.takeAt(i);
                        return true;
                    }
                }
                return false;
            },
            kGatewayWaitMs);
        return came ? found : QJsonObject();
    }
    bool hasPending(const QString &janus) const
    {
        for (const QJsonObject &request : m_requests) {
            if (request.value(QLatin1String("janus")).toString() == janus)
                return true;
        }
        return false;
    }

    void answer(const QJsonObject &request, QJsonObject reply)
    {
        reply.insert(QStringLiteral("transaction"), request.value(QLatin1String("transaction")));
        m_client->sendTextMessage(
            QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Indented)));
    }
    void answerSuccess(const QJsonObject &request, qint64 id)
    {
        answer(request,
               {{QStringLiteral("janus"), QStringLiteral("success")},
                {QStringLiteral("data"), QJsonObject {{QStringLiteral("id"), id}}}});
    }
    void answerEvent(const QJsonObject &request, qint64 sender, const QJsonObject &data,
                     const QJsonObject &jsep = QJsonObject())
    {
        QJsonObject event {
            {QStringLiteral("janus"), QStringLiteral("event")},
            {QStringLiteral("sender"), sender},
            {QStringLiteral("plugindata"),
             QJsonObject {{QStringLiteral("plugin"), QStringLiteral("janus.plugin.videoroom")},
                          {QStringLiteral("data"), data}}}};
        if (!jsep.isEmpty())
            event.insert(QStringLiteral("jsep"), jsep);
        answer(request, event);
    }
    void answerError(const QJsonObject &request, int code)
    {
        answer(request,
               {{QStringLiteral("janus"), QStringLiteral("error")},
                {QStringLiteral("error"),
                 QJsonObject {{QStringLiteral("code"), code},
                              {QStringLiteral("reason"), QStringLiteral("forgotten")}}}});
    }

private:
    QWebSocketServer m_server;
    QWebSocket *m_client = nullptr;
    QList<QJsonObject> m_requests;
};

QJsonObject offer()
{
    return {{QStringLiteral("type"), QStringLiteral("offer")},
            {QStringLiteral("sdp"), QStringLiteral("v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n")}};
}

QJsonObject body(const QJsonObject &request)
{
    return request.value(QLatin1String("body")).toObject();
}

qint64 handleOf(const QJsonObject &request)
{
    return request.value(QLatin1String("handle_id")).toInteger();
}

} // namespace

class GatewayMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void feedHandleForgotten_data();
    void feedHandleForgotten();
    void ownHandleForgotten_data();
    void ownHandleForgotten();
    void sessionForgotten_data();
    void sessionForgotten();
    void sessionForgottenMeanwhile_data();
    void sessionForgottenMeanwhile();

private:
    // Session, own handle and join, the room listing the other publishers (kFeed alone unless
    // given).
    bool joinRoom(qint64 session, qint64 handle, const QList<qint64> &publishers = {kFeed});
    // The page reports the own media connected, which starts the subscriptions.
    void connectMedia();
    // The next subscriber attach is answered with handle; returns the subscriber join that
    // follows on it for kFeed, empty when none did.
    QJsonObject attachFeed(qint64 handle);
    // attachFeed, then the feed's offer, until the page is asked for its connection.
    bool subscribeFeed(qint64 handle);
    // The page answers the feed's offer and sends a candidate of its connection: the
    // "start" and "trickle" the gateway then holds, in this order.
    QList<QJsonObject> feedRequests();
    // The page sends a candidate of the own connection: the "trickle" the gateway then holds.
    QJsonObject ownTrickle();
    // Nothing more is sent but keepalives.
    bool quiet() const;

    std::unique_ptr<ScriptedGateway> m_gateway;
    TestCallEnvironment m_environment;
    std::unique_ptr<ConferenceCallTransport> m_transport;
    std::unique_ptr<FakeCallPage> m_page;
};

void GatewayMessagesTest::init()
{
    m_gateway = std::make_unique<ScriptedGateway>();
    QVERIFY(m_gateway->listen());
    m_environment.server = QStringLiteral("http://127.0.0.1:1");
    ConferenceCallTransport::Conference conference;
    conference.secret = QStringLiteral("secret");
    conference.pin = QStringLiteral("pin");
    conference.room = QString::number(kRoom);
    conference.mediaServer = m_gateway->url();
    conference.sessionId = QStringLiteral("{conference-scripted}");
    m_transport = std::make_unique<ConferenceCallTransport>(
        conference, QList<vorlane::calls::StunTurn>(), true, m_environment.myPkHash(true),
        &m_environment, nullptr);
    m_page = std::make_unique<FakeCallPage>(m_transport->webRtcCall());
    m_transport->webRtcCall()->channelReady();
}

void GatewayMessagesTest::cleanup()
{
    m_page.reset();
    m_transport.reset();
    m_gateway.reset();
}

bool GatewayMessagesTest::joinRoom(qint64 session, qint64 handle, const QList<qint64> &publishers)
{
    const QJsonObject create = m_gateway->take(QStringLiteral("create"));
    if (create.isEmpty())
        return false;
    m_gateway->answerSuccess(create, session);
    const QJsonObject attach = m_gateway->take(QStringLiteral("attach"));
    if (attach.isEmpty())
        return false;
    m_gateway->answerSuccess(attach, handle);
    const QJsonObject join = m_gateway->take(QStringLiteral("message"), QStringLiteral("join"));
    if (join.isEmpty() || handleOf(join) != handle
        || body(join).value(QLatin1String("ptype")).toString() != QLatin1String("publisher"))
        return false;
    m_gateway->answer(join, {{QStringLiteral("janus"), QStringLiteral("ack")}});
    QJsonArray listed;
    for (qint64 id : publishers)
        listed.append(
            QJsonObject {{QStringLiteral("id"), id},
                         {QStringLiteral("display"), QStringLiteral("other %1").arg(id)}});
    m_gateway->answerEvent(join, handle,
                           {{QStringLiteral("videoroom"), QStringLiteral("joined")},
                            {QStringLiteral("room"), kRoom},
                            {QStringLiteral("id"), kOwnFeed},
                            {QStringLiteral("publishers"), listed}});
    return QTest::qWaitFor(
        [&] { return m_transport->isJoined() && m_transport->publisherHandleId() == handle; },
        kGatewayWaitMs);
}

void GatewayMessagesTest::connectMedia()
{
    WebRtcCall *call = m_transport->webRtcCall();
    call->onIceStateChanged(WebRtcCall::IceChecking);
    call->onNewConnectionState(QStringLiteral("connected"));
}

QJsonObject GatewayMessagesTest::attachFeed(qint64 handle)
{
    const QJsonObject attach = m_gateway->take(QStringLiteral("attach"));
    if (attach.isEmpty())
        return {};
    m_gateway->answerSuccess(attach, handle);
    const QJsonObject join = m_gateway->take(QStringLiteral("message"), QStringLiteral("join"));
    const QJsonObject joinBody = body(join);
    if (handleOf(join) != handle
        || joinBody.value(QLatin1String("ptype")).toString() != QLatin1String("subscriber")
        || joinBody.value(QLatin1String("feed")).toInteger() != kFeed)
        return {};
    return join;
}

bool GatewayMessagesTest::subscribeFeed(qint64 handle)
{
    const qsizetype before = m_page->count(QStringLiteral("initializeSubscribePeerConnection"));
    const QJsonObject join = attachFeed(handle);
    if (join.isEmpty())
        return false;
    m_gateway->answerEvent(join, handle,
                           {{QStringLiteral("videoroom"), QStringLiteral("attached")},
                            {QStringLiteral("room"), kRoom},
                            {QStringLiteral("id"), kFeed}},
                           offer());
    return QTest::qWaitFor(
        [&] {
            return m_page->count(QStringLiteral("initializeSubscribePeerConnection")) == before + 1;
        },
        kGatewayWaitMs);
}

QList<QJsonObject> GatewayMessagesTest::feedRequests()
{
    WebRtcCall *call = m_transport->webRtcCall();
    const QString feed = QString::number(kFeed);
    call->onSubscribePeerConnectionCreated(feed);
    call->onSubscribeLocalSdpReady(feed, QStringLiteral("v=0\r\n"), false);
    call->onSubscribeNewIceCandidate(
        feed, QStringLiteral("0"),
        QStringLiteral("candidate:1 1 udp 2122260223 192.0.2.7 40000 typ host"), 0);
    return {m_gateway->take(QStringLiteral("message"), QStringLiteral("start")),
            m_gateway->take(QStringLiteral("trickle"))};
}

QJsonObject GatewayMessagesTest::ownTrickle()
{
    m_transport->webRtcCall()->onNewIceCandidate(
        QStringLiteral("0"),
        QStringLiteral("candidate:1 1 udp 2122260223 192.0.2.7 40000 typ host"), 0);
    return m_gateway->take(QStringLiteral("trickle"));
}

bool GatewayMessagesTest::quiet() const
{
    QTest::qWait(200);
    for (const char *janus : {"create", "attach", "message", "trickle"}) {
        if (m_gateway->hasPending(QLatin1String(janus)))
            return false;
    }
    return true;
}

void GatewayMessagesTest::feedHandleForgotten_data()
{
    QTest::addColumn<QString>("lost");
    QTest::addColumn<bool>("pageHadConnection");
    // The feed's requests, from its attach to those after the page made its connection.
    QTest::newRow("its attach") << "attach" << false;
    QTest::newRow("its subscriber join") << "join" << false;
    QTest::newRow("its start") << "start" << true;
    QTest::newRow("its trickle") << "trickle" << true;
}

void GatewayMessagesTest::feedHandleForgotten()
{
    QFETCH(QString, lost);
    QFETCH(bool, pageHadConnection);
    const qint64 session = 1001;
    const qint64 handle = 2001;
    QSignalSpy joined(m_transport.get(), &ConferenceCallTransport::participantJoined);
    QSignalSpy left(m_transport.get(), &ConferenceCallTransport::participantLeaved);
    QSignalSpy failed(m_transport.get(), &ConferenceCallTransport::unrecoverableError);
    QSignalSpy ended(m_transport.get(), &ConferenceCallTransport::callEnded);
    QVERIFY(joinRoom(session, handle));
    connectMedia();

    if (lost == QLatin1String("attach")) {
        const QJsonObject attach = m_gateway->take(QStringLiteral("attach"));
        QVERIFY(!attach.isEmpty());
        m_gateway->answerError(attach, 459);
    } else if (lost == QLatin1String("join")) {
        const QJsonObject join = attachFeed(3001);
        QVERIFY(!join.isEmpty());
        m_gateway->answerError(join, 459);
    } else {
        QVERIFY(subscribeFeed(3001));
        const QList<QJsonObject> requests = feedRequests();
        for (const QJsonObject &request : requests)
            QCOMPARE(handleOf(request), 3001);
        // Both went to the lost handle: the second 459 must not subscribe the feed twice.
        const bool startFirst = lost == QLatin1String("start");
        m_gateway->answerError(requests.at(startFirst ? 0 : 1), 459);
        m_gateway->answerError(requests.at(startFirst ? 1 : 0), 459);
    }

    // Only that feed is subscribed again, on a new handle; the own handle stays as it was.
    QVERIFY(subscribeFeed(3002));
    QVERIFY(quiet());
    QCOMPARE(m_page->count(QStringLiteral("subscribeUnpublished")), pageHadConnection ? 1 : 0);
    QCOMPARE(m_page->count(QStringLiteral("initializeSubscribePeerConnection")),
             pageHadConnection ? 2 : 1);
    QCOMPARE(m_transport->publisherHandleId(), handle);
    QCOMPARE(m_transport->gatewaySessionId(), session);
    QVERIFY(m_transport->isJoined());
    QCOMPARE(m_page->count(QStringLiteral("initializePeerConnection")), 1);
    QCOMPARE(m_transport->publisherIds(), (QList<qint64> {kFeed}));
    QCOMPARE(left.count(), 0);
    QCOMPARE(joined.count(), 2); // the other publisher and the own participant, once each
    QCOMPARE(failed.count() + ended.count(), 0);

    // The page's answer for the new connection goes out on the new handle.
    const QList<QJsonObject> requests = feedRequests();
    QCOMPARE(handleOf(requests.first()), 3002);
}

void GatewayMessagesTest::ownHandleForgotten_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("its publish") << "publish";
    QTest::newRow("its trickle") << "trickle";
}

void GatewayMessagesTest::ownHandleForgotten()
{
    QFETCH(QString, request);
    const qint64 handle = 2001;
    QSignalSpy left(m_transport.get(), &ConferenceCallTransport::participantLeaved);
    QSignalSpy failed(m_transport.get(), &ConferenceCallTransport::unrecoverableError);
    QVERIFY(joinRoom(1001, handle));
    connectMedia();
    // The feed's attach is still unanswered when the own handle is found lost.
    const QJsonObject feedAttach = m_gateway->take(QStringLiteral("attach"));
    QVERIFY(!feedAttach.isEmpty());

    QJsonObject sent;
    if (request == QLatin1String("publish")) {
        m_transport->webRtcCall()->onLocalSdpReady(QStringLiteral("v=0\r\n"), false);
        sent = m_gateway->take(QStringLiteral("message"), QStringLiteral("publish"));
    } else {
        sent = ownTrickle();
    }
    QCOMPARE(handleOf(sent), handle);
    m_gateway->answerError(sent, 459);

    // The own handle is attached again and joins again, in the same session.
    const QJsonObject attach = m_gateway->take(QStringLiteral("attach"));
    QVERIFY(!attach.isEmpty());
    m_gateway->answerSuccess(attach, 2002);
    const QJsonObject join = m_gateway->take(QStringLiteral("message"), QStringLiteral("join"));
    QCOMPARE(handleOf(join), 2002);
    QCOMPARE(body(join).value(QLatin1String("ptype")).toString(), QStringLiteral("publisher"));
    m_gateway->answerEvent(
        join, 2002,
        {{QStringLiteral("videoroom"), QStringLiteral("joined")},
         {QStringLiteral("room"), kRoom},
         {QStringLiteral("id"), kOwnFeed},
         {QStringLiteral("publishers"), QJsonArray {QJsonObject {{QStringLiteral("id"), kFeed}}}}});
    QTRY_VERIFY_WITH_TIMEOUT(m_transport->isJoined(), kGatewayWaitMs);
    QCOMPARE(m_transport->publisherHandleId(), 2002);
    QCOMPARE(m_transport->gatewaySessionId(), 1001);

    // The feed's subscription goes on where it was, once, and the page kept its connections.
    m_gateway->answerSuccess(feedAttach, 3001);
    const QJsonObject feedJoin = m_gateway->take(QStringLiteral("message"), QStringLiteral("join"));
    QCOMPARE(handleOf(feedJoin), 3001);
    QCOMPARE(body(feedJoin).value(QLatin1String("feed")).toInteger(), kFeed);
    QVERIFY(quiet());
    QCOMPARE(m_page->count(QStringLiteral("subscribeUnpublished")), 0);
    QCOMPARE(m_transport->publisherIds(), (QList<qint64> {kFeed}));
    QCOMPARE(left.count() + failed.count(), 0);

    // The own connection made for the new handle carries the microphone once it connects, and
    // the feed, subscribed already, is not subscribed again.
    QCOMPARE(m_page->count(QStringLiteral("initializePeerConnection")), 2);
    QCOMPARE(m_page->count(QStringLiteral("addAudioTrack")), 1);
    connectMedia();
    QCOMPARE(m_page->count(QStringLiteral("addAudioTrack")), 2);
    QVERIFY(quiet());
}

void GatewayMessagesTest::sessionForgotten_data()
{
    QTest::addColumn<bool>("feedFirst");
    // Both requests went out in the lost session; the second 458 must not rebuild it again.
    QTest::newRow("the feed's start first") << true;
    QTest::newRow("the own trickle first") << false;
}

void GatewayMessagesTest::sessionForgotten()
{
    QFETCH(bool, feedFirst);
    QSignalSpy failed(m_transport.get(), &ConferenceCallTransport::unrecoverableError);
    QSignalSpy ended(m_transport.get(), &ConferenceCallTransport::callEnded);
    QVERIFY(joinRoom(1001, 2001));
    connectMedia();
    QVERIFY(subscribeFeed(3001));
    const QJsonObject start = feedRequests().first();
    const QJsonObject trickle = ownTrickle();
    QCOMPARE(handleOf(trickle), 2001);
    m_gateway->answerError(feedFirst ? start : trickle, 458);
    m_gateway->answerError(feedFirst ? trickle : start, 458);

    // A new session, where the feed is re-learned from the join's list: the page closed the
    // feed's connection, and nothing is subscribed before the new own media is up.
    QVERIFY(joinRoom(1002, 2002));
    QCOMPARE(m_page->last(QStringLiteral("subscribeUnpublished")), (QVariantList {kFeed}));
    QCOMPARE(m_page->count(QStringLiteral("subscribeUnpublished")), 1);
    QCOMPARE(m_transport->gatewaySessionId(), 1002);
    QCOMPARE(m_transport->publisherIds(), (QList<qint64> {kFeed}));
    QCOMPARE(m_page->count(QStringLiteral("initializePeerConnection")), 2);
    QVERIFY(quiet());

    connectMedia();
    QVERIFY(subscribeFeed(3002));
    QVERIFY(quiet());
    QCOMPARE(m_page->count(QStringLiteral("initializeSubscribePeerConnection")), 2);
    QCOMPARE(m_page->count(QStringLiteral("addAudioTrack")), 2);
    QCOMPARE(handleOf(feedRequests().first()), 3002);
    QCOMPARE(failed.count() + ended.count(), 0);
}

void GatewayMessagesTest::sessionForgottenMeanwhile_data()
{
    QTest::addColumn<QString>("answered");
    // The keepalive is what finds a lost session when nothing else is sent.
    QTest::newRow("a keepalive") << "keepalive";
    QTest::newRow("the own trickle") << "trickle";
}

// The gateway forgot the session while two others were in the room: the session is rebuilt,
// and the one the new join no longer lists is reported gone, the other not.
void GatewayMessagesTest::sessionForgottenMeanwhile()
{
    QFETCH(QString, answered);
    constexpr qint64 kGone = 77;
    QSignalSpy left(m_transport.get(), &ConferenceCallTransport::participantLeaved);
    QSignalSpy failed(m_transport.get(), &ConferenceCallTransport::unrecoverableError);
    QVERIFY(joinRoom(1001, 2001, {kFeed, kGone}));
    QCOMPARE(m_transport->publisherIds(), (QList<qint64> {kFeed, kGone}));
    QJsonObject sent;
    if (answered == QLatin1String("keepalive")) {
        m_transport->sendKeepAlive();
        sent = m_gateway->take(QStringLiteral("keepalive"));
    } else {
        sent = ownTrickle();
    }
    QVERIFY(!sent.isEmpty());
    m_gateway->answerError(sent, 458);

    QVERIFY(joinRoom(1002, 2002, {kFeed}));
    QCOMPARE(m_transport->gatewaySessionId(), 1002);
    QCOMPARE(m_transport->publisherIds(), (QList<qint64> {kFeed}));
    QCOMPARE(left.count(), 1);
    QCOMPARE(left.first().first().toLongLong(), kGone);
    QCOMPARE(failed.count(), 0);
    QVERIFY(quiet());
}

VORLANE_TEST_MAIN(GatewayMessagesTest)
#include "GatewayMessagesTest.moc"
