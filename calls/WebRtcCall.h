#pragma once

#include "calls/StunTurn.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace vorlane::calls {

// The program's side of the call page: the object the page sees in its web channel as
// "call". A transport steers the page through the operations below (create a peer
// connection, hand over a remote description or candidate, start sending) and learns what
// the page produced through the signals; the page calls the slots. The bridge holds no media
// and does no network work: it keeps the call's role flags, gives the page the ICE servers in
// its own form, holds back what the page cannot take yet (the main connection before the
// page bound "call", a feed's offer before the page created that feed's connection), and
// strips carriage returns from the page's session descriptions. The connection state is that
// of the connection last asked for: a re-creation starts it afresh (IceNew), and the page's
// state reports until it reports the new connection created are the replaced one's and dropped.
//
// Ids of group-call feeds travel as decimal text from the page and as 64-bit integers to it.
// Owned by its transport (its QObject parent); the call window only registers it. GUI thread.
class WebRtcCall : public QObject
{
    Q_OBJECT
    Q_PROPERTY(IceState iceState READ iceState NOTIFY iceStateChanged)
    Q_PROPERTY(bool isInitiator READ isInitiator NOTIFY isInitiatorChanged)

public:
    // Numbered as the ICE connection states of the native WebRTC interface.
    enum IceState {
        IceNew = 0,
        IceChecking = 1,
        IceConnected = 2,
        IceCompleted = 3,
        IceFailed = 4,
        IceDisconnected = 5,
        IceClosed = 6,
    };
    Q_ENUM(IceState)

    struct IceCandidate
    {
        QString sdp; // the candidate line, carriage returns removed
        QString sdpMid;
        int sdpMLineIndex = 0;
    };

    WebRtcCall(const QList<StunTurn> &stunTurns, QObject *parent);

    // Records the flags; creates the main peer connection at once when the page is ready,
    // else remembers that one is wanted (replayed at the page's readiness for an initiator).
    void initializeWebRtc(bool isInitiator, bool isConference, bool isPublisher,
                          bool createLocalVideo, bool withAudioTrack, int connectionId);
    void initializeSubscribeWebRtc(qint64 subscribeId, bool unused);
    void startLocalStream();
    void addRemoteIceCandidate(const IceCandidate &candidate);
    // os: the peer's platform as its signalling named it; the page only records it.
    void setRemoteDescription(const QString &os, const QString &sdp);
    // Forwards the gateway's offer for feed id once the page has created that feed's
    // connection; until then the latest one is held back.
    void setSubscribeRemoteDescription(const QString &id, const QString &sdp);
    // The page closes feed id's connection; an offer held for it is dropped.
    void removeSubscriber(qint64 id);
    void setIceState(IceState state);
    void clearSession();

    IceState iceState() const { return m_iceState; }
    bool isInitiator() const { return m_isInitiator; }
    bool isReady() const { return m_ready; }

public slots:
    void channelReady();
    void onPeerConnectionCreated(int connectionId);
    void onLocalSdpReady(QString sdp, bool hasVideo);
    void onNewIceCandidate(QString sdpMidChars, QString sdpChars, int sdpMLineIndex);
    void onNewConnectionState(QString connectionState);
    void onSubscribePeerConnectionCreated(QString id);
    void onSubscribeLocalSdpReady(QString id, QString sdp, bool hasVideo);
    void onSubscribeNewIceCandidate(QString id, QString sdpMidChars, QString sdpChars,
                                    int sdpMLineIndex);
    void onSubscribeNewConnectionState(QString id, QString connectionState);
    void reportTalking(bool talking);
    void turnLocalVideo(bool on);
    void recreatePeerConnection(bool withAudioTrack, int connectionId);
    void recreatePeerConnection(bool withAudioTrack);
    void recreatePeerConnection();
    void renegotiationNeeded();
    void onIceStateChanged(int newState);
    void onDataChannelOpen();
    void onConnectionEstablished();
    void onLocalIceCandidatesGatheringFinished();
    void onUnrecoverableError();
    void onVideoTrack(bool isRemote, bool isAdded);
    void onFrameRendered(QString p2pHash);
    void removeVideoSurface(QString p2pHash);
    void switchCamera();
    void jsLog(QString message);
    void localTrackSelected(QString trackId, QString trackKind);
    void setIsIncoming(bool isIncoming);
    void askForReconnection();

signals:
    // To the page.
    void initializePeerConnection(bool isConference, bool isInitiator, QVariantList iceServers,
                                  bool withAudioTrack, int connectionId);
    void initializeSubscribePeerConnection(qlonglong subscribeId, QVariantList iceServers);
    void remoteDescription(QString os, QString sdp);
    void subscribeRemoteDescription(qlonglong subscribeId, QString remoteSdp);
    void addIceCandidate(QString sdpMid, QString sdp, int sdpMLineIndex);
    void askedForRenegotiation();
    void addAudioTrack();
    void subscribeUnpublished(qlonglong subscribeId);
    void pickupRequest();
    void subscriptionWebSocketConnected();

    // To the transports.
    void ready();
    void peerConnectionCreated(int connectionId);
    void localSdpReady(QString sdp, bool hasVideo);
    void newIceCandidate(QString sdpMidChars, QString sdpChars, int sdpMLineIndex);
    void iceStateChanged();
    void connectionStateChanged(QString connectionState);
    void onTurnLocalVideo(bool on);
    void askedForReconnection(int connectionId);
    void dataChannelOpen();
    void connectionEstablished();
    void unrecoverableError();
    void localIceCandidatesGatheringFinished();
    void videoTrackChanged(bool isRemote, bool isAdded);
    void frameRendered(QString p2pHash);
    void reportSelfTalking(bool talking);
    void subscribePeerConnectionCreated(QString subscribeId);
    void subscribeLocalSdpReady(QString subscribeId, QString sdp, bool hasVideo);
    void subscribeNewIceCandidate(QString subscribeId, QString sdpMidChars, QString sdpChars,
                                  int sdpMLineIndex);
    void subscribeNewConnectionState(QString id, QString connectionState);
    void isIncomingChanged(bool isIncoming);
    // Only so that the web channel can mirror the property; the page does not read it.
    void isInitiatorChanged();

private:
    // The ICE servers as the page takes them: {"address", "user", "password"} per entry.
    QVariantList iceServers() const;
    void emitSubscribeRemoteDescription(const QString &id, const QString &sdp);

    const QList<StunTurn> m_stunTurns;
    bool m_isInitiator = false;
    bool m_isConference = false;
    bool m_isPublisher = false;
    bool m_createLocalVideo = false;
    bool m_ready = false;
    bool m_initializePending = false;
    QHash<QString, bool> m_subscriberCreated;
    QHash<QString, QString> m_pendingSubscriberSdp;
    IceState m_iceState = IceNew;
    // From a re-creation until the page reports that connection (or a later one) created.
    int m_recreatedConnectionId = 0;
};

} // namespace vorlane::calls
