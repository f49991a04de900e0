/*
 * Keeps the gateway socket of a group call open and ties it to the page's WebRTC connections. Each
 * time the socket connects, the stored ids and flags tell which step is still missing, from the
 * gateway session to the page's own connection, and work resumes there. The page answers through
 * signals, whose slots pass descriptions and candidates on under the own publisher's handle or
 * that of the feed they name. Own media becoming connected is what starts the subscriptions to
 * feeds already listed. Once m_ending is set, a disconnection finishes the call instead of arming
 * the retry timer.
 */
#include "calls/ConferenceCallTransport.h"

#include "calls/CallEnvironment.h"
#include "calls/CallsLogging.h"
#include "calls/GatewayAddress.h"
#include "calls/LogRedaction.h"
#include "calls/WebRtcCall.h"
#include "foundation/network/ServerTrust.h"

#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace vorlane::calls {

ConferenceCallTransport::ConferenceCallTransport(const Conference &conference,
                                                 const QList<StunTurn> &stunTurns, bool accepted,
                                                 const QString &display,
                                                 CallEnvironment *environment, QObject *parent)
    : BaseCallTransport(conference.sessionId, stunTurns, parent), m_conference(conference),
      m_accepted(accepted), m_environment(environment),
      m_socket(QString(), QWebSocketProtocol::Version13),
      m_generator(QRandomGenerator::securelySeeded()), m_display(display)
{
    // Certificate errors fail the attempt, which then takes the disconnection path.
    m_socket.setSslConfiguration(dwel::network::serverSslConfiguration());
    connect(&m_socket, &QWebSocket::connected, this, &ConferenceCallTransport::onWsConnected);
    // Queued: the retry and the end of the call never start inside the socket's emission.
    connect(&m_socket, &QWebSocket::disconnected, this, &ConferenceCallTransport::onWsDisconnected,
            Qt::QueuedConnection);
    connect(&m_socket, &QWebSocket::textMessageReceived, this,
            &ConferenceCallTransport::onWsTextMessageReceived);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &ConferenceCallTransport::onWsError);
    connect(&m_socket, &QWebSocket::connected, webRtcCall(),
            &WebRtcCall::subscriptionWebSocketConnected);

    m_keepAliveTimer = new QTimer(this);
    m_keepAliveTimer->setInterval(kKeepAliveMs);
    m_keepAliveTimer->setTimerType(Qt::CoarseTimer);
    connect(m_keepAliveTimer, &QTimer::timeout, this, &ConferenceCallTransport::sendKeepAlive);
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setInterval(kReconnectDelayMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ConferenceCallTransport::startConnection);

    // m_accepted is already true here, so startConnection() does not emit callStarted(), which no
    // listener could receive during construction.
    if (m_accepted)
        startConnection();
}

ConferenceCallTransport::~ConferenceCallTransport()
{
    // The socket is a member and is destroyed after this body; a signal it emits while closing
    // would otherwise reach slots of an object being torn down.
    disconnect(&m_socket, nullptr, this, nullptr);
}

void ConferenceCallTransport::startConnection()
{
    qCDebug(lcConference) << "startConnection";
    // The counter returns to 0 on each successful connection, so only failures in a row add up: 30
    // attempts are made, and the 31st call ends the conference.
    if (m_connectionAttempts >= kMaxConnectionAttempts) {
        endCall();
        return;
    }
    ++m_connectionAttempts;
    // Feeds and pending requests are dropped with the old socket, while the session, handle and
    // join state stay, since onWsConnected() resumes from them.
    forgetFeeds();
    m_transactions.clear();
    m_keepAlives.clear();
    // Makes the next connected state count as the first one again, which reruns the subscription
    // loop in onIceStateChanged().
    m_mediaConnected = false;

    const QUrl url = gatewayAddress(m_conference.mediaServer, m_environment->serverAddress());
    qCDebug(lcConference).noquote() << "startConnection"
                                    << "mediaServer:" << url.toString(QUrl::RemoveQuery);
    if (url.isEmpty()) {
        qCCritical(lcConference) << "startConnection"
                                 << "The gateway address is not a WebSocket URL, ending the call";
        // No socket is opened on this path, so no disconnection will follow to end the call. The
        // flags turn a later hangUp() into a no-op, and the zero timer delays callEnded() until
        // the constructor or caller has returned and callStarted() below has gone out.
        m_ending = true;
        m_resetRequested = true;
        QTimer::singleShot(0, this, &ConferenceCallTransport::endCall);
    } else {
        QNetworkRequest request(url);
        // Janus speaks its WebSocket API under this subprotocol, so it has to be offered in the
        // handshake.
        request.setRawHeader("Sec-WebSocket-Protocol", "janus-protocol");
        m_socket.open(request);
    }
    // True only for the first start after an incoming call is accepted; retries find the flag set
    // and do not announce the start again.
    if (!m_accepted) {
        m_accepted = true;
        emit callStarted();
    }
}

void ConferenceCallTransport::onWsConnected()
{
    qCDebug(lcConference) << "onWsConnected";
    m_connectionAttempts = 0;
    // Each step needs the result of the one before: a handle lives in a session, and a join is
    // made on a handle. When the room is already joined, only the page's connection has to be set
    // up again.
    if (m_gatewaySessionId == 0)
        createSession();
    else if (m_publisherHandleId == 0)
        attach();
    else if (m_joined)
        startWebRtc();
    else
        joinRoom();
}

void ConferenceCallTransport::onWsDisconnected()
{
    qCDebug(lcConference) << "onWsDisconnected";
    if (m_ending) {
        endCall();
        return;
    }
    qCInfo(lcConference) << "onWsDisconnected"
                         << "Connection failed, reconnecting...";
    // Starting a running timer restarts it, so disconnections in quick succession still lead to
    // one attempt.
    m_reconnectTimer->start();
}

// Does not close the socket: it is called when the socket is already down or was never opened.
void ConferenceCallTransport::endCall()
{
    m_publishers.clear();
    m_keepAliveTimer->stop();
    emit callEnded(false);
}

void ConferenceCallTransport::onWsError(QAbstractSocket::SocketError error)
{
    // The disconnection that follows drives the retry.
    Q_UNUSED(error)
}

void ConferenceCallTransport::userResetCall()
{
    qCDebug(lcConference) << "userResetCall" << m_resetRequested;
    hangUp();
}

void ConferenceCallTransport::hangUp()
{
    // Set by the first hang-up, so a repeated one neither closes the socket again nor announces a
    // second end.
    if (m_resetRequested)
        return;
    // A retry still pending would rejoin the room after the call ended.
    m_reconnectTimer->stop();
    // An unconnected socket emits no disconnected signal, so the end is announced by a timer, 1 s
    // later. In other states, closing leads to onWsDisconnected(), which announces it. The state
    // has to be read before close() changes it.
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        QTimer::singleShot(kEndDelayMs, this, [this] { emit callEnded(false); });
    m_ending = true;
    m_resetRequested = true;
    // Closing the socket ends the participation; the gateway needs no request for it.
    m_socket.close(QWebSocketProtocol::CloseCodeNormal);
}

void ConferenceCallTransport::incomingCallAccepted()
{
    qCDebug(lcConference) << "incomingCallAccepted";
    if (!m_accepted)
        startConnection();
}

void ConferenceCallTransport::startWebRtc()
{
    WebRtcCall *call = webRtcCall();
    // This method runs again after every rejoin; without the guard each run would add another set
    // of connections and every page signal would be handled several times.
    if (!m_webRtcConnected) {
        m_webRtcConnected = true;
        connect(call, &WebRtcCall::connectionEstablished, this,
                &ConferenceCallTransport::onConnectionEstablished);
        connect(call, &WebRtcCall::unrecoverableError, this,
                &ConferenceCallTransport::onUnrecoverableError);
        connect(call, &WebRtcCall::peerConnectionCreated, this,
                &ConferenceCallTransport::onPeerConnectionCreated);
        connect(call, &WebRtcCall::iceStateChanged, this,
                &ConferenceCallTransport::onIceStateChanged);
        connect(call, &WebRtcCall::newIceCandidate, this,
                &ConferenceCallTransport::onNewIceCandidate);
        connect(call, &WebRtcCall::localSdpReady, this, &ConferenceCallTransport::onLocalSdpReady);
        connect(call, &WebRtcCall::reportSelfTalking, this,
                [this](bool talking) { emit participantSpeakingChanged(1, talking); });
        connect(call, &WebRtcCall::subscribeLocalSdpReady, this,
                &ConferenceCallTransport::onSubscribeLocalSdpReady);
        connect(call, &WebRtcCall::subscribePeerConnectionCreated, this,
                &ConferenceCallTransport::onSubscribePeerConnectionCreated);
        connect(call, &WebRtcCall::subscribeNewIceCandidate, this,
                &ConferenceCallTransport::onSubscribeNewIceCandidate);
    }
    // A new own connection (a new handle or session) gets its local stream once connected.
    m_localStreamStarted = false;
    call->initializeWebRtc(true, true, true, true, false, 1);
}

void ConferenceCallTransport::onConnectionEstablished()
{
    qCDebug(lcConference) << "onConnectionEstablished";
}

void ConferenceCallTransport::onUnrecoverableError()
{
    qCDebug(lcConference) << "onUnrecoverableError";
}

void ConferenceCallTransport::onPeerConnectionCreated(int connectionId)
{
    qCDebug(lcConference) << "onPeerConnectionCreated" << connectionId;
}

void ConferenceCallTransport::onIceStateChanged()
{
    qCDebug(lcConference) << "onIceStateChanged";
    if (webRtcCall()->iceState() != WebRtcCall::IceConnected)
        return;
    // exchange() returns the old value, so the first connected state goes on to the subscriptions,
    // while a repeated one, after a short ICE drop for instance, stops after sessionReady().
    const bool wasConnected = std::exchange(m_mediaConnected, true);
    emit sessionReady();
    // startWebRtc() resets the flag, so the stream is started once per own connection, not on
    // every return to the connected state.
    if (!std::exchange(m_localStreamStarted, true))
        webRtcCall()->startLocalStream();
    if (wasConnected)
        return;
    // Publishers listed before the own media was up; they stay unmarked.
    const QList<qint64> ids = m_publishers.keys();
    // Iterates over a copy of the ids and looks each one up again, because subscribing may change
    // m_publishers and an entry can be gone by its turn.
    for (qint64 id : ids) {
        const auto it = m_publishers.constFind(id);
        if (it != m_publishers.constEnd() && !it->subscribed)
            subscribeToPublisher(id);
    }
}

void ConferenceCallTransport::onNewIceCandidate(QString sdpMidChars, QString sdpChars,
                                                int sdpMLineIndex)
{
    // The signal delivers the media id first, while sendNewIceCandidate() takes the candidate
    // first; both are strings, so a swap would compile unnoticed.
    sendNewIceCandidate(sdpChars, sdpMidChars, sdpMLineIndex, m_publisherHandleId);
}

void ConferenceCallTransport::onLocalSdpReady(QString sdp, bool hasVideo)
{
    sendLocalSdp(sdp, QStringLiteral("offer"), m_publisherHandleId, hasVideo);
}

// The page names feeds by decimal text: "42" finds feed 42, while "4x" fails to convert and gives
// null, as an unknown feed does. The pointer leads into m_publishers, so use it before the map
// changes.
const ConferenceCallTransport::PublisherInfo *
ConferenceCallTransport::findPublisher(const QString &subscribeId) const
{
    bool ok = false;
    const qint64 id = subscribeId.toLongLong(&ok);
    const auto it = ok ? m_publishers.constFind(id) : m_publishers.constEnd();
    return it == m_publishers.constEnd() ? nullptr : &*it;
}

// Finds the entry or adds an unsubscribed one with no handle; an existing entry is returned
// unchanged. The reference must not be kept past the entry's removal.
ConferenceCallTransport::PublisherInfo &ConferenceCallTransport::publisher(qint64 id)
{
    auto it = m_publishers.find(id);
    if (it == m_publishers.end())
        it = m_publishers.insert(id, PublisherInfo {id, {}, 0, false, {}});
    return *it;
}

void ConferenceCallTransport::onSubscribeLocalSdpReady(QString subscribeId, QString sdp,
                                                       bool hasVideo)
{
    // The feed may have been dropped while the page was preparing its description; the result is
    // then discarded. Roles are reversed from the own stream: the gateway offers a feed and this
    // side answers.
    if (const PublisherInfo *feed = findPublisher(subscribeId))
        sendLocalSdp(sdp, QStringLiteral("answer"), feed->handleId, hasVideo);
}

void ConferenceCallTransport::onSubscribePeerConnectionCreated(QString subscribeId)
{
    const PublisherInfo *feed = findPublisher(subscribeId);
    if (!feed)
        return;
    if (feed->offerSdp.isEmpty()) {
        qCWarning(lcConference) << "onSubscribePeerConnectionCreated"
                                << "No offer kept for feed" << subscribeId;
        return;
    }
    // The offer had to wait in the feed's entry until now, as a description can be set only on a
    // connection that exists.
    webRtcCall()->setSubscribeRemoteDescription(subscribeId, feed->offerSdp);
}

void ConferenceCallTransport::onSubscribeNewIceCandidate(QString subscribeId, QString sdpMid,
                                                         QString sdp, int sdpMLineIndex)
{
    if (const PublisherInfo *feed = findPublisher(subscribeId))
        sendNewIceCandidate(sdp, sdpMid, sdpMLineIndex, feed->handleId);
}

void ConferenceCallTransport::setRemoteSdp(const QString &sdp)
{
    qCDebug(lcConference).noquote()
        << "setRemoteSdp" << LogRedaction::summary(QStringLiteral("answer"), sdp);
    if (sdp.isEmpty()) {
        qCWarning(lcConference) << "setRemoteSdp"
                                << "The gateway confirmed the publish without an answer";
        return;
    }
    webRtcCall()->setRemoteDescription(QStringLiteral("desktop"), sdp);
}

} // namespace vorlane::calls
