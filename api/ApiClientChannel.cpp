// The event channel of ApiClient: the WebSocket to the server's nchan subscriber, its
// frames, keep-alive, reconnects and watchdog, and the event id kept across runs.
#include "api/ApiClient.h"

#include "api/ApiLogging.h"
#include "api/ChannelAddress.h"
#include "api/ClientAccount.h"
#include "api/EventFrame.h"
#include "foundation/logger/BoolText.h"
#include "foundation/network/ServerTrust.h"
#include "foundation/proxy/ProxySelector.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>
#include <QtEndian>

namespace vorlane {

namespace {

const QString kSubprotocol = QStringLiteral("ws+meta.nchan");
const QString kSelfPingWhy = QStringLiteral("ping_self");
// 2100-01-01 00:00:00 UTC: a stored id beyond it is not believed.
constexpr qint64 kLatestBelievableTime = 4102444800;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The loggable form of a channel URL: without the session in its query.
QString withoutQuery(const QString &url)
{
    return url.left(url.indexOf(QLatin1Char('?')));
}

QTimer *coarseTimer(int intervalMs, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(intervalMs);
    timer->setTimerType(Qt::CoarseTimer);
    return timer;
}

} // namespace

void ApiClient::loadLastEventId()
{
    EventId id;
    if (EventId::parse(m_account->wsLastMessageId(), false, &id)
        && id.time <= kLatestBelievableTime)
        m_lastEventId = id;
}

void ApiClient::onAboutToQuit()
{
    stopNetworkMonitor();
    m_account->setWsLastMessageId(m_lastEventId.toString());
}

void ApiClient::onReadyChanged()
{
    if (m_wsReconnectHack && getWsConnected()) {
        m_wsReconnectHack = false;
        emit wsReconnectHackChanged();
    }
}

void ApiClient::setChannelTimings(const ChannelTimings &timings)
{
    m_timings = timings;
    if (m_pingTimer)
        m_pingTimer->setInterval(timings.pingIntervalMs);
    if (m_wsReconnectTimer)
        m_wsReconnectTimer->setInterval(timings.watchdogMs);
}

bool ApiClient::getWsConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ApiClient::setWsOffline(bool offline)
{
    m_wsOffline = offline;
    emit wsOfflineChanged();
}

void ApiClient::startLongPoll()
{
    const QString url = ChannelAddress::subscriberUrl(m_longPollUrl, m_channelSession);
    qCDebug(lcApiClient).noquote() << "startLongPoll"
                                   << "subUrl: " << withoutQuery(url);
    resetLongPollSocket();
    // Event ids count within one channel, and nchan starts the tags of every second afresh on
    // each: the last id of an earlier session's channel would hide the new one's first events
    // (a linked desktop logging in again within the second of its linking's pushes). The old
    // socket is gone, so no later frame of its channel moves the id. The stored id stays for the
    // run's first channel, which may be the one it came from.
    if (!m_eventChannel.isEmpty() && m_eventChannel != m_channelSession)
        m_lastEventId = {};
    m_eventChannel = m_channelSession;

    if (!m_pingTimer) {
        m_pingTimer = coarseTimer(m_timings.pingIntervalMs, this);
        connect(m_pingTimer, &QTimer::timeout, this, &ApiClient::onPingWsTimeout);
    }
    m_pingTimer->start();
    if (!m_wsReconnectTimer) {
        m_wsReconnectTimer = coarseTimer(m_timings.watchdogMs, this);
        connect(m_wsReconnectTimer, &QTimer::timeout, this, &ApiClient::onWatchdogTimeout);
        if (m_wsReconnectTimerEnabled) {
            qCDebug(lcApiClient) << "startLongPoll"
                                 << "Starting WS Reconnect hack";
            m_wsReconnectTimer->start();
        }
    }

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    // Certificate errors are never ignored; the proxy selector's root is trusted too.
    socket->setSslConfiguration(dwel::network::serverSslConfiguration());
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &ApiClient::onSocketError);
    connect(socket, &QWebSocket::sslErrors, this, &ApiClient::onSslErrors);
    connect(socket, &QWebSocket::stateChanged, this, &ApiClient::onSocketStateChanged);
    connect(socket, &QWebSocket::connected, this, &ApiClient::onSocketConnected);
    connect(socket, &QWebSocket::aboutToClose, this,
            [] { qCDebug(lcLongPoll) << "about to close"; });
    connect(socket, &QWebSocket::disconnected, this, &ApiClient::onSocketDisconnected);
    connect(socket, &QWebSocket::pong, this, &ApiClient::onPong);
    connect(socket, &QWebSocket::readChannelFinished, this,
            [] { qCWarning(lcLongPoll) << "readChannelFinished"; });
    connect(socket, &QWebSocket::binaryMessageReceived, this, &ApiClient::onBinaryMessage);
    connect(socket, &QWebSocket::textMessageReceived, this, &ApiClient::onTextMessage);
    m_socket = socket;

    QWebSocketHandshakeOptions options;
    options.setSubprotocols({kSubprotocol});
    socket->open(QUrl(url), options);
}

void ApiClient::stopLongPoll()
{
    qCDebug(lcApiClient) << "stopLongPoll";
    // A reconnect still pending from an earlier loss would reopen the channel.
    cancelReconnect();
    resetLongPollSocket();
    if (m_pingTimer)
        m_pingTimer->stop();
    if (m_wsReconnectTimer)
        m_wsReconnectTimer->stop();
}

void ApiClient::resetLongPollSocket()
{
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    // An aborted socket sends no close frame: closing it afterwards would only warn.
    socket->abort();
    socket->deleteLater();
}

void ApiClient::onSocketStateChanged(QAbstractSocket::SocketState state)
{
    qCDebug(lcLongPoll) << "state changed:" << state;
    emit wsConnectedChanged();
}

void ApiClient::onSocketConnected()
{
    qCDebug(lcLongPoll) << "connected" << vorlane::boolText(m_wsOffline);
    m_pingRetries = 0;
    m_pingSelfRetries = 0;
    // The watchdog guards a connected channel only.
    if (m_wsReconnectTimerEnabled && m_wsReconnectTimer)
        m_wsReconnectTimer->start();
    if (!m_wsOffline && isOnline())
        return;
    if (m_wsOffline)
        setWsOffline(false);
    setOnline(true);
    if (m_wsReconnecting) {
        m_wsReconnecting = false;
        emit wsReconnected();
    } else if (m_wsReconnectHack) {
        emit wsHackReconnected();
    }
}

void ApiClient::onSocketError(QAbstractSocket::SocketError error)
{
    qCDebug(lcLongPoll) << "error:" << error;
    if (error == QAbstractSocket::HostNotFoundError || error == QAbstractSocket::NetworkError)
        setWsOffline(true);
    // A watchdog reconnect that does not connect is a lost channel, which the banner shows.
    if (m_wsReconnectHack && !getWsConnected()) {
        m_wsReconnectHack = false;
        emit wsReconnectHackChanged();
    }
}

void ApiClient::onSslErrors(const QList<QSslError> &errors)
{
    qCDebug(lcLongPoll) << "ssl errors:" << errors;
}

void ApiClient::onSocketDisconnected()
{
    qCDebug(lcLongPoll) << "disconnected. networkOffline:" << vorlane::boolText(m_wsOffline)
                        << "loggedIn:" << vorlane::boolText(m_isLoggedIn);
    setOnline(false);
    m_wsReconnecting = true;
    // Not while there is no channel to guard: a watchdog firing then would only mark a
    // reconnect under way and hide the loss.
    if (m_wsReconnectTimer)
        m_wsReconnectTimer->stop();
    if (m_wsOffline || !m_isLoggedIn)
        return;
    // Whichever comes first: the next address from the selector, or the time-out.
    if (m_reconnectTimer)
        return;
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setInterval(m_timings.reconnectMs);
    m_proxyReceivedConnection = connect(this, &ApiClient::proxyReceived, this,
                                        &ApiClient::reconnectBySignal, Qt::SingleShotConnection);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ApiClient::reconnectByTimer);
    if (m_proxySelector)
        m_proxySelector->start(true);
    m_reconnectTimer->start();
}

void ApiClient::cancelReconnect()
{
    disconnect(m_proxyReceivedConnection);
    if (!m_reconnectTimer)
        return;
    m_reconnectTimer->stop();
    m_reconnectTimer->deleteLater();
    m_reconnectTimer = nullptr;
}

void ApiClient::reconnectBySignal()
{
    qCDebug(lcApiClient).noquote() << "Reconnect WS by signal with next address:" << m_longPollUrl;
    cancelReconnect();
    clearNetworkCaches();
    startLongPoll();
}

void ApiClient::reconnectByTimer()
{
    cancelReconnect();
    clearNetworkCaches();
    const QString address = selectedAddress();
    if (!address.isEmpty())
        storeSelectedAddress(address);
    qCDebug(lcApiClient).noquote() << "Reconnect WS by timer with next address:" << m_longPollUrl;
    startLongPoll();
}

void ApiClient::onPingWsTimeout()
{
    if (!getWsConnected())
        return;
    const qint64 now = nowMs();
    QByteArray payload(sizeof(qint64), Qt::Uninitialized);
    qToLittleEndian<qint64>(now, payload.data());
    m_socket->ping(payload);

    if (m_pingRetries++ >= kPingRetriesLimit) {
        abortChannel("Ping retries limit of");
        return;
    }
    postSelfPing(now);
    if (m_pingSelfRetries++ >= kPingRetriesLimit)
        abortChannel("Ping self retries limit of");
}

void ApiClient::abortChannel(const char *limitMessage)
{
    qCWarning(lcLongPoll) << limitMessage << kPingRetriesLimit << "was exceeded, closing WS";
    m_pingTimer->stop();
    if (m_wsReconnectTimer)
        m_wsReconnectTimer->stop();
    // Runs the disconnect handling, which reconnects.
    m_socket->abort();
}

void ApiClient::postSelfPing(qint64 nowMs)
{
    if (!m_transport)
        return;
    QNetworkRequest request(QUrl(ChannelAddress::publisherUrl(m_longPollUrl, m_channelSession)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setSslConfiguration(dwel::network::serverSslConfiguration());
    const QJsonObject body {{QStringLiteral("why"), kSelfPingWhy}, {QStringLiteral("time"), nowMs}};
    QNetworkReply *reply
        = m_transport->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ApiClient::onPong(quint64 elapsed, const QByteArray &payload)
{
    Q_UNUSED(elapsed)
    const qint64 sent
        = payload.size() == sizeof(qint64) ? qFromLittleEndian<qint64>(payload.constData()) : 0;
    if (nowMs() - sent > kPingStaleMs) {
        qCWarning(lcApiClient) << "Received old ws pong:" << sent;
        return;
    }
    m_pingRetries = 0;
}

bool ApiClient::processLongPoll(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject object = document.object();
    const QJsonValue why = object.value(QStringLiteral("why"));
    if (!why.isString() || why.toString() != kSelfPingWhy)
        return false;
    const qint64 time = object.value(QStringLiteral("time")).toInteger();
    if (nowMs() - time > kPingStaleMs)
        qCWarning(lcApiClient) << "Received old ws self pong:" << time;
    else
        m_pingSelfRetries = 0;
    return true;
}

void ApiClient::onTextMessage(const QString &text)
{
    if (m_wsReconnectTimerEnabled && m_wsReconnectTimer)
        m_wsReconnectTimer->start();
    if (text.size() > kMaxFrameSize) {
        qCWarning(lcLongPoll) << "Frame of" << text.size() << "characters is too large, ignoring";
        return;
    }
    const EventFrame frame = EventFrame::parse(text);
    EventId id;
    if (EventId::parse(frame.id, true, &id)) {
        if (!(m_lastEventId < id)) {
            qCDebug(lcLongPoll).noquote() << frame.id << "Received old message, ignoring";
            return;
        }
        m_lastEventId = id;
    } else {
        qCDebug(lcLongPoll) << "Frame without an event id";
    }
    const QByteArray body = frame.decodedBody();
    if (processLongPoll(body))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        qCWarning(lcLongPoll).noquote()
            << frame.id << "Push body of" << body.size() << "bytes is not a JSON object, ignoring";
        return;
    }
    qCDebug(lcLongPoll).noquote() << frame.id << "push"
                                  << document.object().value(QStringLiteral("why")).toString();
    emit longPollMessageReceived(body);
}

void ApiClient::onBinaryMessage(const QByteArray &data)
{
    // The bytes themselves are not logged: they may be anything.
    qCDebug(lcLongPoll) << "binaryMessageReceived" << data.size() << "bytes";
}

void ApiClient::startWsReconnectTimer(bool enable)
{
    qCDebug(lcApiClient) << "startWsReconnectTimer" << static_cast<void *>(m_wsReconnectTimer)
                         << vorlane::boolText(getWsConnected());
    m_wsReconnectTimerEnabled = enable;
    if (!m_wsReconnectTimer)
        return;
    if (!enable)
        m_wsReconnectTimer->stop();
    else if (getWsConnected())
        m_wsReconnectTimer->start();
}

void ApiClient::onWatchdogTimeout()
{
    qCDebug(lcApiClient) << "WS Reconnect hack";
    m_wsReconnectHack = true;
    emit wsReconnectHackChanged();
    if (m_pingTimer)
        m_pingTimer->stop();
    m_wsReconnectTimer->stop();
    // The abort runs the disconnect handling when the socket was connected.
    if (m_socket)
        m_socket->abort();
}

} // namespace vorlane
