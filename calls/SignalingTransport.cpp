/*
 * Keeps two WebSockets open towards a publish/subscribe server, one to send on and one to receive
 * on, and bridges their outages. The constructor wires the handlers before it opens the sockets;
 * from then on a socket's error and disconnected handlers start that socket's single-shot timer,
 * which opens it again. Outgoing data goes straight out or into m_pending, which
 * onPublicationWSConnected() empties. Pinging starts when the subscription socket connects, and
 * m_pingRetries links the timer's ticks to the pongs that reset it.
 */
#include "calls/SignalingTransport.h"

#include "calls/CallsLogging.h"
#include "foundation/network/ServerTrust.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace vorlane::calls {

namespace {

const QString kSubprotocol = QStringLiteral("ws+meta.nchan");

QString ownRole(SignalingTransport::SignalingTransportType type)
{
    return type == SignalingTransport::Initiator ? QStringLiteral("initiator")
                                                 : QStringLiteral("receiver");
}

QString otherRole(SignalingTransport::SignalingTransportType type)
{
    return type == SignalingTransport::Initiator ? QStringLiteral("receiver")
                                                 : QStringLiteral("initiator");
}

QString webSocketBase(const QString &channelAddress)
{
    QString base = channelAddress;
    // Only a bare host name gets the channel's port; an address with a scheme keeps its own.
    if (!base.contains(QLatin1Char(':')))
        base += QStringLiteral(":7655");
    if (base.startsWith(QLatin1String("https")))
        base.replace(QLatin1String("https://"), QLatin1String("wss://"));
    else if (base.startsWith(QLatin1String("http")))
        base.replace(QLatin1String("http://"), QLatin1String("ws://"));
    else
        base.prepend(QLatin1String("ws://"));
    return base;
}

// The channel name is the call's session id: logs get the address without it.
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery);
}

QTimer *singleShotTimer(int intervalMs, Qt::TimerType type, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    timer->setTimerType(type);
    return timer;
}

QNetworkRequest socketRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // The WebSocket handshake used here is an HTTP/1.1 upgrade, so HTTP/2 must not be negotiated
    // for it.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

} // namespace

QString SignalingTransport::publicationUrl(const QString &channelAddress, const QString &session,
                                           SignalingTransportType type)
{
    return webSocketBase(channelAddress) + QStringLiteral("/pub?session=") + session
        + QLatin1Char('-') + ownRole(type);
}

// Uses the opposite role's name: an initiator listens on "abc-receiver", the channel the receiver
// publishes on. With ownRole() here a side would hear its own messages.
QString SignalingTransport::subscriptionUrl(const QString &channelAddress, const QString &session,
                                            SignalingTransportType type)
{
    return webSocketBase(channelAddress) + QStringLiteral("/sub?session=") + session
        + QLatin1Char('-') + otherRole(type);
}

// Both sockets are created without a parent, so the destructor has to dispose of them; the timers
// are children of this object. The URLs are built once and reused for every reconnection.
SignalingTransport::SignalingTransport(const QString &session, SignalingTransportType type,
                                       const QString &channelAddress, QObject *parent)
    : QObject(parent), m_subscription(new QWebSocket(QString(), QWebSocketProtocol::Version13)),
      m_publication(new QWebSocket(QString(), QWebSocketProtocol::Version13)),
      m_publicationUrl(publicationUrl(channelAddress, session, type)),
      m_subscriptionUrl(subscriptionUrl(channelAddress, session, type))
{
    // Certificate errors fail the handshake; the server's own root is trusted too.
    m_subscription->setSslConfiguration(dwel::network::serverSslConfiguration());
    // The TLS settings have to be in place before the first open() below, since the handshake uses
    // them.
    m_publication->setSslConfiguration(dwel::network::serverSslConfiguration());

    // Runs once, started at the end of the constructor; reconnections do not start it again.
    m_initialConnectionTimer = singleShotTimer(kInitialConnectionMs, Qt::VeryCoarseTimer, this);
    connect(m_initialConnectionTimer, &QTimer::timeout, this,
            &SignalingTransport::onInitialConnectionTimeout);
    m_subscriptionReconnectTimer = singleShotTimer(kReconnectMs, Qt::VeryCoarseTimer, this);
    connect(m_subscriptionReconnectTimer, &QTimer::timeout, this,
            &SignalingTransport::connectSubscriptionWebSocket);
    m_publicationReconnectTimer = singleShotTimer(kReconnectMs, Qt::VeryCoarseTimer, this);
    connect(m_publicationReconnectTimer, &QTimer::timeout, this,
            &SignalingTransport::connectPublicationWebSocket);
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(kPingIntervalMs);
    m_pingTimer->setTimerType(Qt::CoarseTimer);
    connect(m_pingTimer, &QTimer::timeout, this, &SignalingTransport::onPingTimeout);

    // The handlers are connected before the sockets are opened, so that no early signal of a
    // socket is missed.
    connectWsSignals();
    connectSubscriptionWebSocket();
    connectPublicationWebSocket();
    m_initialConnectionTimer->start();
}

SignalingTransport::~SignalingTransport()
{
    qCInfo(lcSignalingTransport) << "~SignalingTransport"
                                 << "Signaling transport destroyed";
    // The handlers are cut off first, so a socket that closes during its disposal can neither
    // start a timer nor emit a signal through this half-destroyed object. Deletion is deferred
    // because the destructor may run inside a handler of one of these sockets.
    for (QWebSocket *socket : {m_subscription, m_publication}) {
        disconnect(socket, nullptr, this, nullptr);
        socket->deleteLater();
    }
}

// To be called once per transport, as the constructor does: connections to lambdas are not
// recognised as duplicates, so a second call would deliver each message twice.
void SignalingTransport::connectWsSignals()
{
    connect(m_subscription, &QWebSocket::connected, this, [this] {
        qCInfo(lcSignalingTransport) << "operator()"
                                     << "Subscription WS connected";
        // The count left by the previous connection is cleared. After a close at the limit it
        // stands at 4, and the new connection would otherwise be closed at its first tick.
        m_pingRetries = 0;
        m_pingTimer->start();
        emit subscriptionWebSocketConnected();
    });
    connect(m_subscription, &QWebSocket::pong, this, [this] {
        qCDebug(lcSignalingTransport) << "operator()"
                                      << "Subscription WS pong received";
        // One pong clears the whole count, so only an unbroken run of unanswered pings reaches the
        // limit.
        m_pingRetries = 0;
    });
    connect(m_subscription, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray &message) {
                qCDebug(lcSignalingTransport) << "operator()"
                                              << "Subscription WS binary message received";
                emit readyRead(message);
            });
    connect(m_subscription, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                qCCritical(lcSignalingTransport) << "operator()"
                                                 << "Subscription WS error:" << error;
                // An attempt that fails may report an error, a disconnection or both. Starting a
                // running timer restarts it, so the two handlers together still lead to one
                // reopening, 3 s after the later signal.
                m_subscriptionReconnectTimer->start();
            });
    connect(m_subscription, &QWebSocket::disconnected, this, [this] {
        qCInfo(lcSignalingTransport) << "operator()"
                                     << "Subscription WS disconnected";
        emit subscriptionWebSocketDisconnected();
        // There is nothing to ping until the socket is back; the connected handler starts the
        // timer again.
        m_pingTimer->stop();
        m_subscriptionReconnectTimer->start();
    });

    connect(m_publication, &QWebSocket::connected, this,
            &SignalingTransport::onPublicationWSConnected);
    connect(m_publication, &QWebSocket::textMessageReceived, this, [](const QString &text) {
        qCDebug(lcSignalingTransport).noquote() << "operator()"
                                                << "Publication WS text message received" << text;
    });
    connect(m_publication, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                qCCritical(lcSignalingTransport) << "operator()"
                                                 << "Publication WS error:" << error;
                m_publicationReconnectTimer->start();
            });
    connect(m_publication, &QWebSocket::disconnected, this, [this] {
        qCInfo(lcSignalingTransport) << "operator()"
                                     << "Publication WS disconnected";
        m_publicationReconnectTimer->start();
        emit publicationWebSocketDisconnected();
    });
}

void SignalingTransport::connectSubscriptionWebSocket()
{
    qCDebug(lcSignalingTransport).noquote()
        << "connectSubscriptionWebSocket" << forLog(m_subscriptionUrl);
    QWebSocketHandshakeOptions options;
    // Only the subscription asks for the subprotocol, since it is the socket on which the server
    // adds its meta header; the publication socket is opened without it.
    options.setSubprotocols({kSubprotocol});
    m_subscription->open(socketRequest(m_subscriptionUrl), options);
}

void SignalingTransport::connectPublicationWebSocket()
{
    qCDebug(lcSignalingTransport).noquote()
        << "connectPublicationWebSocket" << forLog(m_publicationUrl);
    m_publication->open(socketRequest(m_publicationUrl));
}

bool SignalingTransport::isPublicationConnected() const
{
    return m_publication->state() == QAbstractSocket::ConnectedState;
}

bool SignalingTransport::isSubscriptionWebSocketConnected() const
{
    return m_subscription->state() == QAbstractSocket::ConnectedState;
}

void SignalingTransport::sendData(QByteArray data)
{
    qCDebug(lcSignalingTransport) << "sendData";
    // Behind queued messages even when connected: messages leave in the order they came.
    if (isPublicationConnected() && m_pending.isEmpty()) {
        m_publication->sendBinaryMessage(data);
        return;
    }
    qCInfo(lcSignalingTransport)
        << "sendData"
        << "Publication WebSocket is not yet ready, pending data to send it further";
    // The message stays here, across several failed attempts if need be, until
    // onPublicationWSConnected() sends it.
    m_pending.append(data);
}

void SignalingTransport::onPublicationWSConnected()
{
    qCInfo(lcSignalingTransport) << "onPublicationWSConnected"
                                 << "Publication WS connected, send pending packets";
    // Listeners hear of the connection before the queue is emptied. The loop checks the state
    // before each message, so when the socket drops midway the remaining ones stay queued in order
    // for the next connection.
    emit publicationWebSocketConnected();
    // A message a receiver of the signal above sends joins the queue behind the older ones.
    while (!m_pending.isEmpty() && isPublicationConnected())
        m_publication->sendBinaryMessage(m_pending.takeFirst());
    // Emitted on each connection, also when nothing was waiting.
    emit pendingFinished();
}

// Each tick sends a ping and then counts it. Without pongs the count reads 0, 1 and 2 on the first
// three ticks, which return; on the fourth it reads 3, and both sockets are closed about 8 s after
// the connection came up.
void SignalingTransport::onPingTimeout()
{
    qCDebug(lcSignalingTransport) << "onPingTimeout";
    m_subscription->ping();
    if (m_pingRetries++ < kPingRetriesLimit)
        return;
    qCWarning(lcSignalingTransport) << "onPingTimeout"
                                    << "Ping retries limit of" << kPingRetriesLimit
                                    << "was exceeded, closing SignalingTransport";
    // Closing is not final: the disconnected handlers start the reconnect timers.
    m_publication->close(QWebSocketProtocol::CloseCodeNormal);
    m_subscription->close(QWebSocketProtocol::CloseCodeNormal);
    m_pingTimer->stop();
}

// Reports a disconnection although there may never have been a connection, so that a listener
// learns of a server that cannot be reached without waiting for a signal that might not come.
void SignalingTransport::onInitialConnectionTimeout()
{
    if (!isSubscriptionWebSocketConnected())
        emit subscriptionWebSocketDisconnected();
}

} // namespace vorlane::calls
