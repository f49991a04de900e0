#include "StandInServer.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr int kControlTimeoutMs = 30000;

} // namespace

bool StandInServer::start(QString *error)
{
    const QByteArray line = m_server.start(QStringLiteral("../server/run_server.py"), {}, error);
    if (line.isEmpty())
        return false;
    m_url = QJsonDocument::fromJson(line).object().value(QStringLiteral("url")).toString();
    if (m_url.isEmpty()) {
        *error = QStringLiteral("the stand-in server printed no address");
        return false;
    }
    return true;
}

QJsonDocument StandInServer::control(const QByteArray &method, const QString &pathAndQuery,
                                     const QJsonObject &body)
{
    QNetworkRequest request(QUrl(m_url + QStringLiteral("/__control") + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray content
        = method == "GET" || method == "DELETE" ? QByteArray() : QJsonDocument(body).toJson();
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, content);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec();
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return answer;
}

QJsonArray StandInServer::requests(const QString &path, int minCount)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), path);
    query.addQueryItem(QStringLiteral("min_count"), QString::number(minCount));
    query.addQueryItem(QStringLiteral("timeout_ms"), QStringLiteral("20000"));
    return control("GET", QStringLiteral("/requests?") + query.toString(QUrl::FullyEncoded))
        .object()
        .value(QStringLiteral("requests"))
        .toArray();
}
