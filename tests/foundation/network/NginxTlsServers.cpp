#include "NginxTlsServers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

namespace {

constexpr int kStartTimeoutMs = 60000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

NginxTlsServers::NginxTlsServers()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

NginxTlsServers::~NginxTlsServers()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool NginxTlsServers::start(QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_process.start(
        QStringLiteral(VORLANE_PYTHON),
        {QStringLiteral(VORLANE_TEST_SOURCE_DIR "/../../support/nginx_tls.py"), m_folder.path()});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cannot start nginx_tls.py: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(500);
    }
    if (!m_process.canReadLine()) {
        *error = QStringLiteral("nginx_tls.py printed nothing");
        return false;
    }
    m_info = QJsonDocument::fromJson(m_process.readLine()).object();
    if (m_info.contains(QStringLiteral("error")) || !m_info.contains(QStringLiteral("good"))) {
        *error = QStringLiteral("nginx_tls.py failed: ")
            + m_info.value(QStringLiteral("error")).toString();
        return false;
    }
    return true;
}

QUrl NginxTlsServers::url(const QString &server, const QString &path) const
{
    return QUrl(
        QStringLiteral("https://127.0.0.1:%1%2").arg(m_info.value(server).toInt()).arg(path));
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
