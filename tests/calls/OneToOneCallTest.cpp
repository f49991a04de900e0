// One-to-one calls end to end over real nginx with nchan: two of our sessions through the
// whole answer handshake (with the signalling server paused and resumed mid-call), a busy
// callee, and our session against the reference peer in Python (reference_peer.py), which
// answers and offers with real session descriptions from aiortc. A contact's fingerprint
// creates a contact only when it names the peer.
#include "CallTestSupport.h"
#include "SessionHarness.h"
#include "calls/CallTransport.h"
#include "calls/SessionContactInfo.h"
#include "calls/SignalingTransport.h"
#include "support/JsonLineProcess.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <memory>

using vorlane::calls::CallTransport;
using vorlane::calls::WebRtcCall;

namespace {

constexpr int kDeliveryTimeoutMs = 30000;
// Starting Python with aiortc takes a while on a loaded machine.
constexpr int kPeerStartTimeoutMs = 60000;
const QString kReferencePeer = QStringLiteral(VORLANE_TESTS_DIR "/calls/reference_peer.py");

// One side of a call: the account, its session, its page and its contact list; a contact
// report is handled as the call manager handles it.
struct Side
{
    TestCallEnvironment environment;
    TestContactBook contacts;
    std::unique_ptr<CallTransport> transport;
    std::unique_ptr<FakeCallPage> page;

    void open(const QString &channel, bool isInitiator, const QString &session, const QString &peer)
    {
        environment.channel = channel;
        transport = std::make_unique<CallTransport>(
            isInitiator, peer, session, QList<vorlane::calls::StunTurn>(), &environment, nullptr);
        page = std::make_unique<FakeCallPage>(transport->webRtcCall());
        QObject::connect(transport.get(), &CallTransport::sessionContactInfo, transport.get(),
                         [this](const QByteArray &fingerprint) {
                             vorlane::calls::onSessionContactInfo(*transport, fingerprint,
                                                                  contacts);
                         });
    }
    WebRtcCall *call() { return transport->webRtcCall(); }
    int generation() const
    {
        return page->last(QStringLiteral("initializePeerConnection")).value(4).toInt();
    }
};

QJsonObject command(const char *name)
{
    return {{QStringLiteral("cmd"), QLatin1String(name)}};
}

bool isRequest(const QJsonObject &event, const char *direction, const char *type)
{
    return event.value(QLatin1String("event")).toString() == QLatin1String(direction)
        && event.value(QLatin1String("request"))
               .toObject()
               .value(QLatin1String("requestType"))
               .toString()
        == QLatin1String(type);
}

} // namespace

class OneToOneCallTest : public SessionTestCase
{
    Q_OBJECT

public:
    OneToOneCallTest() : SessionTestCase(QStringLiteral("call")) { }

private slots:
    void betweenOurSessions();
    void busyCallee();
    void referencePeerAnswers();
    void referencePeerCalls_data();
    void referencePeerCalls();

private:
    bool startPeer(JsonLineProcess &peer, const QString &session, const QString &role,
                   const QString &fingerprint);
    QString description(JsonLineProcess &peer, const QJsonObject &request, const char *event);
};

bool OneToOneCallTest::startPeer(JsonLineProcess &peer, const QString &session, const QString &role,
                                 const QString &fingerprint)
{
    QString error;
    if (!peer.start(kReferencePeer,
                    {QStringLiteral("--url"), m_servers.url(), QStringLiteral("--session"), session,
                     QStringLiteral("--role"), role,
                     // A key hash may begin with "-": one argument, not an option.
                     QStringLiteral("--fingerprint=") + fingerprint},
                    &error)) {
        qWarning() << error;
        return false;
    }
    return !peer.waitForEvent(QStringLiteral("ready"), kPeerStartTimeoutMs).isEmpty();
}

QString OneToOneCallTest::description(JsonLineProcess &peer, const QJsonObject &request,
                                      const char *event)
{
    const qsizetype from = peer.events().size();
    peer.send(request);
    return peer.waitForEvent(QLatin1String(event), kDeliveryTimeoutMs, from)
        .value(QLatin1String("sdp"))
        .toString();
}

void OneToOneCallTest::betweenOurSessions()
{
    const QString session = newSession();
    Side caller;
    Side callee;
    // The caller is a linked desktop: it signs as its main device, which is also whom the
    // server names as the callee's peer.
    caller.environment.identityHash = randomKeyHash();
    caller.open(m_servers.url(), true, session, urlSafeHash(callee.environment.identityHash));
    QSignalSpy callerStarted(caller.transport.get(), &CallTransport::callStarted);
    QSignalSpy callerEnded(caller.transport.get(), &CallTransport::callEnded);
    QSignalSpy callerRenegotiation(caller.transport.get(), &CallTransport::askRenegotiation);
    caller.call()->channelReady();
    caller.call()->onPeerConnectionCreated(1);
    caller.call()->onLocalSdpReady(QStringLiteral("v=0\r\ncaller offer 1\r\n"), true);
    caller.call()->onNewIceCandidate(QStringLiteral("0"), QStringLiteral("candidate:c1"), 0);

    // The callee's user answers.
    callee.open(m_servers.url(), false, session, urlSafeHash(caller.environment.identityHash));
    QSignalSpy calleeReady(callee.transport.get(), &CallTransport::readyToShowIncomingCall);
    QSignalSpy calleeEnded(callee.transport.get(), &CallTransport::callEnded);
    callee.transport->incomingCallAccepted();
    callee.call()->channelReady();
    QCOMPARE(callee.page->last(QStringLiteral("initializePeerConnection")).value(3), true);
    callee.call()->onPeerConnectionCreated(1);

    // The caller picks up, sends its contact and starts generation 2 with audio.
    QTRY_COMPARE_WITH_TIMEOUT(callerStarted.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(callerRenegotiation.count(), 1);
    QCOMPARE(caller.generation(), 2);
    QCOMPARE(caller.page->last(QStringLiteral("initializePeerConnection")).value(3), true);
    caller.call()->onPeerConnectionCreated(2);
    caller.call()->onLocalSdpReady(QStringLiteral("v=0\r\ncaller offer 2\r\n"), true);
    caller.call()->onNewIceCandidate(QStringLiteral("0"), QStringLiteral("candidate:c2\r\n"), 0);

    // The callee got pickup, the caller's contact (a contact is made) and the offer of
    // generation 2 only; generation 1 never reached its page.
    QTRY_COMPARE_WITH_TIMEOUT(callee.page->count(QStringLiteral("remoteDescription")), 1,
                              kDeliveryTimeoutMs);
    QCOMPARE(callee.page->count(QStringLiteral("pickupRequest")), 1);
    QCOMPARE(callee.page->last(QStringLiteral("remoteDescription")),
             (QVariantList {QStringLiteral("android"), QStringLiteral("v=0\ncaller offer 2\n")}));
    QTRY_COMPARE_WITH_TIMEOUT(callee.page->count(QStringLiteral("addIceCandidate")), 1,
                              kDeliveryTimeoutMs);
    QCOMPARE(callee.page->last(QStringLiteral("addIceCandidate")),
             (QVariantList {QStringLiteral("0"), QStringLiteral("candidate:c2\n"), 0}));
    QCOMPARE(callee.transport->connectionId(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(calleeReady.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(callee.contacts.added, QStringList {urlSafeHash(caller.environment.identityHash)});
    QVERIFY(caller.environment.identityHash != caller.environment.ownHash);

    // The callee's page answers.
    callee.call()->onLocalSdpReady(QStringLiteral("v=0\r\ncallee answer\r\n"), true);
    callee.call()->onNewIceCandidate(QStringLiteral("0"), QStringLiteral("candidate:r1"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(caller.page->count(QStringLiteral("remoteDescription")), 1,
                              kDeliveryTimeoutMs);
    QCOMPARE(caller.page->last(QStringLiteral("remoteDescription")).value(1).toString(),
             QStringLiteral("v=0\ncallee answer\n"));
    QTRY_COMPARE_WITH_TIMEOUT(caller.page->count(QStringLiteral("addIceCandidate")), 1,
                              kDeliveryTimeoutMs);

    // Media connected on both sides: the caller sends its contact once more, and the callee's
    // established connection starts the call there too, which the caller hears.
    caller.call()->onNewConnectionState(QStringLiteral("connected"));
    callee.call()->onNewConnectionState(QStringLiteral("connected"));
    callee.call()->onConnectionEstablished();
    callee.call()->onConnectionEstablished();
    QTRY_COMPARE_WITH_TIMEOUT(callerStarted.count(), 2, kDeliveryTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(calleeReady.count(), 2, kDeliveryTimeoutMs);
    QCOMPARE(callee.contacts.added.size(), 1);

    // The signalling server stops answering mid-call: the pairs close at their ping limit,
    // a renegotiation asked meanwhile waits, and goes through once the server is back.
    {
        LogCapture log(LogCapture::PassOn);
        QVERIFY(m_servers.pauseNginx());
        QTRY_VERIFY_WITH_TIMEOUT(
            log.matching(QStringLiteral("Ping retries limit of 3 was exceeded")).size() >= 2,
            3 * vorlane::calls::SignalingTransport::kPingIntervalMs + 6000);
        callee.call()->turnLocalVideo(true);
        QVERIFY(m_servers.resumeNginx());
    }
    QTRY_COMPARE_WITH_TIMEOUT(callerRenegotiation.count(), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(caller.page->count(QStringLiteral("askedForRenegotiation")), 1,
                              kDeliveryTimeoutMs);
    // Replayed messages of the channel are not handled twice.
    QCOMPARE(callee.page->count(QStringLiteral("remoteDescription")), 1);
    QCOMPARE(caller.page->count(QStringLiteral("remoteDescription")), 1);

    // The caller hangs up.
    caller.transport->userResetCall();
    QTRY_COMPARE_WITH_TIMEOUT(calleeEnded.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(calleeEnded.first().first().toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(callerEnded.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(callerEnded.first().first().toBool(), false);
}

void OneToOneCallTest::busyCallee()
{
    const QString session = newSession();
    Side caller;
    caller.open(m_servers.url(), true, session, urlSafeHash(randomKeyHash()));
    QSignalSpy ended(caller.transport.get(), &CallTransport::callEnded);
    // The callee already has a waiting call: a session made only to say so.
    Side busy;
    busy.open(m_servers.url(), false, session, urlSafeHash(caller.environment.identityHash));
    QSignalSpy finished(busy.transport.get(), &CallTransport::pendingFinished);
    busy.transport->sendUserBusy();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, kDeliveryTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(ended.first().first().toBool(), true);
}

void OneToOneCallTest::referencePeerAnswers()
{
    const QString session = newSession();
    const QByteArray peerHash = randomKeyHash();
    Side caller;
    caller.open(m_servers.url(), true, session, urlSafeHash(peerHash));
    QSignalSpy started(caller.transport.get(), &CallTransport::callStarted);
    QSignalSpy ended(caller.transport.get(), &CallTransport::callEnded);
    JsonLineProcess peer;
    QVERIFY(startPeer(peer, session, QStringLiteral("receiver"), urlSafeHash(peerHash)));

    // The page's offers are real ones, so that the peer can answer them.
    caller.call()->channelReady();
    caller.call()->onPeerConnectionCreated(1);
    const QString offer1 = description(peer, command("makeOffer"), "offer");
    QVERIFY(offer1.startsWith(QLatin1String("v=0")));
    caller.call()->onLocalSdpReady(offer1, true);

    peer.send(command("accept"));
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(caller.generation(), 2);
    caller.call()->onPeerConnectionCreated(2);
    const QString offer2 = description(peer, command("makeOffer"), "offer");
    caller.call()->onLocalSdpReady(offer2, true);
    caller.call()->onNewIceCandidate(QStringLiteral("0"),
                                     QStringLiteral("candidate:1 1 udp 2130706431 127.0.0.1 "
                                                    "40000 typ host"),
                                     0);

    // The peer saw pickup, our contact with our identity, and our offer of generation 2.
    QVERIFY(!peer.waitFor([](const QJsonObject &e) { return isRequest(e, "received", "pickup"); },
                          kDeliveryTimeoutMs)
                 .isEmpty());
    const QJsonObject contact
        = peer.waitFor([](const QJsonObject &e) { return isRequest(e, "received", "contact"); },
                       kDeliveryTimeoutMs);
    QCOMPARE(contact.value(QLatin1String("request")).toObject().value(QLatin1String("fingerprint")),
             QJsonValue(caller.environment.myPkHash(true)));
    const QJsonObject offer = peer.waitFor(
        [](const QJsonObject &e) { return isRequest(e, "received", "sdp"); }, kDeliveryTimeoutMs);
    QCOMPARE(offer.value(QLatin1String("request")).toObject().value(QLatin1String("connectionId")),
             QJsonValue(2));
    QCOMPARE(offer.value(QLatin1String("request")).toObject().value(QLatin1String("sdp")),
             QJsonValue(QString(offer2).remove(QLatin1Char('\r'))));

    // Its real answer and candidates reach our page, candidates after the answer.
    QTRY_COMPARE_WITH_TIMEOUT(caller.page->count(QStringLiteral("remoteDescription")), 1,
                              kDeliveryTimeoutMs);
    const QString answer
        = caller.page->last(QStringLiteral("remoteDescription")).value(1).toString();
    QVERIFY(answer.contains(QLatin1String("a=fingerprint:sha-256")));
    QVERIFY(answer.contains(QLatin1String("m=audio")));
    QTRY_VERIFY_WITH_TIMEOUT(caller.page->count(QStringLiteral("addIceCandidate")) > 0,
                             kDeliveryTimeoutMs);
    const QStringList names = caller.page->names();
    QVERIFY(names.indexOf(QStringLiteral("remoteDescription"))
            < names.indexOf(QStringLiteral("addIceCandidate")));
    QVERIFY(caller.page->last(QStringLiteral("addIceCandidate"))
                .value(1)
                .toString()
                .startsWith(QLatin1String("candidate:")));
    // Our candidate reached the peer.
    QVERIFY(
        !peer.waitFor([](const QJsonObject &e) { return isRequest(e, "received", "candidate"); },
                      kDeliveryTimeoutMs)
             .isEmpty());

    // We hang up: the peer hears endCall.
    caller.transport->userResetCall();
    QVERIFY(!peer.waitFor([](const QJsonObject &e) { return isRequest(e, "received", "endCall"); },
                          kDeliveryTimeoutMs)
                 .isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kDeliveryTimeoutMs);
    QVERIFY(peer.events(QStringLiteral("error")).isEmpty());
}

void OneToOneCallTest::referencePeerCalls_data()
{
    QTest::addColumn<QString>("fingerprintForm");
    QTest::addColumn<bool>("contactAdded");

    QTest::newRow("names the peer") << "peer" << true;
    QTest::newRow("names the peer in standard Base64") << "peer standard" << true;
    QTest::newRow("names someone else") << "someone else" << false;
    QTest::newRow("names us") << "us" << false;
    QTest::newRow("not Base64") << "garbage" << false;
}

void OneToOneCallTest::referencePeerCalls()
{
    QFETCH(QString, fingerprintForm);
    QFETCH(bool, contactAdded);
    const QString session = newSession();
    const QByteArray peerHash = randomKeyHash();
    Side callee;
    const QMap<QString, QString> fingerprints {
        {QStringLiteral("peer"), urlSafeHash(peerHash)},
        {QStringLiteral("peer standard"), QString::fromLatin1(peerHash.toBase64())},
        {QStringLiteral("someone else"), urlSafeHash(randomKeyHash())},
        {QStringLiteral("us"), callee.environment.myPkHash(true)},
        {QStringLiteral("garbage"), QStringLiteral("!!not a hash!!")},
    };
    JsonLineProcess peer;
    QVERIFY(startPeer(peer, session, QStringLiteral("initiator"), fingerprints[fingerprintForm]));

    // Our user answers the ringing call.
    callee.open(m_servers.url(), false, session, urlSafeHash(peerHash));
    QSignalSpy ready(callee.transport.get(), &CallTransport::readyToShowIncomingCall);
    QSignalSpy ended(callee.transport.get(), &CallTransport::callEnded);
    callee.transport->incomingCallAccepted();
    callee.call()->channelReady();
    callee.call()->onPeerConnectionCreated(1);

    // The peer's real offer of generation 2 reaches our page with its candidates.
    QTRY_COMPARE_WITH_TIMEOUT(callee.page->count(QStringLiteral("remoteDescription")), 1,
                              kDeliveryTimeoutMs);
    const QString offer
        = callee.page->last(QStringLiteral("remoteDescription")).value(1).toString();
    QVERIFY(offer.contains(QLatin1String("m=audio")));
    QCOMPARE(callee.transport->connectionId(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(callee.page->count(QStringLiteral("addIceCandidate")) > 0,
                             kDeliveryTimeoutMs);

    // The contact: whatever it names, the call goes on; a contact is made only for the peer.
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(callee.contacts.added,
             contactAdded ? QStringList {urlSafeHash(peerHash)} : QStringList());
    if (contactAdded)
        QCOMPARE(callee.contacts.kinds, QList<int> {0});

    // Our page's answer, real for the peer's offer, is applied by the peer.
    const QString answer = description(
        peer,
        {{QStringLiteral("cmd"), QStringLiteral("makeAnswer")}, {QStringLiteral("sdp"), offer}},
        "answer");
    callee.call()->onLocalSdpReady(answer, true);
    const QJsonObject applied
        = peer.waitForEvent(QStringLiteral("answerApplied"), kDeliveryTimeoutMs);
    QCOMPARE(applied.value(QLatin1String("connectionId")), QJsonValue(2));

    // The peer hangs up.
    peer.send(command("hangup"));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kDeliveryTimeoutMs);
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(peer.events(QStringLiteral("error")).isEmpty());
}

VORLANE_TEST_MAIN(OneToOneCallTest)
#include "OneToOneCallTest.moc"
