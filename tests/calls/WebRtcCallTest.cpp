// The bridge to the call page: the ready handshake and what it holds back, feed offers held
// until the page has the feed's connection, the ICE server list in the page's form, the
// carriage returns of the page's descriptions, the connection state, and what it logs.
#include "calls/WebRtcCall.h"
#include "CallTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QtTest>

using vorlane::calls::StunTurn;
using vorlane::calls::WebRtcCall;

namespace {

// One server without credentials, one whose address carries a query, and one with the turns
// scheme. pageServers() and the JSON in stunTurnList() describe the same three in the same order,
// so a change here must be made there too.
const QList<StunTurn> kServers {
    {QStringLiteral("stun:198.51.100.7:3478"), QString(), QString()},
    {QStringLiteral("turn:198.51.100.8:3478?transport=udp"), QStringLiteral("u1"),
     QStringLiteral("p1")},
    {QStringLiteral("turns:198.51.100.9:5349"), QStringLiteral("u2"), QStringLiteral("p2")},
};

// The form the page receives: a list of maps with the keys address, user and password. A server
// without credentials has empty strings under the last two keys, not missing keys.
QVariantList pageServers()
{
    return {
        QVariantMap {{QStringLiteral("address"), QStringLiteral("stun:198.51.100.7:3478")},
                     {QStringLiteral("user"), QString()},
                     {QStringLiteral("password"), QString()}},
        QVariantMap {
            {QStringLiteral("address"), QStringLiteral("turn:198.51.100.8:3478?transport=udp")},
            {QStringLiteral("user"), QStringLiteral("u1")},
            {QStringLiteral("password"), QStringLiteral("p1")}},
        QVariantMap {{QStringLiteral("address"), QStringLiteral("turns:198.51.100.9:5349")},
                     {QStringLiteral("user"), QStringLiteral("u2")},
                     {QStringLiteral("password"), QStringLiteral("p2")}},
    };
}

} // namespace

// These tests call the page's slots directly on the bridge, with no web channel in between.
// Signals arrive within the call, so results are compared on the next line without waiting.
class WebRtcCallTest : public QObject
{
    Q_OBJECT

private slots:
    void readyHandshake_data();
    void readyHandshake();
    void initializeWhenReady();
    void feedOfferHeldBack();
    void removedFeedStartsAfresh();
    void feedIdThatIsNoNumber();
    void connectionState();
    void recreatePeerConnection();
    void carriageReturnsRemoved();
    void stunTurnList();
    void descriptionsNotLogged();
};

void WebRtcCallTest::readyHandshake_data()
{
    QTest::addColumn<bool>("isInitiator");
    QTest::addColumn<QStringList>("expected");

    // The group transport's early request is replayed with its fixed values; a receiver's is
    // not (its ready() handler asks again).
    QTest::newRow("initiator") << true
                               << QStringList {QStringLiteral("ready"),
                                               QStringLiteral("initializePeerConnection")};
    QTest::newRow("receiver") << false << QStringList {QStringLiteral("ready")};
}

void WebRtcCallTest::readyHandshake()
{
    QFETCH(bool, isInitiator);
    WebRtcCall call(kServers, nullptr);
    FakeCallPage page(&call);
    QStringList order;
    connect(&call, &WebRtcCall::ready, this, [&order] { order.append(QStringLiteral("ready")); });
    connect(&call, &WebRtcCall::initializePeerConnection, this,
            [&order] { order.append(QStringLiteral("initializePeerConnection")); });

    // Asked before channelReady(), so nothing may reach the page yet. The values 5 for the
    // connection id and true for the audio track are chosen to differ from those of the replay
    // checked below.
    call.initializeWebRtc(isInitiator, true, true, true, true, 5);
    QCOMPARE(page.count(QStringLiteral("initializePeerConnection")), 0);
    call.channelReady();
    // ready must come before the replayed request, so that whoever listens to ready runs first.
    QTEST(order, "expected");
    // Only the initiator's request is replayed, and with audio track false and connection id 1 in
    // place of the true and 5 asked for. For a receiver there is no event to compare.
    if (isInitiator)
        QCOMPARE(page.last(QStringLiteral("initializePeerConnection")),
                 (QVariantList {true, true, pageServers(), false, 1}));
    QVERIFY(call.isReady());
}

void WebRtcCallTest::initializeWhenReady()
{
    WebRtcCall call({}, nullptr);
    FakeCallPage page(&call);
    call.channelReady();
    // With the page ready, the request goes out at once and with its own values: audio track true
    // and id 3 arrive unchanged, unlike in the replay. No servers gives an empty list.
    call.initializeWebRtc(false, false, false, false, true, 3);
    QCOMPARE(page.last(QStringLiteral("initializePeerConnection")),
             (QVariantList {false, false, QVariantList(), true, 3}));
    QVERIFY(!call.isInitiator());
}

void WebRtcCallTest::feedOfferHeldBack()
{
    WebRtcCall call({}, nullptr);
    FakeCallPage page(&call);
    QSignalSpy created(&call, &WebRtcCall::subscribePeerConnectionCreated);

    call.setSubscribeRemoteDescription(QStringLiteral("17"), QStringLiteral("first"));
    // A later offer for the same feed replaces the one held. The page gets one description,
    // "second", when it reports the connection.
    call.setSubscribeRemoteDescription(QStringLiteral("17"), QStringLiteral("second"));
    QCOMPARE(page.count(QStringLiteral("subscribeRemoteDescription")), 0);

    call.onSubscribePeerConnectionCreated(QStringLiteral("17"));
    QCOMPARE(created.count(), 1);
    QCOMPARE(page.events(QStringLiteral("subscribeRemoteDescription")).size(), 1);
    QCOMPARE(page.last(QStringLiteral("subscribeRemoteDescription")),
             (QVariantList {qlonglong(17), QStringLiteral("second")}));

    // Once the feed's connection exists, a renegotiation goes through at once.
    call.setSubscribeRemoteDescription(QStringLiteral("17"), QStringLiteral("third"));
    QCOMPARE(page.last(QStringLiteral("subscribeRemoteDescription")),
             (QVariantList {qlonglong(17), QStringLiteral("third")}));

    // Feed ids beyond 2^53 stay exact.
    call.onSubscribePeerConnectionCreated(QStringLiteral("9007199254740993"));
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992. The comparison
    // fails if the bridge ever passes the id through a floating-point number.
    call.setSubscribeRemoteDescription(QStringLiteral("9007199254740993"), QStringLiteral("big"));
    QCOMPARE(page.last(QStringLiteral("subscribeRemoteDescription")).first().toLongLong(),
             Q_INT64_C(9007199254740993));

    call.removeSubscriber(17);
    QCOMPARE(page.last(QStringLiteral("subscribeUnpublished")), (QVariantList {qlonglong(17)}));
}

void WebRtcCallTest::removedFeedStartsAfresh()
{
    WebRtcCall call({}, nullptr);
    FakeCallPage page(&call);
    const QString feed = QStringLiteral("17");
    call.onSubscribePeerConnectionCreated(feed);
    // Removing the feed must also forget that the page had a connection for it. Otherwise the next
    // offer would go out at once, to a connection that is gone.
    call.removeSubscriber(17);

    // The feed is subscribed again: an offer before the page's new connection waits for it,
    // and once it exists only that offer reaches it.
    call.setSubscribeRemoteDescription(feed, QStringLiteral("new"));
    QCOMPARE(page.count(QStringLiteral("subscribeRemoteDescription")), 0);
    call.onSubscribePeerConnectionCreated(feed);
    // The count of 1 shows that the offer is delivered once and that nothing from before the
    // removal comes with it.
    QCOMPARE(page.count(QStringLiteral("subscribeRemoteDescription")), 1);
    QCOMPARE(page.last(QStringLiteral("subscribeRemoteDescription")),
             (QVariantList {qlonglong(17), QStringLiteral("new")}));

    // An offer held for a connection the page never made is not handed to the next one.
    call.setSubscribeRemoteDescription(QStringLiteral("18"), QStringLiteral("stale"));
    // Removal drops the held offer too, so the new connection for 18 gets nothing and the count
    // stays at the 1 from feed 17.
    call.removeSubscriber(18);
    call.onSubscribePeerConnectionCreated(QStringLiteral("18"));
    QCOMPARE(page.count(QStringLiteral("subscribeRemoteDescription")), 1);
}

// An id that does not parse as a number is not rejected: the offer still reaches the page, with 0
// as the feed id.
void WebRtcCallTest::feedIdThatIsNoNumber()
{
    WebRtcCall call({}, nullptr);
    FakeCallPage page(&call);
    call.onSubscribePeerConnectionCreated(QStringLiteral("feed"));
    call.setSubscribeRemoteDescription(QStringLiteral("feed"), QStringLiteral("offer"));
    QCOMPARE(page.last(QStringLiteral("subscribeRemoteDescription")),
             (QVariantList {qlonglong(0), QStringLiteral("offer")}));
}

void WebRtcCallTest::connectionState()
{
    WebRtcCall call({}, nullptr);
    QSignalSpy ice(&call, &WebRtcCall::iceStateChanged);
    QSignalSpy state(&call, &WebRtcCall::connectionStateChanged);

    // State names are matched with their case. "Connected" leaves the ICE state at IceNew, though
    // connectionStateChanged still passes the text on.
    call.onNewConnectionState(QStringLiteral("Connected"));
    QCOMPARE(call.iceState(), WebRtcCall::IceNew);
    call.onNewConnectionState(QStringLiteral("connected"));
    call.onNewConnectionState(QStringLiteral("connected"));
    QCOMPARE(call.iceState(), WebRtcCall::IceConnected);
    // Three reports give three connectionStateChanged signals but one iceStateChanged: the first
    // was not recognised and the third changed nothing.
    QCOMPARE(ice.count(), 1);
    QCOMPARE(state.count(), 3);
    QCOMPARE(state.last().first().toString(), QStringLiteral("connected"));

    call.setIceState(WebRtcCall::IceDisconnected);
    call.setIceState(WebRtcCall::IceDisconnected);
    // The first call moves the state from connected to disconnected and the second repeats it, so
    // the count goes from 1 to 2 and not to 3.
    QCOMPARE(ice.count(), 2);
}

void WebRtcCallTest::recreatePeerConnection()
{
    WebRtcCall call(kServers, nullptr);
    FakeCallPage page(&call);
    // Unlike initializeWebRtc, this reaches the page even before channelReady(). Called without
    // arguments, it sends audio track false and connection id 1.
    call.recreatePeerConnection();
    QCOMPARE(page.last(QStringLiteral("initializePeerConnection")),
             (QVariantList {false, false, pageServers(), false, 1}));
    call.channelReady();
    call.initializeWebRtc(true, false, false, false, false, 1);
    // The role is not an argument: the initiator flag set by initializeWebRtc on the line before
    // is kept, while the audio track and the id 4 come from this call.
    call.recreatePeerConnection(true, 4);
    QCOMPARE(page.last(QStringLiteral("initializePeerConnection")),
             (QVariantList {false, true, pageServers(), true, 4}));
}

void WebRtcCallTest::carriageReturnsRemoved()
{
    WebRtcCall call({}, nullptr);
    QSignalSpy local(&call, &WebRtcCall::localSdpReady);
    QSignalSpy feed(&call, &WebRtcCall::subscribeLocalSdpReady);
    // Both the main connection's description and a feed's are cleaned: "v=0\r\ns=-\r\n" becomes
    // "v=0\ns=-\n". The flag and the feed id pass through unchanged.
    call.onLocalSdpReady(QStringLiteral("v=0\r\ns=-\r\n"), true);
    call.onSubscribeLocalSdpReady(QStringLiteral("5"), QStringLiteral("v=0\r\n"), false);
    QCOMPARE(local.first(), (QVariantList {QStringLiteral("v=0\ns=-\n"), true}));
    QCOMPARE(feed.first(), (QVariantList {QStringLiteral("5"), QStringLiteral("v=0\n"), false}));
}

void WebRtcCallTest::stunTurnList()
{
    // The keys are renamed on the way to the page: uri to address and username to user. The first
    // entry lacks both credentials, which become empty strings, and the extra ttl is ignored.
    const QJsonArray turns = QJsonDocument::fromJson(R"([
        {"uri": "stun:198.51.100.7:3478"},
        {"uri": "turn:198.51.100.8:3478?transport=udp", "username": "u1", "password": "p1"},
        {"uri": "turns:198.51.100.9:5349", "username": "u2", "password": "p2", "ttl": 60}
    ])")
                                 .array();
    WebRtcCall call(StunTurn::listFromJson(turns), nullptr);
    FakeCallPage page(&call);
    // The request for a feed's connection is not held back for the handshake: channelReady() is
    // never called here and the page still gets it.
    call.initializeSubscribeWebRtc(12, false);
    QCOMPARE(page.last(QStringLiteral("initializeSubscribePeerConnection")),
             (QVariantList {qlonglong(12), pageServers()}));
}

void WebRtcCallTest::descriptionsNotLogged()
{
    LogCapture log;
    // Turns on all messages of the Calls categories. With them filtered out, the check that the
    // password is absent would hold without proving anything.
    QLoggingCategory::setFilterRules(QStringLiteral("Calls.*=true"));
    WebRtcCall call({}, nullptr);
    const QString sdp = QStringLiteral("v=0\r\na=ice-pwd:secretpassword0123\r\n");
    call.onLocalSdpReady(sdp, true);
    call.onSubscribeLocalSdpReady(QStringLiteral("3"), sdp, true);
    // Restored before the checks, because a failing QVERIFY returns from the function and would
    // leave the rules in force for later tests.
    QLoggingCategory::setFilterRules(QString());
    // Shows that the call was logged at all, which gives the next check its meaning. That one
    // looks for the start of the password only, so a shortened description would be found as well.
    QVERIFY(log.contains(QStringLiteral("onLocalSdpReady")));
    QVERIFY(!log.contains(QStringLiteral("secretpassword")));
}

VORLANE_TEST_MAIN(WebRtcCallTest)
#include "WebRtcCallTest.moc"
