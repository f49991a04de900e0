#pragma once

#include "calls/CallPresence.h"
#include "calls/ConferenceCallTransport.h"
#include "calls/StunTurn.h"
#include "messenger/parsing/Peer.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "persistor/Persistor.h"

class Account;
class DatabaseManager;

namespace vorlane {

class NetworkManager;
class PostSessionRequest;

namespace calls {
class BaseCallTransport;
class CallContactBook;
class CallEnvironment;
class CallHistoryEnvironment;
class CallReporter;
class CallTransport;
} // namespace calls

// The calls of the account: at most an active call (answered or connected) and a waiting call
// (ringing, either way), one transport per call session, the call history records and the
// reports of placed calls. Call pushes and the user's actions move the two slots; the
// transports' signals end them. The user of an answered one-to-one call is reported seen to the
// contact book while the call lasts (CallPresence). The environments are set once after
// construction, before the first push; without them no transport is made. GUI thread.
class CallManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString activeCall READ activeCall NOTIFY activeCallChanged)
    Q_PROPERTY(QString waitingCall READ waitingCall NOTIFY waitingCallChanged)
    Q_PROPERTY(QStringList activeGroupCalls READ activeGroupCalls NOTIFY activeGroupCallsChanged)
    Q_PROPERTY(bool isOutgoingGroupCall READ isOutgoingGroupCall NOTIFY isOutgoingGroupCallChanged)

public:
    static constexpr int kPickAfterEndMs = 1000;
    static constexpr int kDeadTransportLingerMs = 1000;
    // The longest a transport that only answers "busy" lives when its answer cannot leave.
    static constexpr int kDeadTransportLimitMs = 10000;

    CallManager(Account *account, DatabaseManager *db, NetworkManager *net,
                QObject *parent = nullptr);
    ~CallManager() override;

    void setIsMaster(bool isMaster) { m_isMaster = isMaster; }
    void setEnvironment(calls::CallEnvironment *environment,
                        calls::CallHistoryEnvironment *history);
    void setContactBook(calls::CallContactBook *contacts);

    QString activeCall() const;
    QString waitingCall() const;
    QStringList activeGroupCalls() const { return m_activeGroupCalls; }
    bool isOutgoingGroupCall() const { return m_isOutgoingGroupCall; }

    Q_INVOKABLE void makeDirectCall(const QString &receiverPkHash);
    Q_INVOKABLE void makeGroupCall(const QString &groupUuid, const QString &sessionId = QString());
    Q_INVOKABLE void hangActiveCall(const QString &sessionId);
    Q_INVOKABLE void pickActiveCall();
    Q_INVOKABLE void loadGroupCalls(const QString &groupUuid = QString());
    Q_INVOKABLE void removeCalls(const QVariantList &callIds);
    // The length in ms of the ended call of sessionId as its record keeps it (counted from the
    // answer; 0 for a one-to-one call never answered); -1 while it is open or has no record.
    Q_INVOKABLE qint64 callDuration(const QString &sessionId) const;

    void checkUnsentCallReports();
    bool removeCallsWithPeer(const QString &peer);

    // The live transport of a session; null when there is none (for the call window and tests).
    calls::BaseCallTransport *transport(const QString &sessionId) const;

public slots:
    void onLongPollMessageReceived(const QByteArray &message);
    void onReadyToShowIncomingCall();
    void onCallStarted();
    void onCallEnded(bool userIsBusy);
    void onCallTransportSessionReady() { }
    void onSessionContactInfo(QByteArray fingerprint, QByteArray userSignature,
                              QByteArray transportSignature, QByteArray userPublicKey);
    void onReconnectionStateChanged();
    void onParticipantJoined(qlonglong id, QString pkHash);
    void onParticipantLeaved(qlonglong id);
    void onParticipantHasVideoChanged(qlonglong id, bool hasVideo);
    void onParticipantSpeakingChanged(qlonglong id, bool speaking);
    void onSessionError();
    void onUserEndCall(const QString &sessionId);

signals:
    void endCall(QString sessionId);
    void reconnectingChanged(bool reconnecting);
    void outgoingCallSessionUserBusy(vorlane::Peer *peer, QString sessionId);
    void callSessionEnded(vorlane::Peer *peer, QString sessionId);
    void activeCallWithPeer(vorlane::Peer *peer, QString sessionId);
    void activeCallStarted(vorlane::Peer *peer, QString sessionId);
    void activeIncomingCall(vorlane::Peer *peer, QString sessionId);
    // A one-to-one call moved into a group call: the new session and the one it replaces.
    void activePeerCallTransfer(vorlane::Peer *peer, QString sessionId, QString previousSessionId);
    // The page bridge of a call, for the window that shows sessionId (on a transfer the window
    // still shows the session being replaced).
    void transportReady(QObject *webRtc, QString sessionId);
    void participantJoined(QString sessionId, qlonglong id, QString pkHash);
    void participantLeaved(QString sessionId, qlonglong id);
    void participantSpeakingChanged(QString sessionId, qlonglong id, bool speaking);
    void participantHasVideoChanged(QString sessionId, qlonglong id, bool hasVideo);
    void quickCallAnswer(const QString &message, const QString &pkHash);
    void conferenceGroupCreated(QString groupUuid, QString name);
    void callConnected(QString sessionId);
    void activeGroupCallsChanged();
    void activeCallChanged();
    void waitingCallChanged();
    void isOutgoingGroupCallChanged();

private:
    // Pushes.
    void onIncomingPush(const QJsonObject &push);
    void onResetPush(const QJsonObject &push);
    void onPickedPush(const QJsonObject &push);
    void onEndCallPush(const QJsonObject &push);
    void processConferenceCallPush(const QJsonObject &push);
    void addActiveGroupCall(const QString &groupUuid);

    // Call control.
    void onMakePeerCallRequestFinished(PostSessionRequest *request);
    void doPickActiveCall();
    void sendDeleteSession(const QString &sessionId);
    void sendPutGroupCall(const QString &groupUuid);
    void sendPutSession(const QString &sessionId);

    // Transports.
    QSharedPointer<calls::CallTransport> makeCallTransport(bool initiator, const QString &peer,
                                                           const QString &sessionId,
                                                           const QList<calls::StunTurn> &turns);
    void createTransport(const QString &peer, const QString &sessionId,
                         const QList<calls::StunTurn> &turns);
    void createDeadTransport(const QString &peer, const QString &sessionId);
    void connectCallTransportSignals(const QSharedPointer<calls::CallTransport> &transport);
    void connectConferenceCallTransportSignals(
        const QSharedPointer<calls::ConferenceCallTransport> &transport);
    void onConnectionStateChanged(const QString &state);
    void onAskRenegotiation(const QString &sessionId);
    void callEnded(bool userIsBusy, calls::BaseCallTransport *transport);
    void dropTransport(const QString &sessionId);

    // Slots.
    static void fillSlot(QString *sessionId, Peer *peer, const QString &session,
                         PeerData::PeerType type, const QString &peerId);
    void moveWaitingToActive();

    // History records.
    bool saveCallStartedInfoIfNotExists(const QString &sessionId, const QString &peer,
                                        bool outgoing, bool isGroup);
    void persistCallAnswerTime(const QString &sessionId);
    void persistCallConnectedTime(const QString &sessionId);
    void persistCallEndTime(const QString &sessionId);
    void onChatsUpdated(const dwel::persistor::Persistor::ObjectPtrVector &objects, int context);
    qint64 now();
    qint64 nextCallId(qint64 now);

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    calls::CallEnvironment *m_environment = nullptr;
    calls::CallHistoryEnvironment *m_history = nullptr;
    calls::CallContactBook *m_contacts = nullptr;
    calls::CallPresence m_presence;
    QSharedPointer<calls::CallReporter> m_callReporter;
    bool m_isMaster = false;

    QMap<QString, QSharedPointer<calls::BaseCallTransport>> m_transports;
    QString m_activeSessionId;
    Peer m_activePeer;
    QString m_waitingSessionId;
    Peer m_waitingPeer;
    QList<calls::StunTurn> m_waitingStunTurns;
    QStringList m_activeGroupCalls;
    QStringList m_outgoingGroupSessionIds;
    QSet<QString> m_pendingGroupCalls;
    QHash<QString, QString> m_groupNames;
    QSet<QString> m_declinedConferences;
    bool m_isOutgoingGroupCall = false;
    bool m_callConnectedWired = false;
    qint64 m_lastCallId = 0;
};

} // namespace vorlane
