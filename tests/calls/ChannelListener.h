#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>

class EventServers;

// A subscriber of one signalling channel on nginx with nchan, for watching what a session
// publishes: it collects the request of every envelope, in order.
class ChannelListener : public QObject
{
    Q_OBJECT

public:
    explicit ChannelListener(QObject *parent = nullptr);

    // Subscribes to channel; false when it did not connect in time.
    bool listen(const EventServers &servers, const QString &channel);

    QList<QJsonObject> requests() const { return m_requests; }
    // The requests of that type, in order.
    QList<QJsonObject> requests(const QString &type) const;
    QList<QByteArray> frames() const { return m_frames; }
    QStringList types() const;

private:
    QWebSocket m_socket;
    QList<QByteArray> m_frames;
    QList<QJsonObject> m_requests;
};
