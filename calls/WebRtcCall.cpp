/*
 * Relays between a call's transport and the web page that runs its peer connections: methods
 * called by the transport become signals to the page, and slots called by the page become signals
 * to the transport. Most members pass their arguments straight on. State matters in three places:
 * m_ready and m_initializePending delay the main connection until channelReady(), the two hashes
 * delay a feed's remote description until its connection exists, and m_recreatedConnectionId
 * filters out reports of a connection that is being replaced.
 */
#include "calls/WebRtcCall.h"

#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"

#include <QVariantMap>

#include <utility>

namespace vorlane::calls {

namespace {

// Works on its own copy of the text, so the caller's stays unchanged; used for the main
// connection's descriptions and the feeds' alike.
QString withoutCarriageReturns(QString sdp)
{
    return sdp.remove(QLatin1Char('\r'));
}

} // namespace

WebRtcCall::WebRtcCall(const QList<StunTurn> &stunTurns, QObject *parent)
    : QObject(parent), m_stunTurns(stunTurns)
{ }

// Renames the fields on the way: uri becomes "address" and username becomes "user". The page reads
// these keys, so they must change on both sides together.
QVariantList WebRtcCall::iceServers() const
{
    QVariantList list;
    list.reserve(m_stunTurns.size());
    for (const StunTurn &server : m_stunTurns)
        list.append(QVariantMap {{QStringLiteral("address"), server.uri},
                                 {QStringLiteral("user"), server.username},
                                 {QStringLiteral("password"), server.password}});
    return list;
}

void WebRtcCall::initializeWebRtc(bool isInitiator, bool isConference, bool isPublisher,
                                  bool createLocalVideo, bool withAudioTrack, int connectionId)
{
    // The new value is stored first and compared with the old one, so a handler of the signal
    // already reads the new role, and an unchanged role stays silent.
    if (std::exchange(m_isInitiator, isInitiator) != isInitiator)
        emit isInitiatorChanged();
    m_isConference = isConference;
    m_isPublisher = isPublisher;
    m_createLocalVideo = createLocalVideo;
    qCDebug(lcWebRtcCall) << "initializeWebRtc"
                          << "isInitiator:" << isInitiator << "isConference:" << isConference
                          << "isPublisher:" << isPublisher
                          << "createLocalVideo:" << createLocalVideo << "ready:" << m_ready
                          << "connectionId:" << connectionId;
    // Before the page is ready only the wish is remembered, not withAudioTrack or connectionId;
    // channelReady() supplies its own values for them.
    if (m_ready)
        emit initializePeerConnection(m_isConference, m_isInitiator, iceServers(), withAudioTrack,
                                      connectionId);
    else
        m_initializePending = true;
}

void WebRtcCall::initializeSubscribeWebRtc(qint64 subscribeId, bool unused)
{
    Q_UNUSED(unused)
    qCDebug(lcWebRtcCall) << "initializeSubscribeWebRtc"
                          << "Initializing subscribe peer connection for" << subscribeId;
    // Unlike the main connection this request is not held back: it goes out whatever m_ready says,
    // so it is for callers that know the page is ready.
    emit initializeSubscribePeerConnection(subscribeId, iceServers());
}

void WebRtcCall::startLocalStream()
{
    emit addAudioTrack();
}

void WebRtcCall::addRemoteIceCandidate(const IceCandidate &candidate)
{
    // The signal takes the mid before the candidate line, the reverse of the struct's order. Both
    // are texts, so a swap would still compile.
    emit addIceCandidate(candidate.sdpMid, candidate.sdp, candidate.sdpMLineIndex);
}

void WebRtcCall::setRemoteDescription(const QString &os, const QString &sdp)
{
    emit remoteDescription(os, sdp);
}

void WebRtcCall::emitSubscribeRemoteDescription(const QString &id, const QString &sdp)
{
    // The hashes are keyed by the id as text, while the page takes a number; a text that is not a
    // decimal number would become 0.
    emit subscribeRemoteDescription(id.toLongLong(), sdp);
}

void WebRtcCall::setSubscribeRemoteDescription(const QString &id, const QString &sdp)
{
    // An id not seen before is entered as false by the lookup, which means the same as not
    // created. A second description that arrives while the first still waits replaces it.
    if (m_subscriberCreated[id])
        emitSubscribeRemoteDescription(id, sdp);
    else
        m_pendingSubscriberSdp.insert(id, sdp);
}

void WebRtcCall::removeSubscriber(qint64 id)
{
    // A feed subscribed again gets a new connection: nothing of the old one may reach it.
    const QString key = QString::number(id);
    // The key has to be the same decimal text that the page and the gateway side use, or the
    // entries would stay behind and a new offer would be sent before the new connection exists.
    m_subscriberCreated.remove(key);
    m_pendingSubscriberSdp.remove(key);
    emit subscribeUnpublished(id);
}

// Emits only on a real change, so repeated reports of one state do not reach the listeners.
void WebRtcCall::setIceState(IceState state)
{
    if (state == m_iceState)
        return;
    m_iceState = state;
    emit iceStateChanged();
}

void WebRtcCall::clearSession() { }

void WebRtcCall::channelReady()
{
    qCDebug(lcWebRtcCall) << "channelReady" << (m_initializePending ? "true" : "false");
    // Set before ready() is emitted: a handler that calls initializeWebRtc() then gets its
    // connection at once instead of being held back again.
    m_ready = true;
    emit ready();
    // The group transport starts publishing before the page may be ready, always with these
    // values; a receiver's early request is not replayed (its ready() handler asks again).
    if (m_initializePending && m_isInitiator)
        emit initializePeerConnection(m_isConference, true, iceServers(), false, 1);
}

void WebRtcCall::onPeerConnectionCreated(int connectionId)
{
    // Only the awaited connection or a later one ends the filter. After re-creations with ids 3
    // and 4, the report for 3 leaves it on, since 3 is below 4, and the report for 4 clears it.
    if (connectionId >= m_recreatedConnectionId)
        m_recreatedConnectionId = 0;
    emit peerConnectionCreated(connectionId);
}

void WebRtcCall::onLocalSdpReady(QString sdp, bool hasVideo)
{
    // Stripped before logging, so the logged size is that of the text handed on.
    sdp = withoutCarriageReturns(sdp);
    qCDebug(lcWebRtcCall).noquote()
        << "onLocalSdpReady" << LogRedaction::summary(QStringLiteral("sdp"), sdp);
    emit localSdpReady(sdp, hasVideo);
}

void WebRtcCall::onNewIceCandidate(QString sdpMidChars, QString sdpChars, int sdpMLineIndex)
{
    emit newIceCandidate(sdpMidChars, sdpChars, sdpMLineIndex);
}

void WebRtcCall::onNewConnectionState(QString connectionState)
{
    qCDebug(lcWebRtcCall) << "onNewConnectionState" << connectionState;
    // Zero means that no replacement is awaited. Without this check a late "closed" or "connected"
    // of the old connection would be taken for the new one's state.
    if (m_recreatedConnectionId > 0) {
        qCDebug(lcWebRtcCall) << "onNewConnectionState"
                              << "State of the replaced connection dropped";
        return;
    }
    // Of these texts only "connected" also moves m_iceState; iceStateChanged() then comes before
    // connectionStateChanged(). Any other text is just passed on.
    if (connectionState == QLatin1String("connected") && m_iceState != IceConnected) {
        m_iceState = IceConnected;
        emit iceStateChanged();
    }
    emit connectionStateChanged(connectionState);
}

void WebRtcCall::onSubscribePeerConnectionCreated(QString id)
{
    // Marked as created before the signal goes out, so that a description set by one of its
    // handlers is forwarded at once. The one held back follows after the signal.
    m_subscriberCreated.insert(id, true);
    emit subscribePeerConnectionCreated(id);
    const auto held = m_pendingSubscriberSdp.constFind(id);
    if (held != m_pendingSubscriberSdp.constEnd())
        emitSubscribeRemoteDescription(id, *held);
}

void WebRtcCall::onSubscribeLocalSdpReady(QString id, QString sdp, bool hasVideo)
{
    sdp = withoutCarriageReturns(sdp);
    qCDebug(lcWebRtcCall).noquote()
        << "onSubscribeLocalSdpReady" << id << LogRedaction::summary(QStringLiteral("sdp"), sdp);
    emit subscribeLocalSdpReady(id, sdp, hasVideo);
}

void WebRtcCall::onSubscribeNewIceCandidate(QString id, QString sdpMidChars, QString sdpChars,
                                            int sdpMLineIndex)
{
    emit subscribeNewIceCandidate(id, sdpMidChars, sdpChars, sdpMLineIndex);
}

void WebRtcCall::onSubscribeNewConnectionState(QString id, QString connectionState)
{
    emit subscribeNewConnectionState(id, connectionState);
}

void WebRtcCall::reportTalking(bool talking)
{
    emit reportSelfTalking(talking);
}

void WebRtcCall::turnLocalVideo(bool on)
{
    emit onTurnLocalVideo(on);
}

// Asks the page for a new main connection with the role and conference flags last recorded.
// connectionId has to be above 0, because 0 switches off the filter in onNewConnectionState().
void WebRtcCall::recreatePeerConnection(bool withAudioTrack, int connectionId)
{
    qCDebug(lcWebRtcCall) << "recreatePeerConnection" << withAudioTrack << connectionId;
    // The state is the new connection's from here; the page's reports until it tells the new
    // connection created are the old one's.
    m_recreatedConnectionId = connectionId;
    // The filter is already set at this point, so whatever the handlers of these two signals
    // trigger is judged against the new connection.
    setIceState(IceNew);
    emit initializePeerConnection(m_isConference, m_isInitiator, iceServers(), withAudioTrack,
                                  connectionId);
}

// The shorter forms fill in connection id 1 and, without an argument, no audio track.
void WebRtcCall::recreatePeerConnection(bool withAudioTrack)
{
    recreatePeerConnection(withAudioTrack, 1);
}

void WebRtcCall::recreatePeerConnection()
{
    recreatePeerConnection(false, 1);
}

void WebRtcCall::renegotiationNeeded()
{
    emit askedForRenegotiation();
}

void WebRtcCall::onIceStateChanged(int newState)
{
    // The page's number is taken over as it is, so the page must use the numbering of IceState,
    // such as 2 for IceConnected.
    setIceState(static_cast<IceState>(newState));
}

void WebRtcCall::onDataChannelOpen()
{
    emit dataChannelOpen();
}

void WebRtcCall::onConnectionEstablished()
{
    emit connectionEstablished();
}

void WebRtcCall::onLocalIceCandidatesGatheringFinished()
{
    emit localIceCandidatesGatheringFinished();
}

void WebRtcCall::onUnrecoverableError()
{
    qCDebug(lcWebRtcCall) << "onUnrecoverableError";
    emit unrecoverableError();
}

void WebRtcCall::onVideoTrack(bool isRemote, bool isAdded)
{
    emit videoTrackChanged(isRemote, isAdded);
}

void WebRtcCall::onFrameRendered(QString p2pHash)
{
    emit frameRendered(p2pHash);
}

void WebRtcCall::removeVideoSurface(QString p2pHash)
{
    qCDebug(lcWebRtcCall) << "removeVideoSurface"
                          << "removeVideoSurface for peer:" << p2pHash;
}

void WebRtcCall::switchCamera()
{
    qCDebug(lcWebRtcCall) << "switchCamera";
}

void WebRtcCall::jsLog(QString message)
{
    qCDebug(lcWebRtcCall).noquote() << "jsLog" << message;
}

void WebRtcCall::localTrackSelected(QString trackId, QString trackKind)
{
    qCDebug(lcWebRtcCall) << "localTrackSelected" << trackId << trackKind;
}

void WebRtcCall::setIsIncoming(bool isIncoming)
{
    qCDebug(lcWebRtcCall) << "setIsIncoming" << isIncoming;
    emit isIncomingChanged(isIncoming);
}

void WebRtcCall::askForReconnection()
{
    qCDebug(lcWebRtcCall) << "askForReconnection";
    // Passes 0 as the connection id, whichever connection is current.
    emit askedForReconnection(0);
}

} // namespace vorlane::calls
