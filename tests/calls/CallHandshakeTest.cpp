// The one-to-one call session's reactions, with what it publishes read back from real nginx
// with nchan: the end of a call and a busy callee, the answer handshake from either side,
// local video, published descriptions and candidates, ICE states, contacts and hang-up.
#include "SessionHarness.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QtTest>

using vorlane::calls::BaseCallTransport;
using vorlane::calls::CallTransport;
using vorlane::calls::WebRtcCall;
namespace message = vorlane::calls::CallSignalMessage;

namespace {

// Upper limit for frames to come back through nginx. The QTRY macros poll and go on as soon as the
// condition holds, so the full time is spent only on a failure.
constexpr int kHandshakeDeliveryTimeoutMs = 20000;

} // namespace

// Each test opens its own sessions. It plays the peer with receive(), the page with the slots of
// call(), and then checks three outputs: the transport's signals, the calls the page got, and the
// requests read back in published.
class CallHandshakeTest : public SessionTestCase
{
    Q_OBJECT

public:
    CallHandshakeTest() : SessionTestCase(QStringLiteral("handshake")) { }

private slots:
    void endAndBusy_data();
    void endAndBusy();
    void initiatorAnswerHandshake_data();
    void initiatorAnswerHandshake();
    void receiverAcceptsAndTurnsVideo();
    void localDescriptionsAndCandidatesPublished();
    void replacedConnectionNotSent_data();
    void replacedConnectionNotSent();
    void iceStates();
    void lostConnection_data();
    void lostConnection();
    void reconnectLaterInCall_data();
    void reconnectLaterInCall();
    void connectionEstablished();
    void contactReported();
    void userResetCall();
};

// Each row lists every watched signal the request must raise, in order, written as the signal's
// name and its arguments. The word after "callEnded" is the busy flag.
void CallHandshakeTest::endAndBusy_data()
{
    QTest::addColumn<bool>("isInitiator");
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QStringList>("expected");

    QJsonObject quick = message::endCall();
    quick.insert(QStringLiteral("reply_message"), QStringLiteral("Call you later"));
    QTest::newRow("endCall") << true << message::endCall()
                             << QStringList {QStringLiteral("callEnded false")};
    // The answer text must be reported before the end, or a listener that closes the call on
    // callEnded would never show it.
    QTest::newRow("endCall with a quick answer")
        << false << quick
        << QStringList {QStringLiteral("quickCallAnswer Call you later"),
                        QStringLiteral("callEnded false")};
    QTest::newRow("userBusy") << true << message::userBusy()
                              << QStringList {QStringLiteral("callEnded true")};
    QTest::newRow("startCall at the initiator")
        << true << message::startCall() << QStringList {QStringLiteral("callStarted")};
    // The same request is an error here because startCall goes from the receiver to the initiator;
    // connectionEstablished() checks the sending side.
    QTest::newRow("startCall at the receiver")
        << false << message::startCall() << QStringList {QStringLiteral("sessionError")};
}

// All four signals append to one list, so the final comparison fails on a wrong order and on an
// extra signal as well as on a missing one.
void CallHandshakeTest::endAndBusy()
{
    QFETCH(bool, isInitiator);
    QFETCH(QJsonObject, request);
    SessionHarness s;
    const QString peer = urlSafeHash(randomKeyHash());
    QVERIFY(openSession(s, isInitiator, peer));
    QStringList seen;
    connect(s.transport.get(), &CallTransport::callEnded, this, [&seen](bool busy) {
        seen.append(QStringLiteral("callEnded ") + QLatin1String(busy ? "true" : "false"));
    });
    connect(s.transport.get(), &CallTransport::quickCallAnswer, this,
            [&seen, &peer](const QString &text, const QString &from) {
                QCOMPARE(from, peer);
                seen.append(QStringLiteral("quickCallAnswer ") + text);
            });
    connect(s.transport.get(), &CallTransport::callStarted, this,
            [&seen] { seen.append(QStringLiteral("callStarted")); });
    connect(s.transport.get(), &CallTransport::sessionError, this,
            [&seen] { seen.append(QStringLiteral("sessionError")); });
    // The lists are already being filled at this point, so the row also requires that a pickup
    // raises none of the four signals.
    if (!isInitiator)
        s.receive(message::pickup());
    s.receive(request);
    QTEST(seen, "expected");
}

// The connectionId column is the generation in use after the request: 2 when the request made the
// initiator start a new connection, 1 when it kept the first.
void CallHandshakeTest::initiatorAnswerHandshake_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QStringList>("published");
    QTest::addColumn<int>("connectionId");

    QTest::newRow("slave: pickup, contact and a new generation with audio")
        << message::askRenegotiation(true)
        << QStringList {QStringLiteral("pickup"), QStringLiteral("contact")} << 2;
    // The field is removed, not set to false, so the row stands for a message that does not have
    // it at all.
    QJsonObject plain = message::askRenegotiation(false);
    plain.remove(QStringLiteral("slave"));
    QTest::newRow("without slave: the local stream only") << plain << QStringList() << 1;
}

void CallHandshakeTest::initiatorAnswerHandshake()
{
    QFETCH(QJsonObject, request);
    QFETCH(QStringList, published);
    QFETCH(int, connectionId);
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    QSignalSpy started(s.transport.get(), &CallTransport::callStarted);
    QSignalSpy renegotiation(s.transport.get(), &CallTransport::askRenegotiation);

    s.receive(request);
    // These checks run straight after receive() with no wait, so the transport has to change its
    // state and emit its signals before receive() returns.
    QVERIFY(s.transport->isInProgress());
    QCOMPARE(started.count(), 1);
    QCOMPARE(renegotiation.count(), 1);
    QCOMPARE(renegotiation.first().first().toString(), s.transport->sessionId());
    QCOMPARE(s.transport->connectionId(), connectionId);
    // Skipping three of the signal's five arguments leaves the last two, the flag and the
    // generation: {true, 2}. With the generation kept, the page is asked to add an audio track
    // instead.
    if (connectionId == 2)
        QCOMPARE(s.lastInitialize().mid(3), (QVariantList {true, 2}));
    else
        QCOMPARE(s.page->count(QStringLiteral("addAudioTrack")), 1);
    // The types are compared as a list, so the pickup has to be published before the contact.
    QTRY_COMPARE_WITH_TIMEOUT(s.published.types(), published, kHandshakeDeliveryTimeoutMs);
    if (!published.isEmpty())
        QCOMPARE(s.published.requests(QStringLiteral("contact"))
                     .first()
                     .value(QLatin1String("fingerprint")),
                 s.environment.myPkHash(true));

    // Once in progress, a renegotiation request makes the page offer again.
    s.receive(message::askRenegotiation(true));
    // The second request goes to the page alone; the unchanged count of callStarted shows that the
    // call is not started twice.
    QCOMPARE(s.page->count(QStringLiteral("askedForRenegotiation")), 1);
    QCOMPARE(started.count(), 1);
}

// Accepting and each switch of the local video publish one request, so three calls make three
// requests. The initiator half shows the opposite: there accepting is refused with a log line, and
// switching video before the call is in progress publishes nothing.
void CallHandshakeTest::receiverAcceptsAndTurnsVideo()
{
    SessionHarness receiver;
    QVERIFY(openSession(receiver, false));
    receiver.transport->incomingCallAccepted();
    QVERIFY(receiver.transport->isInProgress());
    receiver.call()->turnLocalVideo(false);
    receiver.call()->turnLocalVideo(true);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.published.requests().size(), 3, kHandshakeDeliveryTimeoutMs);
    const QList<QJsonObject> asks = receiver.published.requests(QStringLiteral("askRenegatiation"));
    // The wait above counted requests of any type; finding three of this type among three shows
    // that nothing else was published. The string must match the type in the frames letter by
    // letter.
    QCOMPARE(asks.size(), 3);
    QCOMPARE(asks.at(0).value(QLatin1String("video")), QJsonValue(true));
    // With the video off the field is left out, not sent as false, so a reader of this message has
    // to test for its presence.
    QVERIFY(!asks.at(1).contains(QStringLiteral("video")));
    QCOMPARE(asks.at(2).value(QLatin1String("video")), QJsonValue(true));
    for (const QJsonObject &ask : asks)
        QCOMPARE(ask.value(QLatin1String("slave")), QJsonValue(true));
    // Frames stamped before the request it sent are too old now.
    receiver.receive(message::pickup(), nowSeconds() - 3);
    QCOMPARE(receiver.page->count(QStringLiteral("pickupRequest")), 0);

    SessionHarness initiator;
    QVERIFY(openSession(initiator, true));
    // Must exist before the call below, whose log line it has to catch.
    LogCapture log;
    initiator.transport->incomingCallAccepted();
    initiator.call()->turnLocalVideo(true);
    QVERIFY(log.contains(QStringLiteral("Received incomingCallAccepted in outgoing session")));
    QVERIFY(!initiator.transport->isInProgress());
    initiator.transport->sendUserBusy(); // a marker: nothing was published before it
    QTRY_COMPARE_WITH_TIMEOUT(initiator.published.types(), QStringList {QStringLiteral("userBusy")},
                              kHandshakeDeliveryTimeoutMs);
}

// Follows two generations through the publishing path: offer and candidate of the first, then a
// reconnection and the offer of the second. The result is three requests in the order in which
// they were reported.
void CallHandshakeTest::localDescriptionsAndCandidatesPublished()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    // The first generation's offer goes out although no creation of connection 1 is reported here.
    // Only after a change of generation does an offer wait for that report.
    s.call()->onLocalSdpReady(QStringLiteral("v=0\r\noffer one\r\n"), false);
    s.call()->onNewIceCandidate(QStringLiteral("audio"),
                                QStringLiteral("candidate:1 1 udp 1 198.51.100.1 5000 typ host"),
                                0);
    s.call()->askForReconnection();
    // Reported after the change to generation 2 but before its connection is known, so this offer
    // is held; the creation report on the next line releases it.
    s.call()->onLocalSdpReady(QStringLiteral("v=0\noffer two\n"), true);
    s.call()->onPeerConnectionCreated(2);
    QTRY_COMPARE_WITH_TIMEOUT(s.published.requests().size(), 3, kHandshakeDeliveryTimeoutMs);
    const QList<QJsonObject> requests = s.published.requests();
    // Line ends are normalized before publishing: "\r\n" from the page arrives as "\n".
    QCOMPARE(requests.at(0).value(QLatin1String("sdp")).toString(),
             QStringLiteral("v=0\noffer one\n"));
    QCOMPARE(requests.at(0).value(QLatin1String("connectionId")).toInt(), 1);
    QCOMPARE(requests.at(0).value(QLatin1String("os")).toString(), QStringLiteral("android"));
    QCOMPARE(requests.at(0).value(QLatin1String("wrtc")).toString(), QStringLiteral("M77"));
    QCOMPARE(requests.at(0).value(QLatin1String("suffix")).toString(), QStringLiteral("raw"));
    QCOMPARE(requests.at(1).value(QLatin1String("candidate")).toObject(),
             message::candidateObject(
                 QStringLiteral("audio"),
                 QStringLiteral("candidate:1 1 udp 1 198.51.100.1 5000 typ host"), 0));
    // The number is the generation the held offer belongs to, not the one that was current when
    // the session opened.
    QCOMPARE(requests.at(2).value(QLatin1String("connectionId")).toInt(), 2);
    // Every message gets an id of its own.
    QVERIFY(requests.at(0).value(QLatin1String("id")) != requests.at(1).value(QLatin1String("id")));
    // The envelope is compact JSON published as it was built.
    QVERIFY(s.published.frames().at(0).contains("content-type: application/octet-stream\n\n"
                                                "{\"request\":{"));
}

// The answer makes the initiator start generation 2 while its page may still be finishing
// generation 1: that connection's offer and candidates, reported before the page took up the
// new generation, must not leave labelled 2 (the callee would answer an offer of a connection
// that is gone and the call would never connect). The page reports its own offer before the
// connection's creation, or, once a track started the negotiation, after it.
void CallHandshakeTest::replacedConnectionNotSent_data()
{
    QTest::addColumn<bool>("offerBeforeCreation");
    QTest::newRow("offer, then creation") << true;
    QTest::newRow("creation, then offer") << false;
}

// Plays the page's late reports of generation 1 after the transport has moved to 2, then those of
// generation 2 in either order. Exactly one offer and one candidate may come out, both from
// generation 2.
void CallHandshakeTest::replacedConnectionNotSent()
{
    QFETCH(bool, offerBeforeCreation);
    SessionHarness s;
    QVERIFY(openSession(s, true));
    s.call()->channelReady();
    // As the answer to the call, this request moves the initiator from generation 1 to 2;
    // everything the page reports until it names connection 2 belongs to the old one.
    s.receive(message::askRenegotiation(true));
    QCOMPARE(s.transport->connectionId(), 2);
    // Generation 1's page reports, crossing the request for generation 2.
    s.call()->onLocalSdpReady(QStringLiteral("v=0\nreplaced offer\n"), false);
    // A creation report with the old number must not release anything: 1 is not the current 2, so
    // the offer above stays unpublished.
    s.call()->onPeerConnectionCreated(1);
    s.call()->onNewIceCandidate(QStringLiteral("0"), QStringLiteral("candidate:replaced"), 0);
    // Generation 2.
    if (offerBeforeCreation) {
        // The offer comes while the page's last named connection is still 1. It is
        // indistinguishable from a late one until the next line names 2, so it has to be kept
        // until then and not dropped.
        s.call()->onLocalSdpReady(QStringLiteral("v=0\ncurrent offer\n"), true);
        s.call()->onPeerConnectionCreated(2);
    } else {
        s.call()->onPeerConnectionCreated(2);
        // Connection 2 is already known here, so the offer has nothing to wait for.
        s.call()->onLocalSdpReady(QStringLiteral("v=0\ncurrent offer\n"), true);
    }
    s.call()->onNewIceCandidate(QStringLiteral("0"), QStringLiteral("candidate:current"), 0);
    s.transport->sendUserBusy(); // a marker: everything before it was published
    // Looks for the marker among the types instead of comparing the whole list, because the answer
    // handshake publishes requests of its own before it.
    QTRY_VERIFY_WITH_TIMEOUT(s.published.types().contains(QStringLiteral("userBusy")),
                             kHandshakeDeliveryTimeoutMs);
    const QList<QJsonObject> offers = s.published.requests(QStringLiteral("sdp"));
    // A count of one covers both mistakes: the replaced offer slipping out, and the current one
    // being lost or sent twice.
    QCOMPARE(offers.size(), 1);
    QCOMPARE(offers.first().value(QLatin1String("sdp")).toString(),
             QStringLiteral("v=0\ncurrent offer\n"));
    QCOMPARE(offers.first().value(QLatin1String("connectionId")).toInt(), 2);
    const QList<QJsonObject> candidates = s.published.requests(QStringLiteral("candidate"));
    QCOMPARE(candidates.size(), 1);
    QCOMPARE(candidates.first()
                 .value(QLatin1String("candidate"))
                 .toObject()
                 .value(QLatin1String("sdp"))
                 .toString(),
             QStringLiteral("candidate:current"));
    // A renegotiation of the connection in use goes out at once.
    s.call()->onLocalSdpReady(QStringLiteral("v=0\nrenegotiated\n"), true);
    // No new creation report comes before this offer, so a second one arriving shows that the hold
    // ends for good once connection 2 is known.
    QTRY_COMPARE_WITH_TIMEOUT(s.published.requests(QStringLiteral("sdp")).size(), 2,
                              kHandshakeDeliveryTimeoutMs);
}

// Drives the ICE state directly. A disconnection only waits; a failed or closed connection starts
// a new generation at once, so the number goes from 1 to 2 to 3. A connection that succeeds ends
// the reconnecting.
void CallHandshakeTest::iceStates()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    QSignalSpy ready(s.transport.get(), &CallTransport::sessionReady);
    QSignalSpy changed(s.transport.get(), &CallTransport::reconnectionStateChanged);
    s.call()->setIceState(WebRtcCall::IceDisconnected);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::WaitingForReconnect);
    s.call()->setIceState(WebRtcCall::IceFailed);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::Reconnecting);
    QCOMPARE(s.transport->connectionId(), 2);
    s.call()->setIceState(WebRtcCall::IceClosed);
    QCOMPARE(s.transport->connectionId(), 3);
    s.call()->setIceState(WebRtcCall::IceConnected);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::NotReconnecting);
    QCOMPARE(ready.count(), 1);
    // The three changes are to WaitingForReconnect, to Reconnecting and back to NotReconnecting.
    // IceClosed arrived while already reconnecting, so it raised the generation without a further
    // change of state.
    QCOMPARE(changed.count(), 3);
    // The initiator sends its contact after every successful connection.
    s.call()->setIceState(WebRtcCall::IceChecking);
    s.call()->setIceState(WebRtcCall::IceConnected);
    // Two connections were made in this test, hence two contacts; the count would be one if the
    // contact were tied to the first connection only.
    QTRY_COMPARE_WITH_TIMEOUT(s.published.requests(QStringLiteral("contact")).size(), 2,
                              kHandshakeDeliveryTimeoutMs);
}

// A connection that does not come back: 5 s after the disconnection a new generation, 30 s
// later (still not connected) the call ends as a hang-up does. One that connects again in
// either wait goes on. The timer's expiry is played by the test.
void CallHandshakeTest::lostConnection_data()
{
    QTest::addColumn<QString>("connectsAgain"); // "never", "while waiting", "new generation"
    QTest::newRow("never") << QStringLiteral("never");
    QTest::newRow("while waiting") << QStringLiteral("while waiting");
    QTest::newRow("in the new generation") << QStringLiteral("new generation");
}

void CallHandshakeTest::lostConnection()
{
    QFETCH(QString, connectsAgain);
    SessionHarness s;
    QVERIFY(openSession(s, true));
    QSignalSpy ended(s.transport.get(), &CallTransport::callEnded);
    QSignalSpy failed(s.transport.get(), &CallTransport::sessionError);
    // Found by its object name, so renaming the timer in the transport makes the next check fail.
    auto *ice = s.transport->findChild<QTimer *>(QStringLiteral("iceTimer"));
    QVERIFY(ice);
    // Checks that the timer runs with the expected interval, then stops it and emits its timeout
    // by hand. Without the stop the real expiry could still come later and be counted as a second
    // one.
    const auto expire = [ice](int interval) {
        QVERIFY(ice->isActive());
        QCOMPARE(ice->interval(), interval);
        ice->stop();
        QMetaObject::invokeMethod(ice, "timeout");
    };
    s.call()->setIceState(WebRtcCall::IceConnected);
    s.call()->setIceState(WebRtcCall::IceDisconnected);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::WaitingForReconnect);
    if (connectsAgain == QLatin1String("while waiting")) {
        s.call()->setIceState(WebRtcCall::IceConnected);
        // A stopped timer is what keeps the call alive: left running, it would start a new
        // generation under a working connection.
        QVERIFY(!ice->isActive());
    } else {
        expire(CallTransport::kWaitForReconnectMs);
        QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::Reconnecting);
        QCOMPARE(s.transport->connectionId(), 2);
        // Index 4 is the last of the signal's five arguments, the generation. The page must be
        // told the same number that the transport now uses.
        QCOMPARE(s.page->last(QStringLiteral("initializePeerConnection")).value(4).toInt(), 2);
        if (connectsAgain == QLatin1String("new generation")) {
            s.call()->setIceState(WebRtcCall::IceConnected);
            QVERIFY(!ice->isActive());
        } else {
            // The same timer serves both waits, so this second expiry must find it running again
            // with the longer interval.
            expire(CallTransport::kReconnectingMs);
        }
    }
    const bool lost = connectsAgain == QLatin1String("never");
    if (lost) {
        // The other side hears of it, and the call ends with its end, once.
        QTRY_VERIFY_WITH_TIMEOUT(s.published.types().contains(QStringLiteral("endCall")),
                                 kHandshakeDeliveryTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
        QCOMPARE(ended.first().first().toBool(), false);
    }
    // Outlasts the delayed end by 200 ms. In the lost case this would show a second callEnded, in
    // the other two an end that should not come.
    QTest::qWait(CallTransport::kEndDelayMs + 200);
    QCOMPARE(ended.count(), lost ? 1 : 0);
    QCOMPARE(s.published.types().contains(QStringLiteral("endCall")), lost);
    // A lost connection is reported as an ordinary end of the call and not as a session error.
    QCOMPARE(failed.count(), 0);
    if (!lost)
        QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::NotReconnecting);
}

// A reconnect after the call had connected, with the states as the page reports them: the new
// connection is judged by its own. A "connected" of the replaced connection still on its way
// leaves the 30 s limit running; the new connection's stops it and the call goes on.
void CallHandshakeTest::reconnectLaterInCall_data()
{
    QTest::addColumn<bool>("askedByPeer");
    QTest::newRow("the page asks") << false;
    QTest::newRow("the peer's newer generation") << true;
}

// Connects generation 1, moves to 2 by either route, and then feeds a late "connected" followed by
// the new connection's own states. The timer and the reconnection state show which reports were
// believed.
void CallHandshakeTest::reconnectLaterInCall()
{
    QFETCH(bool, askedByPeer);
    SessionHarness s;
    QVERIFY(openSession(s, true));
    auto *ice = s.transport->findChild<QTimer *>(QStringLiteral("iceTimer"));
    QVERIFY(ice);
    QSignalSpy ready(s.transport.get(), &CallTransport::sessionReady);
    QSignalSpy states(s.transport.get(), &CallTransport::connectionStateChanged);
    QSignalSpy ended(s.transport.get(), &CallTransport::callEnded);
    // Goes through the slot that takes the page's state names, unlike setIceState(), so the check
    // for the replaced connection is part of the path.
    const auto report = [&s](const char *state) {
        s.call()->onNewConnectionState(QString::fromLatin1(state));
    };
    s.call()->channelReady();
    s.call()->onPeerConnectionCreated(1);
    report("connecting");
    report("connected");
    QCOMPARE(ready.count(), 1);

    // Both routes must end in the same state. In the peer's case its description carries
    // generation 2, which is newer than the 1 in use here.
    if (askedByPeer)
        s.receive(sdpRequest(QStringLiteral("v=0 two"), 2));
    else
        s.call()->askForReconnection();
    QCOMPARE(s.transport->connectionId(), 2);
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::Reconnecting);
    // The old connection's state is cleared, so its earlier success does not count for the new
    // one.
    QCOMPARE(s.call()->iceState(), WebRtcCall::IceNew);
    QVERIFY(ice->isActive());
    // A reconnect that was asked for skips the short wait for the old connection and starts
    // directly with the longer limit.
    QCOMPARE(ice->interval(), CallTransport::kReconnectingMs);

    report("connected"); // the replaced connection's, sent before the page took up the new one
    QVERIFY(ice->isActive());
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::Reconnecting);

    // From this report on, the page's states are taken as those of generation 2.
    s.call()->onPeerConnectionCreated(2);
    report("connecting");
    QVERIFY(ice->isActive());
    report("connected");
    QVERIFY(!ice->isActive());
    QCOMPARE(s.transport->reconnectionState(), BaseCallTransport::NotReconnecting);
    QCOMPARE(ready.count(), 2);
    QStringList seen;
    for (const QList<QVariant> &args : states)
        seen.append(args.first().toString());
    // Five states were reported and four are passed on: the "connected" that came between the
    // change of generation and the creation of connection 2 is left out.
    QCOMPARE(seen,
             (QStringList {QStringLiteral("connecting"), QStringLiteral("connected"),
                           QStringLiteral("connecting"), QStringLiteral("connected")}));
    QCOMPARE(ended.count(), 0);
}

// It takes two reports to start the call, and a reconnection starts the count again. The four
// reports therefore give counts of callStarted of 0, 1, 1 and 2.
void CallHandshakeTest::connectionEstablished()
{
    SessionHarness s;
    QVERIFY(openSession(s, false));
    QSignalSpy started(s.transport.get(), &CallTransport::callStarted);
    s.call()->onConnectionEstablished();
    QCOMPARE(started.count(), 0);
    s.call()->onConnectionEstablished();
    QCOMPARE(started.count(), 1);
    // Without this reset a report after the reconnection would not have to be paired again, and
    // the count below could not stay at 1.
    s.call()->askForReconnection();
    s.call()->onConnectionEstablished();
    QCOMPARE(started.count(), 1);
    s.call()->onConnectionEstablished();
    QCOMPARE(started.count(), 2);
    // Each callStarted of a receiver tells the initiator.
    QTRY_COMPARE_WITH_TIMEOUT(s.published.requests(QStringLiteral("startCall")).size(), 2,
                              kHandshakeDeliveryTimeoutMs);

    // The signal is overloaded, so the wanted signature has to be named for the spy.
    QSignalSpy video(s.transport.get(),
                     qOverload<QString, bool>(&CallTransport::participantHasVideoChanged));
    s.call()->onVideoTrack(true, true);
    s.call()->onVideoTrack(false, false);
    QCOMPARE(video.at(0), (QVariantList {s.transport->peerPkHash(), true}));
    // The hash is an empty string in this case, so a receiver of the signal cannot take the first
    // argument for a valid participant without looking.
    QCOMPARE(video.at(1), (QVariantList {QString(), false}));
}

// Sends a contact message and checks that its Base64 fields come out as raw bytes, then which
// fingerprints count as the peer's.
void CallHandshakeTest::contactReported()
{
    SessionHarness s;
    const QByteArray peer = randomKeyHash();
    QVERIFY(openSession(s, true, urlSafeHash(peer)));
    QSignalSpy contact(s.transport.get(), &CallTransport::sessionContactInfo);
    // The session was opened with the URL-safe form of the hash, while the message carries the
    // standard one. They can differ as text, so the comparison has to be made on the decoded
    // bytes.
    QJsonObject request = message::contact(QString::fromLatin1(peer.toBase64()));
    request.insert(QStringLiteral("userSignature"), QStringLiteral("c2lnbmF0dXJl"));
    s.receive(request);
    QCOMPARE(contact.count(), 1);
    QCOMPARE(contact.first().at(0).toByteArray(), peer);
    QCOMPARE(contact.first().at(1).toByteArray(), QByteArray("signature"));
    QCOMPARE(contact.first().at(3).toByteArray(), QByteArray());
    QVERIFY(s.transport->isPeerFingerprint(peer));
    QVERIFY(!s.transport->isPeerFingerprint(randomKeyHash()));
    // An empty fingerprint must not match, even in the session below whose peer is empty too; a
    // plain comparison of two empty values would say they are equal.
    QVERIFY(!s.transport->isPeerFingerprint(QByteArray()));

    SessionHarness noPeer;
    QVERIFY(openSession(noPeer, true, QString()));
    QVERIFY(!noPeer.transport->isPeerFingerprint(QByteArray()));
}

// A hang-up works in two steps: the current session is cleared and endCall is published at once,
// while callEnded follows after kEndDelayMs.
void CallHandshakeTest::userResetCall()
{
    SessionHarness s;
    QVERIFY(openSession(s, true));
    QCOMPARE(CallTransport::m_currentVoiceSession, s.session);
    QSignalSpy ended(s.transport.get(), &CallTransport::callEnded);
    QElapsedTimer timer;
    timer.start();
    s.transport->userResetCall();
    // Checked without a wait, because the static value has to be free again before the delayed
    // end.
    QCOMPARE(CallTransport::m_currentVoiceSession, QString());
    QTRY_COMPARE_WITH_TIMEOUT(s.published.types(), QStringList {QStringLiteral("endCall")},
                              kHandshakeDeliveryTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
    // The 50 ms are slack for a timer that fires a little early.
    QVERIFY(timer.elapsed() >= CallTransport::kEndDelayMs - 50);
    QCOMPARE(ended.first().first().toBool(), false);
    QTest::qWait(CallTransport::kEndDelayMs + 200);
    QCOMPARE(ended.count(), 1);

    // Destroyed before the delay: no end at all.
    SessionHarness gone;
    QVERIFY(openSession(gone, false));
    QSignalSpy goneEnded(gone.transport.get(), &CallTransport::callEnded);
    gone.transport->userResetCall();
    // Destroying the transport has to cancel the pending end. The wait below is longer than the
    // delay, so a callEnded that still came would be seen.
    gone.transport.reset();
    QTest::qWait(CallTransport::kEndDelayMs + 200);
    QCOMPARE(goneEnded.count(), 0);
}

VORLANE_TEST_MAIN(CallHandshakeTest)
#include "CallHandshakeTest.moc"
