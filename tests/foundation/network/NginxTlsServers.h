#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Runs tests/support/nginx_tls.py (nginx on loopback with certificates from a test root
// CA and from a foreign CA) for the life of the object.
class NginxTlsServers
{
public:
    NginxTlsServers();
    ~NginxTlsServers();
    NginxTlsServers(const NginxTlsServers &) = delete;
    NginxTlsServers &operator=(const NginxTlsServers &) = delete;

    // Starts the servers and waits for their ports; false with the reason in *error.
    bool start(QString *error);

    // https://127.0.0.1:<port of the named server><path>; names as the fixture gives them
    // ("good", "unavailable", "foreign", "closed", "silent").
    QUrl url(const QString &server, const QString &path) const;
    // PEM text of the test root and of the foreign CA.
    QByteArray rootCaPem() const;
    QString rootCaPath() const;
    QByteArray foreignCaPem() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QJsonObject m_info;
};
