#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QTimer;
class QWebSocket;

namespace vorlane::calls {

// The publish/subscribe channels that carry the signalling messages of one one-to-one call
// through the signalling server (nginx with nchan on the event channel's host). This side
// publishes on its own channel ("<session>-initiator" or "<session>-receiver") over one
// WebSocket and receives the other side's channel over a second one (subprotocol
// "ws+meta.nchan": each binary message is the server's meta header lines, an empty line and
// the published bytes, handed on unchanged through readyRead()).
//
// For its whole life the transport keeps both sockets open: a socket that fails or closes is
// reopened 3 s later, without limit; messages wait in order while the publication socket is
// down and leave as soon as it is up; the subscription socket is pinged every 2 s and the
// pair is closed (and so reopened) when three pings in a row went unanswered. Certificate
// errors are never ignored. Destroying the transport drops queued messages and emits no
// disconnection. Owned by its call session; GUI thread only.
class SignalingTransport : public QObject
{
    Q_OBJECT

public:
    enum SignalingTransportType {
        Initiator = 0,
        Receiver = 1,
    };
    Q_ENUM(SignalingTransportType)

    static constexpr int kReconnectMs = 3000;
    static constexpr int kPingIntervalMs = 2000;
    static constexpr int kPingRetriesLimit = 3;
    static constexpr int kInitialConnectionMs = 5000;

    // channelAddress: the event channel's address, read once; a later change does not reach
    // a running transport.
    SignalingTransport(const QString &session, SignalingTransportType type,
                       const QString &channelAddress, QObject *parent);
    ~SignalingTransport() override;

    // The two URLs for a session and role, derived from the event channel's address: a bare
    // host gets port 7655, "https://" becomes "wss://", "http://" becomes "ws://", an address
    // without a scheme gets "ws://".
    static QString publicationUrl(const QString &channelAddress, const QString &session,
                                  SignalingTransportType type);
    static QString subscriptionUrl(const QString &channelAddress, const QString &session,
                                   SignalingTransportType type);

    bool isSubscriptionWebSocketConnected() const;

public slots:
    // Publishes one message as a binary WebSocket message, or queues it while the
    // publication socket is not connected or older messages still wait.
    void sendData(QByteArray data);
    void connectSubscriptionWebSocket();
    void connectPublicationWebSocket();
    void connectWsSignals();
    void onPublicationWSConnected();
    void onPingTimeout();
    void onInitialConnectionTimeout();

signals:
    void readyRead(QByteArray ba);
    void subscriptionWebSocketConnected();
    void subscriptionWebSocketDisconnected();
    void publicationWebSocketConnected();
    void publicationWebSocketDisconnected();
    void pendingFinished();

private:
    bool isPublicationConnected() const;

    QWebSocket *m_subscription;
    QWebSocket *m_publication;
    const QUrl m_publicationUrl;
    const QUrl m_subscriptionUrl;
    QList<QByteArray> m_pending;
    int m_pingRetries = 0;
    QTimer *m_initialConnectionTimer = nullptr;
    QTimer *m_subscriptionReconnectTimer = nullptr;
    QTimer *m_publicationReconnectTimer = nullptr;
    QTimer *m_pingTimer = nullptr;
};

} // namespace vorlane::calls
