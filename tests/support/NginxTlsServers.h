#pragma once

#include "PythonServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <string>

// Runs nginx_tls.py of this folder for the life of the object, in a temporary folder of
// its own: nginx on loopback with a server certificate from a test root CA ("good",
// "unavailable" answering 503) and one from a foreign CA ("foreign"), a plain-http server
// that also serves the proxy provider list ("plain"), a refusing port ("closed") and one
// that never answers ("silent").
class NginxTlsServers
{
public:
    NginxTlsServers() = default;
    NginxTlsServers(const NginxTlsServers &) = delete;
    NginxTlsServers &operator=(const NginxTlsServers &) = delete;

    // Makes the certificates, starts the servers and waits for their ports; false with
    // the reason in *error.
    bool start(QString *error);

    int port(const QString &server) const;
    // "https://127.0.0.1:<port of server>" and its plain-http twin.
    std::string https(const char *server) const;
    std::string http(const char *server) const;
    // https://127.0.0.1:<port of server><path>
    QUrl url(const QString &server, const QString &path) const;

    // PEM text of the test root and of the foreign CA, and the test root's file.
    QByteArray rootCaPem() const;
    QString rootCaPath() const;
    QByteArray foreignCaPem() const;

    // The folder whose files the good, foreign and plain servers serve.
    QString wwwPath() const;

    // The body that every nginx server answers on /api/proxy/list.
    bool setProviderList(const QByteArray &body) const;

    // Replaces every "{server}" in text by that server's port.
    QString expand(QString text) const;

private:
    QTemporaryDir m_folder;
    PythonServer m_server;
    QJsonObject m_info;
};
