#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Runs event_servers.py of this folder for the life of the object: the stand-in messaging
// server behind nginx with nchan (/sub WebSocket subscriber, /pub publisher, the rest
// proxied), on free loopback ports, over plain HTTP and over TLS. Besides the address, it lets a
// test publish on a channel, pause nginx (SIGSTOP/SIGCONT; the destructor always resumes it) and
// stop and start it again on the same port while the stand-in server keeps its state.
class EventServers
{
public:
    EventServers();
    ~EventServers();
    EventServers(const EventServers &) = delete;
    EventServers &operator=(const EventServers &) = delete;

    // Starts both and waits for their address; false with the reason in *error.
    bool start(QString *error);

    // The address clients use: "http://127.0.0.1:<nginx port>".
    QString url() const;
    // The same over TLS: "https://127.0.0.1:<port>", its certificate from the test root.
    QString tlsUrl() const;
    // Like url(), but posts to its /pub are accepted and lost (no self-ping echoes).
    QString lossyUrl() const;
    // The test root CA (PEM file) that tlsUrl's certificate chains to.
    QString rootCaPath() const;
    // The stand-in server's own address, past nginx.
    QString serverUrl() const;

    // Posts body on the channel named session through nginx's /pub; the HTTP status, 0
    // when no answer came.
    int publish(const QString &session, const QByteArray &body,
                const QByteArray &contentType = "application/json") const;

    bool pauseNginx();
    bool resumeNginx();
    // Stops nginx (its port refuses connections) or starts it again on the same port.
    bool stopNginx();
    bool startNginx();

private:
    bool command(const QByteArray &line);
    bool signalNginx(int signal);

    QTemporaryDir m_folder;
    QProcess m_process;
    QJsonObject m_info;
    qint64 m_nginxPid = 0;
    bool m_paused = false;
};
