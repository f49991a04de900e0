#include "NginxFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const char *const servers[] = {"good", "unavailable", "foreign", "plain", "closed", "silent"};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

NginxFixture::~NginxFixture()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool NginxFixture::start(const QString &folder, QString &error)
{
    const QString script = QDir(QStringLiteral(VORLANE_TEST_SOURCE_DIR))
                               .absoluteFilePath(u"../../support/nginx_tls.py"_s);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(VORLANE_PYTHON), {script, folder});
    if (!m_process.waitForStarted(10000)) {
        error = u"cannot run the fixture: "_s + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(60000);
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(500);
    const QByteArray line = m_process.readLine();
    m_info = QJsonDocument::fromJson(line).object();
    if (m_info.contains(u"error"_s) || !m_info.contains(u"good"_s)) {
        error = u"fixture failed: "_s + QString::fromUtf8(line);
        return false;
    }
    return true;
}

int NginxFixture::port(const char *server) const
{
    return m_info.value(QString::fromLatin1(server)).toInt();
}

std::string NginxFixture::https(const char *server) const
{
    return "https://127.0.0.1:" + std::to_string(port(server));
}

std::string NginxFixture::http(const char *server) const
{
    return "http://127.0.0.1:" + std::to_string(port(server));
}

QByteArray NginxFixture::rootCaPem() const
{
    return readFile(m_info.value(u"root_ca"_s).toString());
}

QByteArray NginxFixture::foreignCaPem() const
{
    return readFile(m_info.value(u"foreign_ca"_s).toString());
}

bool NginxFixture::setProviderList(const QByteArray &body) const
{
    QSaveFile file(m_info.value(u"www"_s).toString() + u"/api/proxy/list"_s);
    return file.open(QIODevice::WriteOnly) && file.write(body) == body.size() && file.commit();
}

QString NginxFixture::expand(QString text) const
{
    for (const char *server : servers)
        text.replace(u'{' + QString::fromLatin1(server) + u'}', QString::number(port(server)));
    return text;
}
