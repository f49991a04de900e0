#pragma once

#include "PythonServer.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

// Runs http_test_server.py of this folder on a free loopback port for the life of the
// object, and speaks to its control routes.
class HttpTestServer
{
public:
    HttpTestServer() = default;
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    // Starts the server and waits for its port; false with the reason in *error.
    bool start(QString *error);
    quint16 port() const { return m_port; }
    // pathAndQuery starts with "/".
    QUrl url(const QString &pathAndQuery) const;

    int hits(const QString &path);
    void setSequence(const QString &path, const QList<int> &codes);
    void reset();

private:
    QByteArray control(const QString &pathAndQuery);

    PythonServer m_server;
    quint16 m_port = 0;
    QNetworkAccessManager m_control;
};
