#include "HttpTestServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kControlTimeoutMs = 20000;

QString serverScript()
{
    return QStringLiteral(VORLANE_TEST_SOURCE_DIR "/../../support/http_test_server.py");
}

} // namespace

HttpTestServer::HttpTestServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

HttpTestServer::~HttpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool HttpTestServer::start(QString *error)
{
    m_process.start(QStringLiteral(VORLANE_PYTHON), {serverScript()});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cannot start the test server: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(500)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                *error = QStringLiteral("the test server printed no port");
                return false;
            }
        }
    }
    bool ok = false;
    m_port = m_process.readLine().trimmed().toUShort(&ok);
    if (!ok || m_port == 0) {
        *error = QStringLiteral("the test server printed no valid port");
        return false;
    }
    return true;
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

int HttpTestServer::hits(const QString &path)
{
    const QByteArray answer = control(QStringLiteral("/control/hits?path=")
                                      + QString::fromLatin1(QUrl::toPercentEncoding(path)));
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("hits")).toInt(-1);
}

void HttpTestServer::setSequence(const QString &path, const QList<int> &codes)
{
    QStringList texts;
    for (int code : codes)
        texts.append(QString::number(code));
    control(
        QStringLiteral("/control/sequence?path=%1&codes=%2")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(path)), texts.join(QLatin1Char(','))));
}

void HttpTestServer::reset()
{
    control(QStringLiteral("/control/reset"));
}

QByteArray HttpTestServer::control(const QString &pathAndQuery)
{
    QNetworkReply *reply = m_control.get(QNetworkRequest(url(pathAndQuery)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}
