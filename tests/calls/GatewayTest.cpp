// The group call transport against Debian's Janus with its video room plugin (one gateway per
// run, tests/support/janus_gateway.py): joining with the right and a wrong pin, a gateway
// that forgot the session (458) or the handle (459), a feed the room does not have (428), the
// hang-up, and, with real media over aiortc peers, a second participant heard, talking and
// leaving. The run moves into a network namespace with a veth pair first, so that the
// gateway and the peers find non-loopback host candidates; where the machine does not allow
// that, the media case is skipped.
#include "AiortcCallPage.h"
#include "CallTestSupport.h"
#include "calls/ConferenceCallTransport.h"
#include "support/JanusGateway.h"
#include "support/JsonLineProcess.h"
#include "support/LogCapture.h"
#include "support/NetworkNamespace.h"
#include "support/TestMain.h"

#include <QTcpServer>
#include <QtTest>

#include <memory>

using vorlane::calls::ConferenceCallTransport;
using vorlane::calls::WebRtcCall;

namespace {

// Limit for one signalling step with the gateway. The QTRY macros poll and go on as soon as their
// condition holds, so a large value costs time only when a case fails.
constexpr int kGatewayTimeoutMs = 30000;
// Limit for steps that wait for the Python participant or for streams to flow, which take longer
// than a request and its answer.
constexpr int kMediaTimeoutMs = 60000;

// One side of a group call: the account, its transport and a page.
struct Member
{
    // Declared first and so destroyed last: the transport keeps working with the pointer to it
    // that open() hands over, and both pages are built on the transport's call.
    TestCallEnvironment environment;
    std::unique_ptr<ConferenceCallTransport> transport;
    std::unique_ptr<FakeCallPage> page;
    // Null until startMediaPage(). Cases that need no real session descriptions leave it out and
    // read only what the FakeCallPage recorded.
    std::unique_ptr<AiortcCallPage> mediaPage;

    // Has to run before call() and startMediaPage(), which both dereference the transport. With
    // accepted set to false the transport stays unconnected until incomingCallAccepted(), as
    // answeredLater() checks.
    void open(const ConferenceCallTransport::Conference &conference, bool accepted = true)
    {
        environment.server = QStringLiteral("http://127.0.0.1:1");
        transport = std::make_unique<ConferenceCallTransport>(
            conference, QList<vorlane::calls::StunTurn>(), accepted, environment.myPkHash(true),
            &environment, nullptr);
        page = std::make_unique<FakeCallPage>(transport->webRtcCall());
    }
    // Attaches a second page to the same WebRtcCall: aiortc makes the real offers and answers
    // while the FakeCallPage goes on recording what the transport asks of its page. The cases
    // start it before channelReady(), so that it is there for the first initializePeerConnection.
    bool startMediaPage(QString *error)
    {
        mediaPage = std::make_unique<AiortcCallPage>(transport->webRtcCall());
        return mediaPage->start(error);
    }
    WebRtcCall *call() { return transport->webRtcCall(); }
};

} // namespace

class GatewayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinRoom_data();
    void joinRoom();
    void answeredLater();
    void forgottenByTheGateway_data();
    void forgottenByTheGateway();
    void unknownFeed();
    void hangUpWhileUnconnected();
    void refusedGatewayAddress();
    void mediaWithAnotherParticipant();

private:
    ConferenceCallTransport::Conference conference() const;

    // Set once by initTestCase() and read by the media case, which uses m_isolationError as the
    // reason it gives for the skip.
    bool m_isolated = false;
    QString m_isolationError;
    // One gateway and one room serve all cases, so a case that joined hangs up before it returns.
    // A member left in the room would show up as an extra participant in a later case, and the
    // media case compares the exact list of joins.
    JanusGateway m_gateway;
};

void GatewayTest::initTestCase()
{
    // A process gets its network namespace when it starts, so this has to come before
    // m_gateway.start(); a gateway started earlier would stay outside and see other interfaces.
    m_isolated = NetworkNamespace::enterWithVethPair(&m_isolationError);
    if (!m_isolated)
        qWarning().noquote() << "No network namespace of our own:" << m_isolationError
                             << "- the media case will be skipped";
    QString error;
    QVERIFY2(m_gateway.start(&error), qPrintable(error));
}

// Details that the running gateway accepts. A case that wants a refusal copies them and changes
// one field, so that only this field can be the reason for the failure.
ConferenceCallTransport::Conference GatewayTest::conference() const
{
    ConferenceCallTransport::Conference conference;
    conference.groupUdid = QStringLiteral("{6d1b2f0e-3c55-4f4e-9d0a-6a7b1c2d3e4f}");
    conference.secret = m_gateway.apiSecret();
    conference.pin = m_gateway.pin();
    conference.room = m_gateway.room();
    conference.mediaServer = m_gateway.wsUrl();
    conference.sessionId = QStringLiteral("{conference-gateway}");
    return conference;
}

// A null string in the first three columns keeps the value from conference(). The last column
// holds the log line to expect, and a row without one has to join.
void GatewayTest::joinRoom_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("failure");

    QTest::newRow("right pin") << QString() << QString() << QString() << QString();
    QTest::newRow("wrong pin (433)")
        << "not-the-pin" << QString() << QString() << "Failed to join room, aborting";
    QTest::newRow("room that is no number (no such room)")
        << QString() << "room-one" << QString() << "Failed to join room, aborting";
    // The secret already counts for the first request, so this row fails when the session is
    // created, one step before the pin and room rows, which get a session and fail at the join.
    QTest::newRow("wrong api secret") << QString() << QString() << "not-the-secret"
                                      << "Failed to create session, aborting";
}

// Both outcomes meet in the same end: the row that joins is hung up, the others end by themselves,
// and each has to give exactly one callEnded with false.
void GatewayTest::joinRoom()
{
    QFETCH(QString, pin);
    QFETCH(QString, room);
    QFETCH(QString, secret);
    QFETCH(QString, failure);
    ConferenceCallTransport::Conference details = conference();
    if (!pin.isEmpty())
        details.pin = pin;
    if (!room.isEmpty())
        details.room = room;
    if (!secret.isEmpty())
        details.secret = secret;

    LogCapture log(LogCapture::PassOn);
    // The keepalive, its acknowledgement and the masked secret are looked up in the log, so debug
    // output is switched on before the transport exists.
    QLoggingCategory::setFilterRules(QStringLiteral("ConferenceCallTransport.debug=true"));
    Member member;
    member.open(details);
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    QSignalSpy failed(member.transport.get(), &ConferenceCallTransport::unrecoverableError);
    QSignalSpy started(member.transport.get(), &ConferenceCallTransport::callStarted);
    // The page reports that it is ready. The spies are connected before this, so nothing that the
    // answers from the gateway set off can be missed.
    member.call()->channelReady();

    if (failure.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(member.transport->isJoined(), kGatewayTimeoutMs);
        QVERIFY(member.transport->gatewaySessionId() > 0);
        QVERIFY(member.transport->publisherHandleId() > 0);
        QVERIFY(member.transport->ownFeedId() > 0);
        // The last argument is the generation of the connection, 1 for the first one. A rejoin
        // asks for a further connection, which forgottenByTheGateway() counts.
        QCOMPARE(member.page->last(QStringLiteral("initializePeerConnection")),
                 (QVariantList {true, true, QVariantList(), false, 1}));
        // The page learns that the gateway socket is up.
        QCOMPARE(member.page->count(QStringLiteral("subscriptionWebSocketConnected")), 1);
        // A keepalive goes out and its acknowledgement matches no request.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("\"janus\": \"keepalive\"")),
                                 ConferenceCallTransport::kKeepAliveMs + kGatewayTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("No transaction")), kGatewayTimeoutMs);
        // Being in the room is not yet a started call: no media is connected here, so callStarted
        // has to stay at 0 along with the two failure signals.
        QCOMPARE(failed.count() + ended.count() + started.count(), 0);
        // Hanging up twice must not end the call twice; the count is checked again after the wait
        // below.
        member.transport->userResetCall();
        member.transport->userResetCall();
    } else {
        // A failure of the own publisher ends the call cleanly.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
        // A failed join emits both signals, once each: unrecoverableError for the failure and
        // callEnded for the end of the call.
        QCOMPARE(failed.count(), 1);
        QVERIFY(log.contains(failure));
        QVERIFY(!member.transport->isJoined());
        // The page is asked for a connection only after a successful join, so a refused member
        // never gets that far.
        QCOMPARE(member.page->count(QStringLiteral("initializePeerConnection")), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(!member.transport->isConnected());
    // The check above stops at the first callEnded, so a second one needs some time in the event
    // loop to show up.
    QTest::qWait(200);
    QCOMPARE(ended.count(), 1);
    // Filter rules hold for the whole process; clearing them keeps the debug output out of the
    // cases that follow.
    QLoggingCategory::setFilterRules(QString());
    // The conference's credentials never reach the log.
    QVERIFY(log.contains(QStringLiteral("\"apisecret\": \"***\"")));
    // The masked entry found above proves that requests were logged, so the missing values mean
    // masking and not a silent log.
    QVERIFY(!log.contains(m_gateway.apiSecret()));
    QVERIFY(!log.contains(m_gateway.pin()));
}

// An incoming group call that is answered late: nothing may reach the gateway before the user
// accepts, and accepting again changes nothing.
void GatewayTest::answeredLater()
{
    Member member;
    member.open(conference(), false);
    QSignalSpy started(member.transport.get(), &ConferenceCallTransport::callStarted);
    // Runs the event loop long enough for an early connection attempt to become visible in the two
    // checks below.
    QTest::qWait(500);
    QVERIFY(!member.transport->isConnected());
    QCOMPARE(member.transport->gatewaySessionId(), qint64(0));
    member.transport->incomingCallAccepted();
    // Checked without a wait: callStarted has to be emitted inside incomingCallAccepted(), before
    // the gateway has answered anything. The join then follows although this case never calls
    // channelReady().
    QCOMPARE(started.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(member.transport->isJoined(), kGatewayTimeoutMs);
    member.transport->incomingCallAccepted();
    QCOMPARE(started.count(), 1);
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    member.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
}

// The second column tells how much has to be rebuilt: a destroyed session needs a new session and
// handle, a detached handle only a new handle in the same session.
void GatewayTest::forgottenByTheGateway_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("newSession");
    QTest::newRow("session (458)") << "destroy_session" << true;
    QTest::newRow("handle (459)") << "detach_handle" << false;
}

// Joins and publishes with a real page, removes the session or the handle through the gateway's
// admin interface, and then checks that the next offer makes the transport recover without the
// call ending.
void GatewayTest::forgottenByTheGateway()
{
    QFETCH(QString, request);
    QFETCH(bool, newSession);
    Member member;
    member.open(conference());
    QString error;
    QVERIFY2(member.startMediaPage(&error), qPrintable(error));
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    QSignalSpy failed(member.transport.get(), &ConferenceCallTransport::unrecoverableError);
    member.call()->channelReady();
    QTRY_VERIFY_WITH_TIMEOUT(member.transport->isJoined(), kGatewayTimeoutMs);

    // The page's offer is published and the gateway's answer comes back to it.
    QTRY_COMPARE_WITH_TIMEOUT(member.page->count(QStringLiteral("remoteDescription")), 1,
                              kGatewayTimeoutMs);
    QCOMPARE(member.page->last(QStringLiteral("remoteDescription")).value(0).toString(),
             QStringLiteral("desktop"));
    QVERIFY(member.page->last(QStringLiteral("remoteDescription"))
                .value(1)
                .toString()
                .contains(QLatin1String("m=audio")));
    QVERIFY(member.transport->isConfigured());
    // Both ids are noted before the removal, as the checks after the recovery compare against
    // them.
    const qint64 session = member.transport->gatewaySessionId();
    const qint64 handle = member.transport->publisherHandleId();

    QJsonObject admin {{QStringLiteral("janus"), request}, {QStringLiteral("session_id"), session}};
    // A handle is named by its session and its own id. Destroying a session takes its handles
    // along, so that request needs the session id alone.
    if (!newSession)
        admin.insert(QStringLiteral("handle_id"), handle);
    QCOMPARE(m_gateway.admin(admin).value(QLatin1String("janus")).toString(),
             QStringLiteral("success"));

    // The page renegotiates; the gateway no longer knows the session or the handle, and the
    // transport builds what is missing and joins again.
    LogCapture log(LogCapture::PassOn);
    const QString offer = member.mediaPage->makeOffer();
    QVERIFY(!offer.isEmpty());
    member.call()->onLocalSdpReady(offer, true);
    // The first join brought the count to 1; the rejoin asks the page for a new connection and
    // makes it 2.
    QTRY_COMPARE_WITH_TIMEOUT(member.page->count(QStringLiteral("initializePeerConnection")), 2,
                              kGatewayTimeoutMs);
    QVERIFY(log.contains(newSession ? QStringLiteral("The gateway lost the session 458")
                                    : QStringLiteral("The gateway lost the handle 459")));
    QVERIFY(member.transport->isJoined());
    // Compares two truth values, so it checks both directions: in the 458 row the id has to differ
    // (true and true), in the 459 row it has to be the old one (false and false).
    QCOMPARE(member.transport->gatewaySessionId() != session, newSession);
    QVERIFY(member.transport->gatewaySessionId() > 0);
    // The handle is new in both rows, since a new session starts without any.
    QVERIFY(member.transport->publisherHandleId() != handle);
    // This is the id of the call itself, not of the gateway's session, and it has to survive the
    // recovery.
    QCOMPARE(member.transport->sessionId(), conference().sessionId);
    // The page's new connection is published on the new handle.
    QTRY_COMPARE_WITH_TIMEOUT(member.page->count(QStringLiteral("remoteDescription")), 2,
                              kGatewayTimeoutMs);
    QCOMPARE(failed.count() + ended.count(), 0);

    member.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
}

// Feeds the transport an announcement that the gateway never sent, then lets the real gateway
// refuse the subscription that follows from it.
void GatewayTest::unknownFeed()
{
    Member member;
    member.open(conference());
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    QSignalSpy failed(member.transport.get(), &ConferenceCallTransport::unrecoverableError);
    QSignalSpy joined(member.transport.get(), &ConferenceCallTransport::participantJoined);
    QSignalSpy left(member.transport.get(), &ConferenceCallTransport::participantLeaved);
    member.call()->channelReady();
    QTRY_VERIFY_WITH_TIMEOUT(member.transport->isJoined(), kGatewayTimeoutMs);
    // The own media is up: the local stream starts and later publishers are subscribed.
    member.call()->onNewConnectionState(QStringLiteral("connected"));
    QCOMPARE(member.page->count(QStringLiteral("addAudioTrack")), 1);

    // The room announces a publisher the gateway does not have (gone before we subscribe).
    const qint64 feed = Q_INT64_C(9007199254740993);
    // The display name of a publisher is its key hash; participantJoined hands it on as it came.
    const QString display = urlSafeHash(randomKeyHash());
    LogCapture log(LogCapture::PassOn);
    member.transport->onWsTextMessageReceived(
        QStringLiteral("{\n   \"janus\": \"event\",\n   \"session_id\": %1,\n   \"sender\": %2,\n"
                       "   \"plugindata\": {\n      \"plugin\": \"janus.plugin.videoroom\",\n"
                       "      \"data\": {\n         \"videoroom\": \"event\",\n"
                       "         \"room\": %3,\n         \"publishers\": [\n            {\n"
                       "               \"id\": %4,\n               \"display\": \"%5\"\n"
                       "            }\n         ]\n      }\n   }\n}")
            .arg(member.transport->gatewaySessionId())
            .arg(member.transport->publisherHandleId())
            .arg(m_gateway.room())
            .arg(feed)
            .arg(display));
    // The message was handled inside the direct call above, so no wait is needed. The own member
    // is reported only now, after the first other participant and under its own feed id.
    QCOMPARE(joined.count(), 2);
    QCOMPARE(joined.at(0), (QVariantList {feed, display}));
    QCOMPARE(joined.at(1),
             (QVariantList {member.transport->ownFeedId(),
                            QString::fromLatin1(member.environment.selfPkHash(true))}));

    // The gateway answers the subscription with 428: only that feed goes.
    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, kGatewayTimeoutMs);
    // The feed is 2^53 + 1, which a double would round to 9007199254740992, so the exact match
    // also shows that the id stayed an integer all the way.
    QCOMPARE(left.first().first().toLongLong(), feed);
    QVERIFY(log.contains(QStringLiteral("\"error_code\":428")));
    QCOMPARE(member.page->last(QStringLiteral("subscribeUnpublished")), (QVariantList {feed}));
    // A connection for a feed is set up from the gateway's offer, and a refused subscription
    // brings none.
    QCOMPARE(member.page->count(QStringLiteral("initializeSubscribePeerConnection")), 0);
    QCOMPARE(member.page->count(QStringLiteral("subscribeRemoteDescription")), 0);
    QVERIFY(member.transport->publisherIds().isEmpty());
    QVERIFY(member.transport->isJoined());
    QVERIFY(member.transport->isConnected());
    QCOMPARE(failed.count() + ended.count(), 0);

    member.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
}

void GatewayTest::hangUpWhileUnconnected()
{
    // Listening without a port number lets the system pick a free one. It has to be read before
    // close(), and afterwards nobody listens there, so connecting is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    ConferenceCallTransport::Conference details = conference();
    details.mediaServer = QStringLiteral("ws://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    Member member;
    member.open(details);
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    QTRY_VERIFY_WITH_TIMEOUT(!member.transport->isConnected(), kGatewayTimeoutMs);
    // Gives the refused connection attempt time to play out before the user hangs up.
    QTest::qWait(300);
    member.transport->userResetCall();
    member.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
    // Longer than the transport's own end delay, so that a second callEnded from the second
    // hang-up would have arrived by now.
    QTest::qWait(ConferenceCallTransport::kEndDelayMs + 300);
    QCOMPARE(ended.count(), 1);
}

void GatewayTest::refusedGatewayAddress()
{
    ConferenceCallTransport::Conference details = conference();
    details.mediaServer = QStringLiteral("https://127.0.0.1:1/janus");
    LogCapture log(LogCapture::PassOn);
    Member member;
    member.open(details);
    // Connected only after open(), so the call has to end from the event loop and not while the
    // transport is being constructed, when nobody could hear it.
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
    QVERIFY(log.contains(QStringLiteral("The gateway address is not a WebSocket URL")));
    // Hanging up a call that already ended must not emit callEnded again.
    member.transport->userResetCall();
    QTest::qWait(ConferenceCallTransport::kEndDelayMs + 300);
    QCOMPARE(ended.count(), 1);
}

void GatewayTest::mediaWithAnotherParticipant()
{
    if (!m_isolated)
        QSKIP(qPrintable(QStringLiteral("media over the gateway needs non-loopback host "
                                        "candidates, from a network namespace with a veth pair "
                                        "(run as root): ")
                         + m_isolationError));

    // Another member of the group is in the room.
    const QString display = urlSafeHash(randomKeyHash());
    JsonLineProcess participant;
    QString error;
    QVERIFY2(participant.start(QStringLiteral(VORLANE_CALLS_TEST_DIR "/gateway_media.py"),
                               {QStringLiteral("participant"), QStringLiteral("--ws"),
                                m_gateway.wsUrl(), QStringLiteral("--secret"),
                                m_gateway.apiSecret(), QStringLiteral("--room"), m_gateway.room(),
                                QStringLiteral("--pin"), m_gateway.pin(),
                                // A key hash may begin with "-": one argument, not an option.
                                QStringLiteral("--display=") + display},
                               &error),
             qPrintable(error));
    // The participant has to be publishing before we join, so that the room names it in its answer
    // to our join and the expected order below is fixed.
    const QJsonObject published
        = participant.waitForEvent(QStringLiteral("published"), kMediaTimeoutMs);
    QVERIFY2(!published.isEmpty(), "the participant did not publish");
    const qint64 other = published.value(QLatin1String("id")).toInteger();

    LogCapture log(LogCapture::PassOn);
    Member member;
    member.open(conference());
    QVERIFY2(member.startMediaPage(&error), qPrintable(error));
    // One list for two signals, because separate spies could not show which came first.
    QStringList order;
    connect(member.transport.get(), &ConferenceCallTransport::participantJoined, this,
            [&order](qlonglong id, const QString &pkHash) {
                order.append(QStringLiteral("joined %1 %2").arg(id).arg(pkHash));
            });
    connect(member.transport.get(), &ConferenceCallTransport::callStarted, this,
            [&order] { order.append(QStringLiteral("callStarted")); });
    QSignalSpy speaking(member.transport.get(),
                        &ConferenceCallTransport::participantSpeakingChanged);
    QSignalSpy left(member.transport.get(), &ConferenceCallTransport::participantLeaved);
    QSignalSpy ready(member.transport.get(), &ConferenceCallTransport::sessionReady);
    QSignalSpy ended(member.transport.get(), &ConferenceCallTransport::callEnded);
    member.call()->channelReady();
    QTRY_VERIFY_WITH_TIMEOUT(member.transport->isJoined(), kGatewayTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        order,
        (QStringList {QStringLiteral("joined %1 %2").arg(other).arg(display),
                      QStringLiteral("callStarted"),
                      QStringLiteral("joined %1 %2")
                          .arg(member.transport->ownFeedId())
                          .arg(QString::fromLatin1(member.environment.selfPkHash(true)))}),
        kGatewayTimeoutMs);

    // Our stream reaches the gateway, and the other member's stream reaches our page.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, kMediaTimeoutMs);
    QCOMPARE(member.page->count(QStringLiteral("addAudioTrack")), 1);
    const QJsonObject media = member.mediaPage->script().waitForEvent(
        QStringLiteral("subscribeMedia"), kMediaTimeoutMs);
    QCOMPARE(media.value(QLatin1String("id")).toString(), QString::number(other));
    QCOMPARE(member.page->last(QStringLiteral("initializeSubscribePeerConnection")).value(0),
             QVariant(other));
    QCOMPARE(member.transport->publisherIds(), QList<qint64> {other});

    // The gateway hears the other member talk and stop; our own talking comes from the page.
    participant.send({{QStringLiteral("cmd"), QStringLiteral("talk")}});
    // Looks for the pair anywhere in the list, as the gateway may report talking more than once.
    QTRY_VERIFY_WITH_TIMEOUT(speaking.contains(QVariantList {other, true}), kMediaTimeoutMs);
    participant.send({{QStringLiteral("cmd"), QStringLiteral("quiet")}});
    QTRY_VERIFY_WITH_TIMEOUT(speaking.contains(QVariantList {other, false}), kMediaTimeoutMs);
    member.call()->reportTalking(true);
    // Our own talking is reported at once and under the id 1, not under ownFeedId().
    QCOMPARE(speaking.last(), (QVariantList {qlonglong(1), true}));

    // The other member stops publishing: its feed goes, the call goes on.
    participant.send({{QStringLiteral("cmd"), QStringLiteral("unpublish")}});
    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, kMediaTimeoutMs);
    QCOMPARE(left.first().first().toLongLong(), other);
    QVERIFY(!member.mediaPage->script()
                 .waitForEvent(QStringLiteral("subscribeClosed"), kGatewayTimeoutMs)
                 .isEmpty());
    QVERIFY(member.transport->isJoined());
    QCOMPARE(ended.count(), 0);
    QVERIFY(member.mediaPage->script().events(QStringLiteral("error")).isEmpty());

    member.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kGatewayTimeoutMs);
    // Descriptions and candidates went both ways, none of them into the log.
    QVERIFY(log.contains(QStringLiteral("\"request\": \"start\"")));
    // The fragments are searched one by one and double as the failure message, so a failing run
    // names the detail that was logged.
    for (const char *detail : {"a=ice-ufrag", "a=fingerprint", "typ host", "198.51.100."})
        QVERIFY2(!log.contains(QLatin1String(detail)), detail);
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below;
// without it the program would not link.
VORLANE_TEST_MAIN(GatewayTest)
#include "GatewayTest.moc"
