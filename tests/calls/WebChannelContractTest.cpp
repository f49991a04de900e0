// The bridge as the call page sees it: registered in a QWebChannel under "call" and bound by
// Qt's own qwebchannel.js in a JavaScript engine, as the page binds it. Every member the page
// uses is there, and arguments cross in both directions with the types the page relies on.
#include "calls/WebRtcCall.h"
#include "support/TestMain.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebChannelAbstractTransport>
#include <QtTest>

using vorlane::calls::StunTurn;
using vorlane::calls::WebRtcCall;

namespace {

// The page's side of the channel, in the order the page's script lists them.
const char *const kSlotsThePageCalls[] = {
    "channelReady",
    "onPeerConnectionCreated",
    "onLocalSdpReady",
    "onNewIceCandidate",
    "onNewConnectionState",
    "onSubscribePeerConnectionCreated",
    "onSubscribeLocalSdpReady",
    "onSubscribeNewIceCandidate",
    "onSubscribeNewConnectionState",
    "reportTalking",
    "turnLocalVideo",
    "jsLog",
};
// Each name is looked up as text in the script by membersThePageUses. kPage connects handlers to
// five of these ten, so for the other five this list is the only check that they exist.
const char *const kSignalsThePageHears[] = {
    "initializePeerConnection",
    "initializeSubscribePeerConnection",
    "remoteDescription",
    "subscribeRemoteDescription",
    "addIceCandidate",
    "askedForRenegotiation",
    "addAudioTrack",
    "subscribeUnpublished",
    "pickupRequest",
    "subscriptionWebSocketConnected",
};

// The page script: binds "call", records what reaches it and answers as the page would.
const char kPage[] = R"(
var heard = [];
var call = null;
function record(name) {
    return function() { heard.push([name].concat(Array.prototype.slice.call(arguments))); };
}
new QWebChannel(transport, function(channel) {
    call = channel.objects.call;
    call.initializePeerConnection.connect(function(isConference, isInitiator, iceServers,
                                                   withAudioTrack, connectionId) {
        heard.push(["initializePeerConnection", isConference, isInitiator, iceServers,
                    withAudioTrack, connectionId]);
        call.onPeerConnectionCreated(connectionId);
        call.onLocalSdpReady("v=0\r\nfrom the page\r\n", true);
        call.onNewIceCandidate("0", "candidate:1 1 udp 1 198.51.100.1 5000 typ host", 0);
    });
    call.initializeSubscribePeerConnection.connect(function(id, iceServers) {
        heard.push(["initializeSubscribePeerConnection", id, iceServers]);
        call.onSubscribePeerConnectionCreated(String(id));
    });
    call.subscribeRemoteDescription.connect(function(id, sdp) {
        heard.push(["subscribeRemoteDescription", id, sdp]);
        call.onSubscribeLocalSdpReady(String(id), "v=0\r\nanswer\r\n", true);
    });
    call.subscribeUnpublished.connect(record("subscribeUnpublished"));
    call.addAudioTrack.connect(record("addAudioTrack"));
    call.channelReady();
});
)";

// Carries the channel's messages to and from the script, each one later through the event
// loop, as a web engine does.
class ScriptTransport : public QWebChannelAbstractTransport
{
    Q_OBJECT

public:
    // The engine is kept as a plain pointer and not owned. init() passes the same engine as the
    // parent, so the transport is deleted together with the engine it calls into.
    ScriptTransport(QJSEngine *engine, QObject *parent)
        : QWebChannelAbstractTransport(parent), m_engine(engine)
    { }

    // The way from the channel to the script: the message becomes JSON text in the data property
    // of an event object, the shape that qwebchannel.js reads and parses itself.
    void sendMessage(const QJsonObject &message) override
    {
        const QString text = QString::fromUtf8(QJsonDocument(message).toJson());
        // The lambda holds its own copy of the text because it runs after sendMessage has
        // returned. With the transport as context object, a call still queued when the transport
        // is destroyed is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                QJSValue event = m_engine->newObject();
                event.setProperty(QStringLiteral("data"), text);
                // The handler is looked up at delivery and not stored, because onmessage is null
                // until the QWebChannel constructor in kPage sets it.
                QJSValue handler = m_engine->globalObject()
                                       .property(QStringLiteral("transport"))
                                       .property(QStringLiteral("onmessage"));
                const QJSValue result = handler.call({event});
                // An exception in a page handler comes back as an error value. It is only logged
                // here, so the test itself fails later, when the event it waits for does not
                // arrive.
                if (result.isError())
                    qWarning() << "page script:" << result.toString();
            },
            Qt::QueuedConnection);
    }

    // The way from the script to the channel. Q_INVOKABLE lets the script call it through the
    // wrapper that init() stores as "bridge".
    Q_INVOKABLE void send(const QString &text)
    {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                // The transport passes itself along so that the channel knows where to send its
                // reply, which then comes back through sendMessage.
                emit messageReceived(QJsonDocument::fromJson(text.toUtf8()).object(), this);
            },
            Qt::QueuedConnection);
    }

private:
    QJSEngine *m_engine;
};

} // namespace

// Each test drives the real WebRtcCall from the C++ side or from the script and checks the other
// end: script events in the "heard" array, bridge signals with QSignalSpy. Both directions go
// through queued calls, so a result must be awaited with a QTRY macro before it is read.
class WebChannelContractTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so each one starts with an empty "heard" array and a fresh
    // bridge, and its counts begin at zero.
    void init();
    void cleanup();
    void membersThePageUses();
    void mainConnection();
    void feeds();
    void pageReports();

private:
    QJSValue evaluate(const QString &code);
    int heardCount(const QString &name);
    QJSValue lastHeard(const QString &name);

    // Members are destroyed in reverse order, so the channel goes before the object registered in
    // it, and the engine, which owns the transport, goes last. cleanup() keeps the same order.
    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<WebRtcCall> m_call;
    std::unique_ptr<QWebChannel> m_channel;
};

// A script error is logged and the error value is returned like any other result, so the caller's
// comparison has to catch it.
QJSValue WebChannelContractTest::evaluate(const QString &code)
{
    const QJSValue value = m_engine->evaluate(code);
    if (value.isError())
        qWarning() << "script:" << value.toString();
    return value;
}

// Events are arrays whose element 0 is the signal's name. The name is pasted into the script text
// unescaped, so it must hold no quote or backslash.
int WebChannelContractTest::heardCount(const QString &name)
{
    return evaluate(QStringLiteral("heard.filter(function(h) { return h[0] === '%1'; }).length")
                        .arg(name))
        .toInt();
}

// filter() makes a new array, so pop() takes nothing out of "heard". Index 0 of the result is the
// name and the signal's arguments start at 1; with no such event the result is undefined.
QJSValue WebChannelContractTest::lastHeard(const QString &name)
{
    return evaluate(
        QStringLiteral("heard.filter(function(h) { return h[0] === '%1'; }).pop()").arg(name));
}

void WebChannelContractTest::init()
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QVERIFY2(library.open(QIODevice::ReadOnly), "qwebchannel.js is not in Qt WebChannel");
    m_engine = std::make_unique<QJSEngine>();
    m_call
        = std::make_unique<WebRtcCall>(QList<StunTurn> {{QStringLiteral("turn:198.51.100.8:3478"),
                                                         QStringLiteral("u"), QStringLiteral("p")}},
                                       nullptr);
    m_channel = std::make_unique<QWebChannel>();
    m_channel->registerObject(QStringLiteral("call"), m_call.get());
    // The engine as parent also matters for the wrapper made on the next line: the garbage
    // collector does not delete a QObject that has a parent.
    auto *transport = new ScriptTransport(m_engine.get(), m_engine.get());
    m_engine->globalObject().setProperty(QStringLiteral("bridge"), m_engine->newQObject(transport));
    // The script needs a plain object here, since qwebchannel.js assigns its own onmessage to it.
    // It must exist before kPage runs, which hands it to the QWebChannel constructor.
    evaluate(QStringLiteral("var transport = { send: function(text) { bridge.send(text); }, "
                            "onmessage: null };"));
    evaluate(QString::fromUtf8(library.readAll()));
    // Connect before the page script runs: its constructor sends the first message at once, and
    // kPage finds "call" only in the channel's answer to it.
    m_channel->connectTo(transport);
    evaluate(QString::fromLatin1(kPage));
    // The handshake takes several trips through the event loop and ends with the page calling
    // channelReady(). Once this holds, kPage has connected its handlers and a test may emit
    // signals.
    QTRY_VERIFY(m_call->isReady());
}

void WebChannelContractTest::cleanup()
{
    // The channel goes first because it still refers to the call object and the transport. reset()
    // on a null pointer does nothing, so this also works when init() stopped early.
    m_channel.reset();
    m_call.reset();
    m_engine.reset();
}

void WebChannelContractTest::membersThePageUses()
{
    for (const char *slot : kSlotsThePageCalls)
        QVERIFY2(evaluate(QStringLiteral("typeof call['%1']").arg(QLatin1String(slot))).toString()
                     == QLatin1String("function"),
                 slot);
    // A signal shows up in the script as an object with a connect function. If one is missing,
    // reading connect from undefined throws, and the error's text does not equal "function".
    for (const char *signal : kSignalsThePageHears)
        QVERIFY2(evaluate(QStringLiteral("typeof call['%1'].connect").arg(QLatin1String(signal)))
                         .toString()
                     == QLatin1String("function"),
                 signal);
    QCOMPARE(evaluate(QStringLiteral("call.iceState")).toInt(), int(WebRtcCall::IceNew));
}

void WebChannelContractTest::mainConnection()
{
    QSignalSpy created(m_call.get(), &WebRtcCall::peerConnectionCreated);
    QSignalSpy local(m_call.get(), &WebRtcCall::localSdpReady);
    QSignalSpy candidate(m_call.get(), &WebRtcCall::newIceCandidate);
    // The fifth argument, false, reaches the page as withAudioTrack and the sixth, 1, as
    // connectionId; they are read below at indexes 4 and 5.
    m_call->initializeWebRtc(true, true, true, true, false, 1);
    QTRY_COMPARE(heardCount(QStringLiteral("initializePeerConnection")), 1);
    const QJSValue heard = lastHeard(QStringLiteral("initializePeerConnection"));
    QCOMPARE(heard.property(1).toBool(), true);
    QCOMPARE(heard.property(2).toBool(), true);
    QCOMPARE(heard.property(3).property(0).property(QStringLiteral("address")).toString(),
             QStringLiteral("turn:198.51.100.8:3478"));
    QCOMPARE(heard.property(3).property(0).property(QStringLiteral("user")).toString(),
             QStringLiteral("u"));
    QCOMPARE(heard.property(3).property(0).property(QStringLiteral("password")).toString(),
             QStringLiteral("p"));
    QCOMPARE(heard.property(4).toBool(), false);
    QCOMPARE(heard.property(5).toInt(), 1);

    // The page answers with three calls and the candidate is the last of them. Messages keep their
    // order, so once it has arrived, the first() calls on the other two spies have something to
    // read.
    QTRY_COMPARE(candidate.count(), 1);
    QCOMPARE(created.first().first().toInt(), 1);
    // The page sent "\r\n" line ends; the bridge passes the description on with "\n" alone.
    QCOMPARE(local.first(), (QVariantList {QStringLiteral("v=0\nfrom the page\n"), true}));
    QCOMPARE(candidate.first(),
             (QVariantList {QStringLiteral("0"),
                            QStringLiteral("candidate:1 1 udp 1 198.51.100.1 5000 typ host"), 0}));

    // The connection state reaches the page's property.
    m_call->onNewConnectionState(QStringLiteral("connected"));
    // The script reads its own copy of the property, which changes only when the channel's update
    // message arrives, hence the wait.
    QTRY_COMPARE(evaluate(QStringLiteral("call.iceState")).toInt(), int(WebRtcCall::IceConnected));
    m_call->startLocalStream();
    QTRY_COMPARE(heardCount(QStringLiteral("addAudioTrack")), 1);
}

void WebChannelContractTest::feeds()
{
    QSignalSpy answer(m_call.get(), &WebRtcCall::subscribeLocalSdpReady);
    // The gateway's ids stay below 2^53, which the page's numbers hold exactly.
    const qint64 feed = Q_INT64_C(6788090042512270);
    // The offer comes before the feed's connection, so the bridge holds it. The page's
    // onSubscribePeerConnectionCreated, its answer to the next call, releases it.
    m_call->setSubscribeRemoteDescription(QString::number(feed), QStringLiteral("v=0\noffer\n"));
    m_call->initializeSubscribeWebRtc(feed, false);
    QTRY_COMPARE(heardCount(QStringLiteral("subscribeRemoteDescription")), 1);
    const QJSValue heard = lastHeard(QStringLiteral("subscribeRemoteDescription"));
    QVERIFY(heard.property(1).isNumber());
    // The id goes out as a number and comes back as a string. 6788090042512270 is below
    // 9007199254740992 (2^53), so it survives the trip through a double, and String(id) gives the
    // same digits as QString::number.
    QCOMPARE(qint64(heard.property(1).toNumber()), feed);
    QCOMPARE(heard.property(2).toString(), QStringLiteral("v=0\noffer\n"));
    QTRY_COMPARE(answer.count(), 1);
    QCOMPARE(answer.first(),
             (QVariantList {QString::number(feed), QStringLiteral("v=0\nanswer\n"), true}));

    m_call->removeSubscriber(feed);
    QTRY_COMPARE(heardCount(QStringLiteral("subscribeUnpublished")), 1);
    QCOMPARE(qint64(lastHeard(QStringLiteral("subscribeUnpublished")).property(1).toNumber()),
             feed);
}

void WebChannelContractTest::pageReports()
{
    QSignalSpy talking(m_call.get(), &WebRtcCall::reportSelfTalking);
    QSignalSpy video(m_call.get(), &WebRtcCall::onTurnLocalVideo);
    QSignalSpy state(m_call.get(), &WebRtcCall::subscribeNewConnectionState);
    evaluate(QStringLiteral("call.reportTalking(true); call.turnLocalVideo(false); "
                            "call.onSubscribeNewConnectionState('5', 'failed');"));
    // The state report is the last of the three calls in the script, so when it is there the two
    // before it have arrived as well.
    QTRY_COMPARE(state.count(), 1);
    QCOMPARE(talking.first(), QVariantList {true});
    QCOMPARE(video.first(), QVariantList {false});
    QCOMPARE(state.first(), (QVariantList {QStringLiteral("5"), QStringLiteral("failed")}));
}

VORLANE_TEST_MAIN(WebChannelContractTest)
#include "WebChannelContractTest.moc"
