/*
 * Stores each binary frame of the channel raw and, in the same step, its envelope's request
 * object; the queries read these lists, which grow only while the event loop runs.
 */
#include "ChannelListener.h"

#include "support/EventServers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrl>
#include <QWebSocketHandshakeOptions>

namespace {

constexpr int kConnectTimeoutMs = 20000;

} // namespace

ChannelListener::ChannelListener(QObject *parent) : QObject(parent)
{
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &frame) {
        m_frames.append(frame);
        // The ws+meta.nchan subprotocol requested in listen() puts header lines and a blank line
        // before the message: in "id: 1\n\n{}" the body starts at index 7.
        const QByteArray body = frame.mid(frame.lastIndexOf("\n\n") + 2);
        // A body that is not JSON or has no request still adds an empty object, so m_requests
        // matches m_frames index for index.
        m_requests.append(
            QJsonDocument::fromJson(body).object().value(QLatin1String("request")).toObject());
    });
}

bool ChannelListener::listen(const EventServers &servers, const QString &channel)
{
    QString url = servers.url() + QStringLiteral("/sub?session=") + channel;
    url.replace(QLatin1String("http://"), QLatin1String("ws://"));
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("ws+meta.nchan")});
    // Created before open() so the signal cannot be missed.
    QSignalSpy connected(&m_socket, &QWebSocket::connected);
    m_socket.open(QUrl(url), options);
    return connected.wait(kConnectTimeoutMs);
}

QList<QJsonObject> ChannelListener::requests(const QString &type) const
{
    QList<QJsonObject> typed;
    for (const QJsonObject &request : m_requests) {
        if (request.value(QLatin1String("requestType")).toString() == type)
            typed.append(request);
    }
    return typed;
}

QStringList ChannelListener::types() const
{
    QStringList list;
    for (const QJsonObject &request : m_requests)
        list.append(request.value(QLatin1String("requestType")).toString());
    return list;
}
