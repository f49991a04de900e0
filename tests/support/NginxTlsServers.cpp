/*
 * Starts the Python script that runs the servers and keeps the one JSON line it prints as the
 * source for everything else. Ports, certificate paths and the served folder are looked up in that
 * object on each call, so start() must have succeeded first. Before that the lookups give port 0
 * and empty paths.
 */
#include "NginxTlsServers.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const char *const kServers[] = {"good", "unavailable", "foreign", "plain", "closed", "silent"};

} // namespace

bool NginxTlsServers::start(QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QByteArray line
        = m_server.start(QStringLiteral("nginx_tls.py"), {m_folder.path()}, error);
    // An empty line means that no answer came; the reason is then left to what PythonServer put
    // into *error.
    if (line.isEmpty())
        return false;
    m_info = QJsonDocument::fromJson(line).object();
    // The "good" entry stands for a complete answer: text that is not a JSON object parses to an
    // empty object and fails here too.
    if (m_info.contains(QStringLiteral("error")) || !m_info.contains(QStringLiteral("good"))) {
        *error = QStringLiteral("nginx_tls.py failed: ") + QString::fromUtf8(line);
        return false;
    }
    return true;
}

int NginxTlsServers::port(const QString &server) const
{
    return m_info.value(server).toInt();
}

std::string NginxTlsServers::https(const char *server) const
{
    return "https://127.0.0.1:" + std::to_string(port(QString::fromLatin1(server)));
}

std::string NginxTlsServers::http(const char *server) const
{
    return "http://127.0.0.1:" + std::to_string(port(QString::fromLatin1(server)));
}

QUrl NginxTlsServers::url(const QString &server, const QString &path) const
{
    // The path is filled in last, so percent escapes in it, such as "/a%20b", are not taken for
    // place markers.
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port(server)).arg(path));
}

QByteArray NginxTlsServers::rootCaPem() const
{
    return readFile(rootCaPath());
}

QString NginxTlsServers::rootCaPath() const
{
    return m_info.value(QStringLiteral("root_ca")).toString();
}

QByteArray NginxTlsServers::foreignCaPem() const
{
    return readFile(m_info.value(QStringLiteral("foreign_ca")).toString());
}

QString NginxTlsServers::wwwPath() const
{
    return m_info.value(QStringLiteral("www")).toString();
}

bool NginxTlsServers::setProviderList(const QByteArray &body) const
{
    // QSaveFile writes beside the target and renames on commit(), so a request during the change
    // gets the old body or the new one, not a part. The folder api/proxy must exist already.
    QSaveFile file(wwwPath() + QStringLiteral("/api/proxy/list"));
    return file.open(QIODevice::WriteOnly) && file.write(body) == body.size() && file.commit();
}

QString NginxTlsServers::expand(QString text) const
{
    // Only the names in kServers are replaced, so other text in braces stays as it is.
    for (const char *server : kServers) {
        const QString name = QString::fromLatin1(server);
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), QString::number(port(name)));
    }
    return text;
}
