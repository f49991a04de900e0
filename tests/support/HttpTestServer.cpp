/*
 * Starts a Python HTTP server, takes its port from the line that start yields, and steers it by
 * GET requests to control routes on that same port. Control calls block in a nested event loop, so
 * other events of the thread are still handled meanwhile. start() has to succeed before url() or a
 * control call is of use.
 */
#include "HttpTestServer.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int kControlTimeoutMs = 20000;

} // namespace

bool HttpTestServer::start(QString *error)
{
    const QByteArray line = m_server.start(QStringLiteral("http_test_server.py"), {}, error);
    if (line.isEmpty())
        return false;
    bool ok = false;
    m_port = line.toUShort(&ok);
    // toUShort() refuses text such as "70000", which does not fit 16 bits; 0 converts well and
    // needs its own test.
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
    // Encoding keeps the path one query value: "/a?b" travels as "%2Fa%3Fb".
    const QByteArray answer = control(QStringLiteral("/control/hits?path=")
                                      + QString::fromLatin1(QUrl::toPercentEncoding(path)));
    // A missing or unreadable answer gives -1, which a test can tell from a path with 0 hits.
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("hits")).toInt(-1);
}

void HttpTestServer::setSequence(const QString &path, const QList<int> &codes)
{
    QStringList texts;
    // The codes 500 and 200 become "500,200", in the order given.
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
    // The loop is the timer's context, so a timer still pending is dropped when the loop goes out
    // of scope.
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}
