#pragma once

#include "calls/StunTurn.h"
#include "calls/WebRtcCall.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vorlane::calls {

// The common base of the transports of one call session: the one-to-one session
// (CallTransport) and the group call over the media gateway (ConferenceCallTransport). It
// owns the call's bridge to the call page and declares the signals the call manager listens
// to; a transport overrides the two slots the manager calls to hang up and to answer.
// The session id is fixed at construction; the manager keeps one transport per session id.
// GUI thread only.
class BaseCallTransport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ReconnectionState reconnectionState READ reconnectionState WRITE setReconnectionState
                   NOTIFY reconnectionStateChanged)

public:
    enum ReconnectionState {
        NotReconnecting = 0,
        WaitingForReconnect = 1,
        Reconnecting = 2,
    };
    Q_ENUM(ReconnectionState)

    BaseCallTransport(const QString &sessionId, const QList<StunTurn> &iceServers, QObject *parent);

    QString sessionId() const { return m_sessionId; }
    WebRtcCall *webRtcCall() { return &m_webRtcCall; }
    ReconnectionState reconnectionState() const { return m_reconnectionState; }
    void setReconnectionState(ReconnectionState state);

public slots:
    // Hang up: tell the other side or the gateway, then end with callEnded().
    virtual void userResetCall() = 0;
    // The user answered: start taking part.
    virtual void incomingCallAccepted() = 0;

signals:
    void reconnectionStateChanged();
    void callStarted();
    void callEnded(bool userIsBusy);
    void sessionError();
    void sessionReady();
    void participantJoined(qlonglong id, QString pkHash);
    void participantLeaved(qlonglong id);
    void participantSpeakingChanged(qlonglong id, bool speaking);
    void participantHasVideoChanged(qlonglong id, bool hasVideo);
    void unrecoverableError();
    void quickCallAnswer(QString message, QString pkHash);
    void connectionStateChanged(QString connectionState);
    void askRenegotiation(QString sessionId);

private:
    ReconnectionState m_reconnectionState = NotReconnecting;
    const QString m_sessionId;
    WebRtcCall m_webRtcCall;
};

} // namespace vorlane::calls
