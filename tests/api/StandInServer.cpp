/*
 * Starts the server script and talks to it over HTTP with blocking calls. start() reads the
 * address from the JSON line the script prints, and the other calls need it, so it comes first.
 * Each control call runs its own event loop until the reply ends or time runs out, and requests()
 * leaves the waiting for records to the server.
 */
#include "StandInServer.h"

#include "api/ServerAddresses.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Longer than the 20000 ms that requests() lets the server wait, so the server's answer normally
// comes before this limit.
constexpr int kControlTimeoutMs = 30000;

} // namespace

bool StandInServer::start(QString *error)
{
    // The server names its users with the namespace this build was given.
    const QByteArray line = m_server.start(QStringLiteral("../server/run_server.py"),
                                           {QStringLiteral("--user-namespace"),
                                            QString::fromLatin1(vorlane::addresses::userNamespace)},
                                           error);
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
    return controlCall(m_url, method, pathAndQuery, body);
}

QJsonDocument controlCall(const QString &baseUrl, const QByteArray &method,
                          const QString &pathAndQuery, const QJsonObject &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/__control") + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray content
        = method == "GET" || method == "DELETE" ? QByteArray() : QJsonDocument(body).toJson();
    QNetworkReply *reply = network.sendCustomRequest(request, method, content);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    // A reply that has already finished won't emit finished again, and the loop would then sit out
    // the whole time limit.
    if (reply->isRunning())
        loop.exec();
    // After a time-out or a failed transfer there is no complete JSON to parse, which gives the
    // empty document callers must expect.
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    delete reply;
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
