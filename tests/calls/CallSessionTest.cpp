// The receive path of the one-to-one call session: frames are handed to it as its
// subscription channel would and the page's part is played by the test. Generations, held-back
// descriptions and candidates, the time and pickup gates, repeated ids and malformed input.
#include "SessionHarness.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QtTest>

using vorlane::calls::BaseCallTransport;
using vorlane::calls::CallTransport;
namespace message = vorlane::calls::CallSignalMessage;

namespace {

// The limit is high because the wait it bounds polls and returns as soon as its condition holds,
// so the full time is spent only when delivery fails.
constexpr int kSessionDeliveryTimeoutMs = 20000;

} // namespace

// Each test opens a SessionHarness in one of the two roles and feeds it requests, either through
// receive() or as raw frame bytes through signalingReadyRead(). Where the page has a part, the
// test plays it: channelReady() says the page is loaded, onPeerConnectionCreated(n) that it has
// built generation n. Results are read from the events the page recorded, from signals of the
// transport and from the log.
class CallSessionTest : public SessionTestCase
{
    Q_OBJECT

public:
    CallSessionTest() : SessionTestCase(QStringLiteral("session")) { }

private slots:
    void pageReady_data();
    void pageReady();
    void generations();
    void olderPeerConnectionReport();
    void candidatesWaitForDescription();
    void timeGate();
    void receiverIgnoresRequestsUntilPickup();
    void repeatedIdsDropped();
    void malformedInputChangesNothing_data();
    void malformedInputChangesNothing();
    void peerFixtures_data();
    void peerFixtures();
};

void CallSessionTest::pageReady_data()
{
    QTest::addColumn<bool>("isInitiator");
    QTest::addColumn<bool>("answeredFirst");
    // This column and the next are expectations: the last two arguments of
    // initializePeerConnection. The first two columns choose the role and the order of steps.
    QTest::addColumn<bool>("withAudio");
    QTest::addColumn<int>("connectionId");
    QTest::newRow("initiator") << true << false << false << 1;
    QTest::newRow("receiver") << false << false << true << 1;
    // The receiver answered before the initiator's page was ready: the re-creation of the
    // answer went to no page, so the first connection the page makes carries the audio.
    QTest::newRow("initiator answered before its page") << true << true << true << 2;
}

void CallSessionTest::pageReady()
{
    QFETCH(bool, isInitiator);
    QFETCH(bool, answeredFirst);
    QFETCH(bool, withAudio);
    QFETCH(int, connectionId);
    SessionHarness s;
    QVERIFY(openSession(s, isInitiator));
    // The current voice session is static, shared by all transports. Opening a session as
    // initiator sets it to the session id, while a receiver leaves it empty at this point.
    QCOMPARE(CallTransport::m_currentVoiceSession, isInitiator ? s.session : QString());
    if (answeredFirst) {
        // For an initiator this request is the other side's answer. It puts the call in progress
        // and raises the generation from 1 to 2 before channelReady(), which is why the third row
        // expects 2.
        s.receive(message::askRenegotiation(false));
        QVERIFY(s.transport->isInProgress());
    }
    s.call()->channelReady();
    // No local video at first; only the receiver sends audio from the start.
    const QVariantList servers {
        QVariantMap {{QStringLiteral("address"), QStringLiteral("stun:198.51.100.7:3478")},
                     {QStringLiteral("user"), QString()},
                     {QStringLiteral("password"), QString()}}};
    // The order is conference, initiator, servers, audio track, generation, as FakeCallPage
    // records it. A one-to-one call gives false for the first.
    QCOMPARE(s.lastInitialize(),
             (QVariantList {false, isInitiator, servers, withAudio, connectionId}));
    // The connected report comes through the event loop and not from a call made here, so it has
    // to be polled for.
    QTRY_VERIFY_WITH_TIMEOUT(s.page->count(QStringLiteral("subscriptionWebSocketConnected")) > 0,
                             kSessionDeliveryTimeoutMs);
    // Destroying the transport must clear the static session id. A value left by the first row
    // would fail the receiver row after it, which expects an empty one once its session is open.
    s.transport.reset();
    QCOMPARE(CallTransport::m_currentVoiceSession, QString());
}

// The generation starts at 1 and each askForReconnection() raises it by one, even when the page
// has not reported the connection before it: 1, 2, 3. The page is told the new number as the fifth
// argument, index 4.
void CallSessionTest::generations()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    s.call()->askForReconnection();
    s.call()->askForReconnection();
    QCOMPARE(s.transport->connectionId(), 3);
    QCOMPARE(s.lastInitialize().at(4).toInt(), 3);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::Reconnecting);

    // A request of a newer generation rebuilds the connection at that generation and is then
    // handled; one of an older generation is dropped.
    s.call()->onPeerConnectionCreated(3);
    // The session takes over the number in the request, going from 3 straight to 7 and not to 4.
    // The description is held, since the page has so far reported only connection 3.
    s.receive(sdpRequest(QStringLiteral("v=0 seven"), 7));
    QCOMPARE(s.transport->connectionId(), 7);
    QCOMPARE(s.lastInitialize().at(4).toInt(), 7);
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 0);
    s.call()->onPeerConnectionCreated(7);
    QCOMPARE(s.page->last(QStringLiteral("remoteDescription")),
             (QVariantList {QStringLiteral("android"), QStringLiteral("v=0 seven")}));
    // Generation 6 is below the current 7, so the request is dropped although it arrived last, and
    // the count stays at 1.
    s.receive(sdpRequest(QStringLiteral("v=0 old"), 6));
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 1);
}

void CallSessionTest::olderPeerConnectionReport()
{
    // An initiator: a report for an older generation is ignored.
    SessionHarness initiator;
    QVERIFY(openSession(initiator, true));
    // The reconnection raises the generation to 2, so the report for 1 below is an older one. The
    // description of generation 2 is current but stays held, because no report for 2 has come.
    initiator.call()->askForReconnection();
    LogCapture log;
    initiator.call()->onPeerConnectionCreated(1);
    initiator.receive(sdpRequest(QStringLiteral("v=0"), 2));
    QCOMPARE(initiator.page->count(QStringLiteral("remoteDescription")), 0);
    QVERIFY(log.contains(QStringLiteral("Received old connection id signal, ignoring!")));

    // A receiver picked up after an early request expects the initiator's next generation
    // and takes one report of its own older connection.
    SessionHarness receiver;
    QVERIFY(openSession(receiver, false));
    // This request comes before the pickup and is ignored. The first request after the pickup
    // raises the receiver from 1 to 2 before the numbers are compared, so the description of
    // generation 2 counts as current and no rebuild is needed.
    receiver.receive(sdpRequest(QStringLiteral("v=0 early"), 1));
    receiver.receive(message::pickup());
    receiver.receive(sdpRequest(QStringLiteral("v=0 two"), 2));
    QCOMPARE(receiver.transport->connectionId(), 2);
    QCOMPARE(receiver.page->count(QStringLiteral("remoteDescription")), 0);
    // The receiver's page still has connection 1, while the session has moved on to 2. This one
    // older report is accepted and releases the held description; without the exception the
    // description would wait for a report of 2 that the test never makes.
    receiver.call()->onPeerConnectionCreated(1);
    QCOMPARE(receiver.page->last(QStringLiteral("remoteDescription")),
             (QVariantList {QStringLiteral("android"), QStringLiteral("v=0 two")}));
    // ... once only.
    receiver.receive(sdpRequest(QStringLiteral("v=0 again"), 2));
    // The count is taken after the second description has been handed over, so the comparison
    // below measures the repeated report alone.
    const qsizetype before = receiver.page->count(QStringLiteral("remoteDescription"));
    log.clear();
    receiver.call()->onPeerConnectionCreated(1);
    QCOMPARE(receiver.page->count(QStringLiteral("remoteDescription")), before);
    QVERIFY(log.contains(QStringLiteral("Received old connection id signal, ignoring!")));
}

// A candidate must pass two conditions before it reaches the page: the connection has been
// reported and the remote description has been handed over. One candidate is sent before the first
// condition holds and one between the two.
void CallSessionTest::candidatesWaitForDescription()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    LogCapture log;
    s.receive(
        candidateRequest(QStringLiteral("candidate:1 1 udp 1 198.51.100.1 5000 typ host\r\n"), 1));
    s.call()->onPeerConnectionCreated(1);
    // The connection exists but no description yet: the candidates still wait.
    s.receive(candidateRequest(QStringLiteral("candidate:2 1 udp 1 198.51.100.2 5000 typ host"), 1,
                               QStringLiteral("1")));
    QCOMPARE(s.page->count(QStringLiteral("addIceCandidate")), 0);

    s.receive(sdpRequest(QStringLiteral("v=0\r\nanswer\r\n"), 1));
    // The list is cut at the description to leave out what the set-up recorded, such as
    // initializePeerConnection. What remains proves the order: a page given a candidate before the
    // description could not apply it.
    QCOMPARE(s.page->names().mid(s.page->names().indexOf(QStringLiteral("remoteDescription"))),
             (QStringList {QStringLiteral("remoteDescription"), QStringLiteral("addIceCandidate"),
                           QStringLiteral("addIceCandidate")}));
    // The remote description goes to the page as it came; carriage returns leave candidates.
    QCOMPARE(s.page->last(QStringLiteral("remoteDescription")).at(1).toString(),
             QStringLiteral("v=0\r\nanswer\r\n"));
    // Held candidates come out in the order they arrived, media id 0 and then 1. The first went in
    // ending in "\r\n" and comes out ending in "\n".
    const QList<FakeCallPage::Event> candidates = s.page->events(QStringLiteral("addIceCandidate"));
    QCOMPARE(
        candidates.at(0).args,
        (QVariantList {QStringLiteral("0"),
                       QStringLiteral("candidate:1 1 udp 1 198.51.100.1 5000 typ host\n"), 0}));
    QCOMPARE(candidates.at(1).args.at(0).toString(), QStringLiteral("1"));

    // Later candidates go through at once.
    s.receive(
        candidateRequest(QStringLiteral("candidate:3 1 udp 1 198.51.100.3 5000 typ host"), 1));
    // With the connection and the description both in place nothing is queued any more, so the
    // count is 3 right after the call, without another report from the page.
    QCOMPARE(s.page->count(QStringLiteral("addIceCandidate")), 3);
    // Candidates reach the log by size only.
    QVERIFY(!log.contains(QStringLiteral("198.51.100.3")));
}

// The session remembers the time of the frames it accepts and drops what is older. The count of
// remote descriptions tells which frames passed; each description has its own text, so the last
// one accepted can be named too.
void CallSessionTest::timeGate()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    s.call()->onPeerConnectionCreated(1);
    // Without a time yet, a frame without a readable time passes and leaves none.
    s.transport->signalingReadyRead("id: later:0\n\n"
                                    + message::envelope(sdpRequest(QStringLiteral("a"), 1), 1));
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 1);

    // Up to here no time is known. The frame with description b sets it to t, and c at the same
    // second still passes, so the count goes from 1 to 3. Description d, at t - 5, is dropped and
    // logged as 5 seconds old.
    const qint64 t = nowSeconds();
    s.receive(sdpRequest(QStringLiteral("b"), 1), t);
    s.receive(sdpRequest(QStringLiteral("c"), 1), t); // the same second passes
    LogCapture log;
    s.receive(sdpRequest(QStringLiteral("d"), 1), t - 5);
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 3);
    QVERIFY(log.contains(QStringLiteral("Signalling message is 5 seconds old, ignoring")));
    // The same kind of header that passed at the start is refused now that a time is known, so the
    // count stays at 3. The envelope ids 1, 2 and 3 differ, so the check for repeated ids plays no
    // part in the drop.
    s.transport->signalingReadyRead("id: later:0\n\n"
                                    + message::envelope(sdpRequest(QStringLiteral("e"), 1), 2));
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 3);
    // Eleven digits count by their first ten.
    s.transport->signalingReadyRead("id: " + QByteArray::number(t) + "9:0\n\n"
                                    + message::envelope(sdpRequest(QStringLiteral("f"), 1), 3));
    // The header holds t with a 9 appended. Cut to ten digits it is t again, which passes as the
    // same second.
    QCOMPARE(s.page->last(QStringLiteral("remoteDescription")).at(1).toString(),
             QStringLiteral("f"));
}

// Until the pickup a receiver acts on no other request sent here, even with its page ready and its
// connection reported. An endCall in that phase must not end the call, and a description must not
// reach the page.
void CallSessionTest::receiverIgnoresRequestsUntilPickup()
{
    SessionHarness s;
    QVERIFY(openSession(s, false));
    QSignalSpy ended(s.transport.get(), &CallTransport::callEnded);
    s.call()->channelReady();
    s.call()->onPeerConnectionCreated(1);
    s.receive(message::endCall());
    s.receive(sdpRequest(QStringLiteral("v=0 one"), 1));
    QCOMPARE(ended.count(), 0);
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 0);

    s.receive(message::pickup());
    QCOMPARE(s.page->count(QStringLiteral("pickupRequest")), 1);
    // The first request after pickup raises the generation by one before it is ordered.
    s.receive(message::startCall());
    // startCall carries no generation of its own, yet as the first request after the pickup it
    // moves the session from 1 to 2.
    QCOMPARE(s.transport->connectionId(), 2);
    // The same generation 1 that was current before the pickup is now below 2, so this description
    // is dropped as an older one.
    s.receive(sdpRequest(QStringLiteral("v=0 one again"), 1));
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 0);
    // A repeated pickup is handled again.
    s.receive(message::pickup());
    QCOMPARE(s.page->count(QStringLiteral("pickupRequest")), 2);
}

// Request ids are remembered once a request is accepted, and a second request with the same id is
// dropped whatever its type. The place where the id is recorded matters: a request refused for its
// generation must not use up its id.
void CallSessionTest::repeatedIdsDropped()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    QSignalSpy started(s.transport.get(), &CallTransport::callStarted);
    LogCapture log;
    // Both frames carry the current second, so the time gate lets them through and the id alone
    // decides. The endCall with id 77 is dropped because the startCall before it had that id.
    s.transport->signalingReadyRead(signallingFrame(nowSeconds(), message::startCall(), 77));
    s.transport->signalingReadyRead(signallingFrame(nowSeconds(), message::endCall(), 77));
    QCOMPARE(started.count(), 1);
    QVERIFY(log.contains(QStringLiteral("Ignoring message with processed id 77")));
    // A request of an older generation is dropped before its id is recorded.
    s.transport->signalingReadyRead(
        signallingFrame(nowSeconds(), sdpRequest(QStringLiteral("x"), 0), 78));
    // The description above had generation 0, below the current 1, and left id 78 unused. This
    // startCall is therefore handled and the count goes from 1 to 2; had the id been recorded
    // first, it would stay at 1.
    s.transport->signalingReadyRead(signallingFrame(nowSeconds(), message::startCall(), 78));
    QCOMPARE(started.count(), 2);
}

// Each row pairs a body with the text that must appear in the log. Some bodies contain the word
// "hidden" where a password would stand, so that the test can check that the log does not quote
// the input.
void CallSessionTest::malformedInputChangesNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logged");

    QTest::newRow("not JSON") << QByteArray("{\"request\": v=0 a=ice-pwd:hidden")
                              << "Signal JSON packet is not a JSON: ";
    QTest::newRow("an array") << QByteArray("[1, 2]") << "Signal JSON is not an object false true";
    QTest::newRow("no request") << QByteArray(R"({"sdp":"a=ice-pwd:hidden"})")
                                << "Wrong request format ";
    QTest::newRow("request not an object")
        << QByteArray(R"({"request":"startCall"})") << "Wrong request format ";
    // The envelope has the right shape and only the type of requestType is wrong, so a number
    // there must be refused like a missing request.
    QTest::newRow("type a number")
        << QByteArray(R"({"request":{"requestType":3,"id":1}})") << "Wrong request format ";
    QTest::newRow("unknown type") << QByteArray(R"({"request":{"requestType":"hello","id":1}})")
                                  << "Unknown request";
    // The generation is the current one, so the request gets past the generation check and fails
    // for its missing candidate object.
    QTest::newRow("candidate without candidate")
        << QByteArray(R"({"request":{"requestType":"candidate","id":2,"connectionId":1}})")
        << "Bad candidate object";
}

void CallSessionTest::malformedInputChangesNothing()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, logged);
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    s.call()->onPeerConnectionCreated(1);
    QSignalSpy ended(s.transport.get(), &CallTransport::callEnded);
    QSignalSpy failed(s.transport.get(), &CallTransport::sessionError);
    LogCapture log;
    // The bytes go in directly, because envelope() could not produce these bodies. The time is the
    // present second, so the frame is refused for its body and not by the time gate.
    s.transport->signalingReadyRead("id: " + QByteArray::number(nowSeconds()) + ":0\n\n" + body);
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QVERIFY(!log.contains(QStringLiteral("hidden")));
    // Counts are never negative, so a sum of 0 means that neither signal was emitted.
    QCOMPARE(ended.count() + failed.count(), 0);
    QCOMPARE(s.transport->connectionId(), 1);
    // The session still works.
    s.receive(sdpRequest(QStringLiteral("v=0"), 1));
    // The description has generation 1, the value the session had before the bad input. It reaches
    // the page at once, which shows that the connection report was kept as well.
    QCOMPARE(s.page->count(QStringLiteral("remoteDescription")), 1);
}

// The bodies are delivered in order. The other two columns list, as text, the signals the
// transport must emit and the events the page must get, in order and complete. A text is the name
// with its arguments in brackets, separated by commas, with <peer> and <session> in place of the
// two values that change with each run.
void CallSessionTest::peerFixtures_data()
{
    QTest::addColumn<QList<QByteArray>>("bodies");
    QTest::addColumn<QStringList>("signals");
    QTest::addColumn<QStringList>("page");

    // Envelopes as a peer publishes them (compact JSON), handed to an initiator whose page
    // has built generation 1.
    const QByteArray sdp
        = R"({"request":{"connectionId":1,"id":-5,"os":"android","requestType":"sdp",)"
          R"("sdp":"v=0\no=- 1 2 IN IP4 198.51.100.1\n","suffix":"raw","wrtc":"M77"}})";
    // The "\r\n" is a JSON escape here, so the parser turns it into real control characters. The
    // expected page event ends in "\n" alone, as the carriage return is taken out.
    const QByteArray candidate
        = R"({"request":{"candidate":{"sdp":"candidate:1 1 udp 2122260223 198.51.100.1 )"
          R"(50000 typ host\r\n","sdpMLineIndex":0,"sdpMid":"0"},"connectionId":1,"id":6,)"
          R"("requestType":"candidate"}})";
    const QString remoteDescription
        = QStringLiteral("remoteDescription(android,v=0\no=- 1 2 IN IP4 198.51.100.1\n)");
    const QString addCandidate = QStringLiteral(
        "addIceCandidate(0,candidate:1 1 udp 2122260223 198.51.100.1 50000 typ host\n,0)");
    QTest::newRow("sdp, then candidate") << QList<QByteArray> {sdp, candidate} << QStringList()
                                         << QStringList {remoteDescription, addCandidate};
    // The input order is reversed but the expected page events are the same, since the candidate
    // waits for the description.
    QTest::newRow("candidate held for the sdp")
        << QList<QByteArray> {candidate, sdp} << QStringList()
        << QStringList {remoteDescription, addCandidate};

    // Both contact rows expect these bytes: one sends them in URL-safe base64, the other in the
    // standard alphabet, and the session has to read either.
    const QString fingerprint
        = QStringLiteral("fbffbf000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c");
    QTest::newRow("contact, URL-safe fingerprint")
        << QList<QByteArray> {R"({"request":{"fingerprint":"-_-_AAECAwQFBgcICQoLDA0ODxAREhMUF)"
                              R"(RYXGBkaGxw=","id":7,"requestType":"contact",)"
                              R"("transportSignature":"","userPublicKey":"",)"
                              R"("userSignature":""}})"}
        << QStringList {QStringLiteral("sessionContactInfo(%1,,,)").arg(fingerprint)}
        << QStringList();
    // The signal has its own argument order: fingerprint, user signature, transport signature,
    // public key. In the JSON the transport signature comes before the user signature, so mixing
    // up the two would show here as 0102 before fbff.
    QTest::newRow("contact, standard fingerprint and signatures")
        << QList<QByteArray> {R"({"request":{"fingerprint":"+/+/AAECAwQFBgcICQoLDA0ODxAREhMUF)"
                              R"(RYXGBkaGxw=","id":8,"requestType":"contact",)"
                              R"("transportSignature":"AQI=","userPublicKey":"Aw==",)"
                              R"("userSignature":"+/8="}})"}
        << QStringList {QStringLiteral("sessionContactInfo(%1,fbff,0102,03)").arg(fingerprint)}
        << QStringList();
    QTest::newRow("endCall with a quick answer") << QList<
        QByteArray> {R"({"request":{"id":9,"reply_message":"Call you later","requestType":"endCall"}})"}
                                                 << QStringList {QStringLiteral(
                                                                     "quickCallAnswer(Call you "
                                                                     "later,<peer>)"),
                                                                 QStringLiteral("callEnded(false)")}
                                                 << QStringList();
    // The busy flag of callEnded separates the two ways to end: true for userBusy, false for the
    // endCall above. The quick answer of that endCall is reported before the end of the call.
    QTest::newRow("userBusy")
        << QList<QByteArray> {R"({"request":{"id":10,"requestType":"userBusy"}})"}
        << QStringList {QStringLiteral("callEnded(true)")} << QStringList();
    QTest::newRow("startCall")
        << QList<QByteArray> {R"({"request":{"id":11,"requestType":"startCall"}})"}
        << QStringList {QStringLiteral("callStarted()")} << QStringList();
    // The receiver answered: the initiator picks up and starts generation 2 with audio.
    QTest::newRow("askRenegatiation") << QList<
        QByteArray> {R"({"request":{"id":12,"requestType":"askRenegatiation","slave":true,"video":true}})"}
                                      << QStringList {QStringLiteral("askRenegotiation(<session>)"),
                                                      QStringLiteral("callStarted()")}
                                      << QStringList {QStringLiteral(
                                             "initializePeerConnection(false,true,,true,2)")};
    // A pickup that reaches the initiator goes on to the page and emits none of the signals
    // watched here.
    QTest::newRow("pickup") << QList<QByteArray> {R"({"request":{"id":13,"requestType":"pickup"}})"}
                            << QStringList() << QStringList {QStringLiteral("pickupRequest()")};
}

void CallSessionTest::peerFixtures()
{
    QFETCH(QList<QByteArray>, bodies);
    SessionHarness s;
    // The peer is chosen here and handed to openSession() so that the test knows the hash
    // quickCallAnswer reports and can replace it by <peer>.
    const QString peer = urlSafeHash(randomKeyHash());
    QVERIFY(openSession(s, true, peer));
    const QString session = s.session;
    s.call()->channelReady();
    s.call()->onPeerConnectionCreated(1);

    // Byte arrays are written as hex and the rest through QVariant::toString(), which gives "true"
    // or "false" for a bool and an empty text for a list. That is why the server list leaves only
    // two commas in a row in the expected initializePeerConnection.
    const auto described = [&](const QString &name, const QVariantList &args) {
        QStringList texts;
        for (const QVariant &arg : args) {
            QString text = arg.typeId() == QMetaType::QByteArray
                ? QString::fromLatin1(arg.toByteArray().toHex())
                : arg.toString();
            // A text is replaced only when it equals the peer hash or the session id as a whole.
            texts.append(text == peer          ? QStringLiteral("<peer>")
                             : text == session ? QStringLiteral("<session>")
                                               : text);
        }
        return name + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QStringList emitted;
    CallTransport *transport = s.transport.get();
    connect(transport, &CallTransport::callStarted, this,
            [&] { emitted.append(described(QStringLiteral("callStarted"), {})); });
    connect(transport, &CallTransport::callEnded, this,
            [&](bool busy) { emitted.append(described(QStringLiteral("callEnded"), {busy})); });
    connect(transport, &CallTransport::quickCallAnswer, this,
            [&](const QString &message, const QString &pkHash) {
                emitted.append(described(QStringLiteral("quickCallAnswer"), {message, pkHash}));
            });
    connect(transport, &CallTransport::askRenegotiation, this, [&](const QString &id) {
        emitted.append(described(QStringLiteral("askRenegotiation"), {id}));
    });
    // No row expects this signal. It is connected so that an error raised by any fixture adds an
    // entry and fails the row.
    connect(transport, &CallTransport::sessionError, this,
            [&] { emitted.append(described(QStringLiteral("sessionError"), {})); });
    connect(transport, &CallTransport::sessionContactInfo, this,
            [&](const QByteArray &fingerprint, const QByteArray &userSignature,
                const QByteArray &transportSignature, const QByteArray &userPublicKey) {
                emitted.append(
                    described(QStringLiteral("sessionContactInfo"),
                              {fingerprint, userSignature, transportSignature, userPublicKey}));
            });

    // The set-up has already made the page record events, among them the initializePeerConnection
    // of generation 1. Only those from here on belong to the fixtures.
    const qsizetype before = s.page->events().size();
    for (const QByteArray &body : bodies)
        s.transport->signalingReadyRead("id: " + QByteArray::number(nowSeconds())
                                        + ":0\ncontent-type: application/octet-stream\n\n" + body);
    QStringList page;
    const QList<FakeCallPage::Event> events = s.page->events().mid(before);
    for (const FakeCallPage::Event &event : events) {
        // This event depends on the subscription channel and not on the bodies, so its timing must
        // not decide the result.
        if (event.name != QLatin1String("subscriptionWebSocketConnected"))
            page.append(described(event.name, event.args));
    }
    QTEST(emitted, "signals");
    QTEST(page, "page");
}

VORLANE_TEST_MAIN(CallSessionTest)
#include "CallSessionTest.moc"
