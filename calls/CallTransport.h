#pragma once

#include "calls/BaseCallTransport.h"
#include "calls/WebRtcCall.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class QTimer;

namespace vorlane::calls {

class CallEnvironment;
class SignalingTransport;

// One one-to-one call from the moment its session id is known until it ends. It joins the
// call page (through its WebRtcCall), the other party (through call signalling messages on
// its SignalingTransport) and the call manager (through its signals and the base's slots).
//
// The side that placed the call is the initiator. Every peer connection the page builds is a
// generation (connectionId, from 1); requests carry their generation, older ones are dropped
// and a newer one makes this side rebuild its connection. The remote description and remote
// candidates are held until the page reports the current generation's connection created;
// candidates wait for the remote description too. After a reconnect the page's own
// description is sent only once it reports the new generation's connection (one it made for the
// connection being replaced is dropped), and its candidates until then are dropped. The answer
// handshake: the receiver, on accepting, asks the initiator to renegotiate; the initiator
// answers with pickup and its contact, starts a new generation with audio and reports
// callStarted(). A receiver ignores every request (except pickup) until it was picked up. An
// initiator that gets no answer within 60 s reports sessionError().
//
// A received contact is reported with sessionContactInfo(); whether its fingerprint names the
// peer is for the caller to check (isPeerFingerprint()). Session descriptions and candidates
// reach the log by kind and size only. The ICE timer ("iceTimer": 5 s after a disconnection,
// 30 s after a reconnect, stopped once ICE connects) bounds a lost connection: a disconnection
// that does not recover in time starts a new generation, and a generation that does not connect
// in time ends the call as a hang-up does (endCall, then callEnded(false)). The environment is
// not owned. GUI thread only.
class CallTransport : public BaseCallTransport
{
    Q_OBJECT

public:
    static constexpr int kUnansweredMs = 60000;
    static constexpr int kWaitForReconnectMs = 5000;
    static constexpr int kReconnectingMs = 30000;
    static constexpr int kEndDelayMs = 1000;
    // The highest generation a peer may name: its requests past it are dropped, so that counting
    // on from a peer's generation never overflows.
    static constexpr int kMaxConnectionId = 1000000;

    CallTransport(bool isInitiator, const QString &peerPkHash, const QString &sessionId,
                  const QList<StunTurn> &iceServers, CallEnvironment *environment, QObject *parent);
    ~CallTransport() override;

    // The session id of the latest outgoing call; only for the call manager's log.
    static QString m_currentVoiceSession;

    bool isInitiator() const { return m_isInitiator; }
    QString peerPkHash() const { return m_peerPkHash; }
    bool isInProgress() const { return m_inProgress; }
    int connectionId() const { return m_connectionId; }
    // True when fingerprint (raw bytes) is the key hash of this session's peer; an empty or
    // undecodable hash matches nothing.
    bool isPeerFingerprint(const QByteArray &fingerprint) const;

public slots:
    void userResetCall() override;
    void incomingCallAccepted() override;
    // The call manager has handled sessionContactInfo(): a receiver may now show the call.
    void contactAdded();
    void sendUserBusy();
    void startLocalStream();
    void switchCamera();
    void removeCallSurface(QString p2pHash);
    void onTurnLocalVideo(bool localVideoOn);
    // The page reported an error it cannot recover from: the session fails.
    void unrecoverableError();

    // The message layer.
    void signalingReadyRead(QByteArray data);
    void incomingRequest(QString jsonRequest);
    void sendOverSignaling(QJsonObject request);
    void sendCallStartedInfo();
    void sendCallEndedInfo();
    void sendPickup();
    void sendPersonalContact();
    void sendAskRenegotiation(bool hasLocalVideo = true);
    void sendLocalSdp(QString payloadType);
    void sendCandidate(QJsonObject candidate);

signals:
    void readyToShowIncomingCall();
    void sessionContactInfo(QByteArray fingerprint, QByteArray userSignature,
                            QByteArray transportSignature, QByteArray userPublicKey);
    void frameRendered(QString p2pHash);
    void participantHasVideoChanged(QString participantHash, bool hasVideo);
    void pendingFinished();

private:
    void connectWebRtcCall();
    void onWebRtcCallReady();
    void onPeerConnectionCreated(int id);
    void onLocalSdpReady(const QString &sdp);
    void onNewIceCandidate(const QString &sdpMid, const QString &sdp, int sdpMLineIndex);
    void onIceStateChanged();
    void iceConnected();
    void iceDisconnected();
    void onIceTimerTriggered();
    void onConnectionEstablished();
    void reconnect(int id);
    void flushRemoteDescription();
    void flushCandidatesBuffer();
    void addCandidateFromJsonObject(const QJsonObject &candidateObject);
    QString processRemoteSdp(const QJsonObject &request);
    qint64 currentSeconds() const;

    // Receive path steps; each returns false when the request stops there.
    bool passesPickupGate(const QString &requestType);
    bool passesOrdering(const QJsonObject &request);
    bool passesDeduplication(const QJsonObject &request);
    void dispatch(const QString &requestType, const QJsonObject &request);
    void onAskRenegotiation(const QJsonObject &request);

    CallEnvironment *m_environment;
    const bool m_isInitiator;
    const QString m_peerPkHash;
    bool m_inProgress = false;
    bool m_peerConnectionReady = false;
    // From a reconnect until the page reports the new generation's connection: its local
    // description waits in m_heldLocalSdp, its candidates are dropped.
    bool m_awaitingPageGeneration = false;
    QString m_heldLocalSdp;
    bool m_establishedOnce = false;
    int m_connectionId = 1;
    int m_pendingConnectionId = 0;
    bool m_expectOlderConnectionId = false;
    QList<WebRtcCall::IceCandidate> m_remoteCandidates;
    QString m_localSdp;
    QString m_remoteSdp;
    QString m_remoteOs;
    SignalingTransport *m_signalingTransport = nullptr;
    QSet<int> m_processedIds;
    QTimer *m_iceTimer = nullptr;
    QTimer *m_unansweredTimer = nullptr;
    bool m_pickedUp = false;
    qint64 m_lastSignalTime = 0;
};

} // namespace vorlane::calls
