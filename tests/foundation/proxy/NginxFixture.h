#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <string>

// The local servers of tests/support/nginx_tls.py, started for one test program:
// nginx on loopback (good, unavailable and foreign TLS servers, a plain server that
// also serves the provider list), a closed port and a silent port.
class NginxFixture
{
public:
    NginxFixture() = default;
    ~NginxFixture();
    NginxFixture(const NginxFixture &) = delete;
    NginxFixture &operator=(const NginxFixture &) = delete;

    // Makes certificates and starts the servers in folder; false with a reason on error.
    bool start(const QString &folder, QString &error);

    int port(const char *server) const;
    // "https://127.0.0.1:<port of server>" and its plain-http twin.
    std::string https(const char *server) const;
    std::string http(const char *server) const;
    QByteArray rootCaPem() const;
    QByteArray foreignCaPem() const;

    // The body the plain server answers on /api/proxy/list.
    bool setProviderList(const QByteArray &body) const;

    // Replaces every "{server}" in text by that server's port.
    QString expand(QString text) const;

private:
    QProcess m_process;
    QJsonObject m_info;
};
