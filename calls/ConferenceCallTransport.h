#pragma once

#include "calls/BaseCallTransport.h"

#include <QAbstractSocket>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QWebSocket>

class QTimer;

namespace vorlane::calls {

class CallEnvironment;

// The program's client of the media gateway (Janus, its videoroom plugin) for one group
// call. Over one WebSocket it creates a gateway session, attaches a publisher handle, joins
// the room with the conference's pin and publishes the page's stream; once its own media is
// connected it subscribes to every other publisher of the room, one handle and one page
// connection per feed, and reports participants and who is talking. Ids of participants:
// 1 is the own participant for talking, feed ids otherwise.
//
// Connection: a lost socket is reopened 10 s later, at most 30 times in a row before the call
// ends; a reopened socket resumes with the session and handle it had (the gateway answers
// 458 or 459 when it forgot them, which rebuilds them). A 459 that answers a feed's request
// subscribes that feed again on a new handle, the rest untouched; a 458 (also one answering a
// keepalive) closes every feed's page connection, and the feeds are subscribed again from the
// new join's publisher list once the own media is up again; those it no longer lists are
// reported gone. Every new own connection gets its local stream (the audio) once it connects.
// Keepalives go every 5 s. Hang-up
// closes the socket; the call then ends with callEnded(false), as it does after the attempts
// run out.
//
// Failures: a failure of the own publisher's steps (session, handle, join, publish) announces
// unrecoverableError() and ends the call as a hang-up does. A failure of one subscribed feed
// drops that feed only (participantLeaved(), the page closes its connection); an error event
// of a feed is never taken for a renegotiation, and no empty session description reaches the
// page. The api secret and the pin never reach the log, nor do descriptions or candidates in
// full. The gateway address follows the account's server scheme (gatewayAddress()).
//
// The environment is not owned. GUI thread only.
class ConferenceCallTransport : public BaseCallTransport
{
    Q_OBJECT

public:
    // One group call, as its "conference" push gives it.
    struct Conference
    {
        QString groupUdid;
        QString pmSessionId;
        QString secret; // the gateway's api secret for this conference
        QString pin; // the room's pin
        QString room; // decimal room number
        QString handlerId;
        QString mediaServer; // the gateway's WebSocket address
        QString sessionId; // the call's session id
    };

    static constexpr int kKeepAliveMs = 5000;
    static constexpr int kReconnectDelayMs = 10000;
    static constexpr int kMaxConnectionAttempts = 30;
    static constexpr int kEndDelayMs = 1000;

    // accepted: the local side takes part at once (own conference, or a one-to-one call
    // turned into this one); otherwise nothing is opened until incomingCallAccepted().
    // display: the identity the own publisher joins under (the account's key hash).
    ConferenceCallTransport(const Conference &conference, const QList<StunTurn> &stunTurns,
                            bool accepted, const QString &display, CallEnvironment *environment,
                            QObject *parent);
    ~ConferenceCallTransport() override;

    // The gateway-side state, for the call manager's log and for tests.
    qint64 gatewaySessionId() const { return m_gatewaySessionId; }
    qint64 publisherHandleId() const { return m_publisherHandleId; }
    qint64 ownFeedId() const { return m_ownFeedId; }
    bool isJoined() const { return m_joined; }
    bool isConfigured() const { return m_configured; }
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QList<qint64> publisherIds() const { return m_publishers.keys(); }

public slots:
    void userResetCall() override;
    void incomingCallAccepted() override;

    void onWsConnected();
    void onWsDisconnected();
    void onWsTextMessageReceived(QString m);
    void onWsError(QAbstractSocket::SocketError error);
    void sendKeepAlive();
    void onConnectionEstablished();
    void onUnrecoverableError();
    void onPeerConnectionCreated(int connectionId);
    void onIceStateChanged();
    void onNewIceCandidate(QString sdpMidChars, QString sdpChars, int sdpMLineIndex);
    void onLocalSdpReady(QString sdp, bool hasVideo);
    void onSubscribeLocalSdpReady(QString subscribeId, QString sdp, bool hasVideo);
    void onSubscribePeerConnectionCreated(QString subscribeId);
    void onSubscribeNewIceCandidate(QString subscribeId, QString sdpMid, QString sdp,
                                    int sdpMLineIndex);

private:
    struct PublisherInfo
    {
        qint64 id = 0;
        QString display; // the participant's key hash, as it joined
        qint64 handleId = 0; // this side's subscription handle
        bool subscribed = false;
        QString offerSdp; // the gateway's offer, until the page's connection exists
    };

    // Connection (ConferenceCallTransport.cpp).
    void startConnection();
    void hangUp();
    void endCall();
    void startWebRtc();
    void setRemoteSdp(const QString &sdp);
    PublisherInfo &publisher(qint64 id);
    const PublisherInfo *findPublisher(const QString &subscribeId) const;

    // Requests (ConferenceCallTransportRequests.cpp).
    QString prepareJsonRequest(QJsonObject &json, const QString &kind);
    void sendJson(const QJsonObject &json);
    void sendSessionJson(const QJsonObject &json);
    void sendPluginRequest(const QJsonObject &json, qint64 feedId, qint64 handleId);
    void sendText(const QString &text, const QJsonObject &logForm,
                  const QList<QPair<QString, qint64>> &numbers);
    void createSession();
    void attach();
    void joinRoom();
    void sendLocalSdp(const QString &sdp, const QString &type, qint64 handleId, bool hasVideo);
    void sendNewIceCandidate(const QString &candidate, const QString &sdpMid, int sdpMLineIndex,
                             qint64 handleId);
    // Files transaction under the feed whose subscriber handle is handleId, if any.
    void recordFeed(const QString &transaction, qint64 handleId);
    void subscribeToPublisher(qint64 publisherId);
    void joinAsSubscriber(qint64 feedId, qint64 handleId);
    QString newTransactionId();
    qint64 roomNumber() const;

    // Gateway messages (ConferenceCallTransportGatewayMessages.cpp).
    void processPublishers(const QJsonObject &message);
    void handleAnswer(const QString &message, const QJsonObject &object,
                      const QString &transaction);
    // Errors 458 and 459: rebuilds the session, the own handle, or the one feed whose
    // transaction the 459 answers.
    bool handleSessionLoss(const QJsonObject &object, const QString &transaction);
    // After the join in a rebuilt session: participantLeaved() for the feeds of the lost one
    // that its publisher list no longer names.
    void reportFeedsGone();
    // Drops the pending transactions of feedId (0: the own requests, of no feed).
    void forgetTransactions(qint64 feedId);
    // Closes the page's connection of every feed and empties the publisher list.
    void forgetFeeds();
    void resubscribe(qint64 feedId);
    // feedOfTransaction: the feed whose subscriber join this answers, 0 when unknown.
    void handleSubscriberEvent(const QString &message, const QJsonObject &object,
                               qint64 feedOfTransaction);
    void handleAsyncEvent(const QString &message, const QJsonObject &object);
    void failPublisher(const char *what);
    void dropFeed(qint64 feedId, const char *what);

    Conference m_conference;
    bool m_accepted;
    CallEnvironment *m_environment;
    QWebSocket m_socket;
    QTimer *m_keepAliveTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    QHash<QString, QString> m_transactions;
    // The feed a request on a subscriber handle (or its attach) concerns, by transaction.
    QHash<QString, qint64> m_transactionFeeds;
    // Keepalives not answered yet: a 458 answering one rebuilds the session.
    QSet<QString> m_keepAlives;
    // The feeds known when the gateway lost the session, until the new join lists the room.
    QList<qint64> m_feedsBeforeLoss;
    int m_connectionAttempts = 0;
    QMap<qint64, PublisherInfo> m_publishers;
    bool m_mediaConnected = false;
    QRandomGenerator m_generator;
    const QString m_display;
    qint64 m_gatewaySessionId = 0;
    qint64 m_publisherHandleId = 0;
    qint64 m_ownFeedId = 0;
    bool m_joined = false;
    bool m_configured = false;
    bool m_ending = false;
    bool m_resetRequested = false;
    bool m_webRtcConnected = false;
    // The own connection of the current handle got its local stream.
    bool m_localStreamStarted = false;
};

} // namespace vorlane::calls
