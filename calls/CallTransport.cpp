/*
 * Drives one call as a state machine fed by the page's reports through WebRtcCall, the peer's
 * messages through SignalingTransport and two single-shot timers. The constructor wires these
 * together, and the page's ready report leads to the first connection. m_connectionId tells the
 * current connection from those it replaced; reconnect() moves to a new one and resets what was
 * tied to the old. After that onPeerConnectionCreated() opens the way again for held descriptions
 * and remote candidates. ICE state changes stop the timer, arm it or reconnect at once.
 */
#include "calls/CallTransport.h"

#include "calls/CallEnvironment.h"
#include "calls/CallSignalMessage.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"
#include "calls/SignalingTransport.h"
#include "crypto/engine/KeyHash.h"

#include <QTimer>

#include <utility>

namespace vorlane::calls {

QString CallTransport::m_currentVoiceSession;

CallTransport::CallTransport(bool isInitiator, const QString &peerPkHash, const QString &sessionId,
                             const QList<StunTurn> &iceServers, CallEnvironment *environment,
                             QObject *parent)
    : BaseCallTransport(sessionId, iceServers, parent), m_environment(environment),
      m_isInitiator(isInitiator), m_peerPkHash(peerPkHash)
{
    // Only an outgoing call claims the static id; the destructor clears it only while it still
    // names this session, as a later call may have taken it over.
    if (m_isInitiator)
        m_currentVoiceSession = sessionId;

    m_signalingTransport = new SignalingTransport(
        sessionId, m_isInitiator ? SignalingTransport::Initiator : SignalingTransport::Receiver,
        m_environment->channelAddress(), this);
    connect(m_signalingTransport, &SignalingTransport::readyRead, this,
            &CallTransport::signalingReadyRead);
    connect(m_signalingTransport, &SignalingTransport::pendingFinished, this,
            &CallTransport::pendingFinished);
    connect(m_signalingTransport, &SignalingTransport::subscriptionWebSocketConnected, webRtcCall(),
            &WebRtcCall::subscriptionWebSocketConnected);

    m_iceTimer = new QTimer(this);
    m_iceTimer->setObjectName(QStringLiteral("iceTimer"));
    m_iceTimer->setSingleShot(true);
    connect(m_iceTimer, &QTimer::timeout, this, &CallTransport::onIceTimerTriggered);

    if (m_isInitiator) {
        m_unansweredTimer = new QTimer(this);
        m_unansweredTimer->setSingleShot(true);
        m_unansweredTimer->setInterval(kUnansweredMs);
        connect(m_unansweredTimer, &QTimer::timeout, this, &CallTransport::sessionError);
        connect(this, &CallTransport::callStarted, m_unansweredTimer, &QTimer::stop);
        m_unansweredTimer->start();
    }

    connectWebRtcCall();
    // Here only the receiver tells the peer of the start; for the initiator the same signal stops
    // its unanswered timer above.
    connect(this, &CallTransport::callStarted, this, [this] {
        if (!m_isInitiator)
            sendCallStartedInfo();
    });
    connect(webRtcCall(), &WebRtcCall::connectionStateChanged, this,
            &CallTransport::connectionStateChanged);
}

CallTransport::~CallTransport()
{
    qCDebug(lcCallTransport) << "~CallTransport";
    webRtcCall()->clearSession();
    if (m_currentVoiceSession == sessionId())
        m_currentVoiceSession.clear();
}

void CallTransport::connectWebRtcCall()
{
    WebRtcCall *call = webRtcCall();
    connect(call, &WebRtcCall::dataChannelOpen, this,
            [] { qCDebug(lcCallTransport) << "onDataChannelOpen"; });
    connect(call, &WebRtcCall::localIceCandidatesGatheringFinished, this,
            [] { qCDebug(lcCallTransport) << "onLocalIceCandidatesGatheringFinished"; });
    connect(call, &WebRtcCall::connectionEstablished, this,
            &CallTransport::onConnectionEstablished);
    connect(call, &WebRtcCall::unrecoverableError, this, &CallTransport::unrecoverableError);
    connect(call, &WebRtcCall::peerConnectionCreated, this,
            &CallTransport::onPeerConnectionCreated);
    connect(call, &WebRtcCall::iceStateChanged, this, &CallTransport::onIceStateChanged);
    connect(call, &WebRtcCall::newIceCandidate, this, &CallTransport::onNewIceCandidate);
    connect(call, &WebRtcCall::localSdpReady, this,
            [this](const QString &sdp, bool) { onLocalSdpReady(sdp); });
    // An empty participant hash stands for this side's own video.
    connect(call, &WebRtcCall::videoTrackChanged, this, [this](bool isRemote, bool isAdded) {
        emit participantHasVideoChanged(isRemote ? m_peerPkHash : QString(), isAdded);
    });
    connect(call, &WebRtcCall::frameRendered, this, &CallTransport::frameRendered);
    connect(call, &WebRtcCall::ready, this, &CallTransport::onWebRtcCallReady);
    connect(call, &WebRtcCall::askedForReconnection, this, &CallTransport::reconnect);
    connect(call, &WebRtcCall::onTurnLocalVideo, this, &CallTransport::onTurnLocalVideo);
}

bool CallTransport::isPeerFingerprint(const QByteArray &fingerprint) const
{
    const QByteArray peer = QByteArray::fromBase64(KeyHash::canonical(m_peerPkHash.toLatin1()),
                                                   QByteArray::Base64UrlEncoding);
    // Without the first test, an empty fingerprint would match a peer hash that decodes to
    // nothing.
    return !peer.isEmpty() && fingerprint == peer;
}

void CallTransport::onWebRtcCallReady()
{
    // No local video at first; the initiator adds its audio once the call is answered. A page
    // that gets ready only after the answer missed the re-creation that carried that audio:
    // its first connection carries it.
    webRtcCall()->initializeWebRtc(m_isInitiator, false, false, false,
                                   !m_isInitiator || m_inProgress, m_connectionId);
}

void CallTransport::incomingCallAccepted()
{
    if (m_isInitiator) {
        qCCritical(lcCallTransport) << "incomingCallAccepted"
                                    << "Received incomingCallAccepted in outgoing session";
        return;
    }
    // From now on reconnect() builds its connections with audio, because it passes this flag on.
    m_inProgress = true;
    sendAskRenegotiation(true);
}

void CallTransport::userResetCall()
{
    qCDebug(lcCallTransport) << "userResetCall";
    sendCallEndedInfo();
    // callEnded(false) follows a second after the message is handed over, which gives it time to
    // leave before anyone reacts to the end. With this as context, the timer emits nothing if the
    // transport is destroyed meanwhile.
    QTimer::singleShot(kEndDelayMs, this, [this] { emit callEnded(false); });
    m_currentVoiceSession.clear();
}

void CallTransport::contactAdded()
{
    if (!m_isInitiator)
        emit readyToShowIncomingCall();
}

void CallTransport::startLocalStream()
{
    webRtcCall()->startLocalStream();
}

void CallTransport::switchCamera()
{
    webRtcCall()->switchCamera();
}

void CallTransport::removeCallSurface(QString p2pHash)
{
    webRtcCall()->removeVideoSurface(p2pHash);
}

void CallTransport::onTurnLocalVideo(bool localVideoOn)
{
    if (!m_isInitiator)
        sendAskRenegotiation(localVideoOn);
}

void CallTransport::unrecoverableError()
{
    qCCritical(lcCallTransport) << "unrecoverableError"
                                << "WebRTC Java wrapper reported unrecoverable error!";
    emit sessionError();
}

// Accepts the report of the current generation and lets through what waited for it. After
// reconnect(0) raised the generation from 2 to 3, a late report of 2 returns early and leaves
// m_peerConnectionReady false; the report of 3 goes on. One older report is taken all the same
// when m_expectOlderConnectionId is set, which uses the flag up.
void CallTransport::onPeerConnectionCreated(int id)
{
    if (id < m_connectionId) {
        if (!m_expectOlderConnectionId) {
            qCWarning(lcCallTransport) << "onPeerConnectionCreated"
                                       << "Received old connection id signal, ignoring!";
            // A description held back since the reconnect was that older connection's.
            if (!std::exchange(m_heldLocalSdp, {}).isEmpty())
                qCInfo(lcCallTransport) << "onPeerConnectionCreated"
                                        << "The description of a replaced connection is not sent";
            return;
        }
        m_expectOlderConnectionId = false;
    } else {
        m_expectOlderConnectionId = false;
    }
    m_peerConnectionReady = true;
    // The exchange clears the flag even when no description waits, since from here on the page's
    // reports belong to the new connection. m_localSdp is set before sendLocalSdp(), which is
    // handed only the payload type.
    if (std::exchange(m_awaitingPageGeneration, false) && !m_heldLocalSdp.isEmpty()) {
        m_localSdp = std::exchange(m_heldLocalSdp, {});
        sendLocalSdp(QStringLiteral("sdp"));
    }
    // The description goes first, as WebRTC takes remote candidates only once it is set.
    flushRemoteDescription();
    flushCandidatesBuffer();
}

void CallTransport::onLocalSdpReady(const QString &sdp)
{
    // After a new generation was asked for, the page's reports may still be of the connection
    // it replaces: they would leave labelled with the new generation. The page reports a
    // description it made on its own before the connection's creation and candidates only
    // after it, so a description waits for the next creation report, which tells whose it is.
    if (m_awaitingPageGeneration) {
        m_heldLocalSdp = sdp;
        return;
    }
    m_localSdp = sdp;
    sendLocalSdp(QStringLiteral("sdp"));
}

void CallTransport::onNewIceCandidate(const QString &sdpMid, const QString &sdp, int sdpMLineIndex)
{
    if (m_awaitingPageGeneration) {
        qCDebug(lcCallTransport) << "onNewIceCandidate"
                                 << "Candidate of a replaced connection dropped";
        return;
    }
    sendCandidate(CallSignalMessage::candidateObject(sdpMid, sdp, sdpMLineIndex));
}

void CallTransport::flushRemoteDescription()
{
    // m_remoteSdp is not cleared here: while non-empty it also tells the candidate code that
    // candidates may pass to the page.
    if (m_peerConnectionReady && !m_remoteSdp.isEmpty())
        webRtcCall()->setRemoteDescription(m_remoteOs, m_remoteSdp);
}

void CallTransport::addCandidateFromJsonObject(const QJsonObject &candidateObject)
{
    const QString sdpMid = candidateObject.value(QLatin1String("sdpMid")).toString();
    const QString sdp = candidateObject.value(QLatin1String("sdp")).toString();
    const int index = candidateObject.value(QLatin1String("sdpMLineIndex")).toInt();
    if (sdp.isEmpty()) {
        qCCritical(lcCallTransport) << "addCandidateFromJsonObject"
                                    << "Bad candidate object" << candidateObject.keys();
        return;
    }
    // Buffered in any case, then flushed at once if the connection and the description are there;
    // otherwise a later flush takes it along, in order of arrival.
    m_remoteCandidates.append({QString(sdp).remove(QLatin1Char('\r')), sdpMid, index});
    if (m_peerConnectionReady && !m_remoteSdp.isEmpty())
        flushCandidatesBuffer();
    qCInfo(lcCallTransport).noquote()
        << "addCandidateFromJsonObject"
        << "Received remote candidate:" << sdpMid
        << LogRedaction::summary(QStringLiteral("candidate"), sdp) << index;
}

void CallTransport::flushCandidatesBuffer()
{
    if (!m_peerConnectionReady) {
        qCCritical(lcCallTransport) << "flushCandidatesBuffer"
                                    << "Tried to set candidates before peer connection was "
                                       "created!";
        return;
    }
    if (m_remoteSdp.isEmpty())
        return;
    // Taken out before the loop, so the buffer is empty again at once and no later flush adds a
    // candidate twice.
    const QList<WebRtcCall::IceCandidate> candidates = std::exchange(m_remoteCandidates, {});
    for (const WebRtcCall::IceCandidate &candidate : candidates) {
        qCInfo(lcCallTransport) << "flushCandidatesBuffer"
                                << "Adding candidate to WebRTCCall";
        webRtcCall()->addRemoteIceCandidate(candidate);
    }
}

void CallTransport::onIceStateChanged()
{
    switch (webRtcCall()->iceState()) {
    case WebRtcCall::IceConnected:
        iceConnected();
        break;
    // Unlike a disconnection, which may heal by itself, these states get no waiting time: a new
    // generation starts at once.
    case WebRtcCall::IceFailed:
    case WebRtcCall::IceClosed:
        reconnect(0);
        break;
    case WebRtcCall::IceDisconnected:
        iceDisconnected();
        break;
    default:
        break;
    }
}

void CallTransport::iceConnected()
{
    setReconnectionState(NotReconnecting);
    m_iceTimer->stop();
    // The initiator repeats its contact after every successful connection.
    if (m_isInitiator)
        sendPersonalContact();
    emit sessionReady();
}

void CallTransport::iceDisconnected()
{
    m_iceTimer->setInterval(kWaitForReconnectMs);
    // The state tells onIceTimerTriggered() what a timeout means, so it is set before the timer
    // starts.
    setReconnectionState(WaitingForReconnect);
    m_iceTimer->start();
}

void CallTransport::onIceTimerTriggered()
{
    qCDebug(lcCallTransport) << "onIceTimerTriggered" << reconnectionState();
    // One timer serves two waits in a row: 5 s as WaitingForReconnect, then reconnect() sets
    // Reconnecting and 30 s. A disconnection that never heals thus ends the call after about 35 s,
    // unless another reconnect restarts the wait.
    switch (reconnectionState()) {
    case WaitingForReconnect:
        // The connection did not come back by itself: a new generation.
        reconnect(0);
        break;
    case Reconnecting:
        // Nor did a new generation connect: the call is lost and ends as a hang-up does.
        qCWarning(lcCallTransport) << "onIceTimerTriggered"
                                   << "the connection was lost, ending the call";
        userResetCall();
        break;
    case NotReconnecting:
        break;
    }
}

// 0 asks for the next generation, another value names it: at 3, reconnect(0) goes to 4 and
// reconnect(7) to 7.
void CallTransport::reconnect(int id)
{
    m_connectionId = id == 0 ? m_connectionId + 1 : id;
    qCDebug(lcCallTransport) << "reconnect" << m_connectionId;
    setReconnectionState(Reconnecting);
    m_iceTimer->setInterval(kReconnectingMs);
    m_iceTimer->start();
    // What belonged to the old connection must not reach the new one: the remote description and
    // candidates held so far are discarded, and candidates that arrive from now on wait for the
    // creation report.
    m_peerConnectionReady = false;
    m_awaitingPageGeneration = true;
    m_heldLocalSdp.clear();
    m_remoteSdp.clear();
    m_remoteCandidates.clear();
    m_establishedOnce = false;
    // Once the call was answered the new connection carries audio from the start.
    webRtcCall()->recreatePeerConnection(m_inProgress, m_connectionId);
}

// The second report and later ones emit callStarted(), on which a receiver informs its peer;
// reconnect() starts the count again, so the next report after it is silent once more.
void CallTransport::onConnectionEstablished()
{
    // The first report after construction or a reconnect only records it.
    if (m_establishedOnce)
        emit callStarted();
    m_establishedOnce = true;
}

qint64 CallTransport::currentSeconds() const
{
    // Whole seconds, the fraction cut off: 1999 ms give 1. Frame::messageTime has the same unit.
    return m_environment->currentMSecs() / 1000;
}

} // namespace vorlane::calls
