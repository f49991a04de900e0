/*
 * Turns a request into one network attempt and the attempt's outcome into either another try or
 * the end of the request. doSend() checks the request, opens the download file, builds the
 * outgoing request and hands the reply to an HttpAttempt, whose ended signal leads to
 * onAttemptEnded(). Failures before there is a reply go through failUnsent(). Requests that end
 * meet in complete(), which announces them and schedules their deletion. The redirect lookup
 * shares the network manager but involves neither a Request nor the queue.
 */
#include "foundation/network/HttpRequestManager.h"

#include "foundation/network/ClientIdentification.h"
#include "foundation/network/DownloadFile.h"
#include "foundation/network/HttpAttempt.h"
#include "foundation/network/HttpHeaders.h"
#include "foundation/network/HttpRequest.h"
#include "foundation/network/MultipartBody.h"
#include "foundation/network/NetworkLogging.h"
#include "foundation/network/RetryRequestQueue.h"
#include "foundation/network/ServerTrust.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace dwel::network {

namespace {

constexpr char kRedirectLocationSignature[]
    = "QString dwel::network::HttpRequestManager::getRedirectLocation(const QString &, int)";
const QByteArray kJsonType = QByteArrayLiteral("application/json");
const QByteArray kMultipartType = QByteArrayLiteral("multipart/form-data");
const QByteArray kFormType = QByteArrayLiteral("application/x-www-form-urlencoded");

// The comparison is case-sensitive, so callers pass the method in upper case.
bool isKnownMethod(const QByteArray &method)
{
    static const QList<QByteArray> methods = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE"};
    return methods.contains(method);
}

bool isHttpUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// Whether an attempt that ended with this network-layer error is worth sending again.
bool isRetried(QNetworkReply::NetworkError error, bool abortedByCaller)
{
    if (error == QNetworkReply::NoError)
        return false;
    // A cancelled reply is final only if the request itself was aborted; a cancellation from
    // elsewhere counts as a failed attempt.
    if (error == QNetworkReply::OperationCanceledError)
        return !abortedByCaller;
    // Qt groups its error codes by range: content errors start at ContentAccessDenied (201) and
    // stay below 300. TimeoutError (4) and InternalServerError (401) are therefore retried, while
    // ContentNotFoundError (203) is final.
    return error < QNetworkReply::ContentAccessDenied || error > 300;
}

QUrl withQuery(QUrl url, const QByteArray &query, bool keepExisting)
{
    QString text = QString::fromUtf8(query);
    if (keepExisting && url.hasQuery())
        text = url.query(QUrl::FullyEncoded) + QLatin1Char('&') + text;
    url.setQuery(text);
    return url;
}

} // namespace

HttpRequestManager::HttpRequestManager(QObject *parent)
    : RequestManager(parent), m_networkManager(new QNetworkAccessManager(this))
{ }

void HttpRequestManager::doSend(Request *request)
{
    auto *httpRequest = qobject_cast<HttpRequest *>(request);
    if (!httpRequest) {
        // The cast also yields null for a null request, which has nothing to record an error on or
        // to finish, so that case is only logged.
        if (request)
            failUnsent(request, QStringLiteral("Request is not a HttpRequest"));
        else
            qCCritical(lcHttpRequestManager) << "Request is not a HttpRequest";
        return;
    }
    if (httpRequest->isAborted()) {
        qCDebug(lcHttpRequestManager)
            << "HttpRequestManager::doSend: aborted before sending" << httpRequest;
        // An abort is not reported as an error, so errors left by earlier attempts are dropped
        // before the request is announced as finished.
        httpRequest->clearErrors();
        if (queue() && queue()->contains(httpRequest))
            queue()->finish(httpRequest, RequestQueue::Completed);
        complete(httpRequest);
        return;
    }

    httpRequest->setStatus(Request::Sending);
    // One attempt at a time: whatever is left of an earlier one is abandoned.
    qDeleteAll(httpRequest->findChildren<HttpAttempt *>(QString(), Qt::FindDirectChildrenOnly));

    if (!isHttpUrl(httpRequest->url())) {
        failUnsent(httpRequest, QStringLiteral("Not an http or https URL"));
        return;
    }
    // headers() returns a copy, so it is kept in a local; begin and end taken from two separate
    // calls would belong to different maps.
    const QMap<QByteArray, QByteArray> headers = httpRequest->headers();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (!isValidHeaderName(it.key()) || !isValidHeaderValue(it.value())) {
            // The name is percent-encoded because the reason is logged: a line break in it shows
            // up as %0D%0A instead of starting a new log line. The value is left out.
            failUnsent(httpRequest,
                       QStringLiteral("Invalid request header: ")
                           + QString::fromLatin1(it.key().toPercentEncoding()));
            return;
        }
    }
    // Has to come before sendByMethod(), which treats whatever is not GET, HEAD, POST, PUT or
    // PATCH as DELETE.
    if (!isKnownMethod(httpRequest->method().toUpper())) {
        failUnsent(httpRequest,
                   QStringLiteral("Reply not created (e.g., unsupported HTTP method)"));
        return;
    }

    // Opened before anything is sent, so a target that cannot be opened costs no traffic. The
    // pointer stays null when the body is to be kept in memory, and an early return below destroys
    // the file object.
    std::unique_ptr<DownloadFile> file;
    if (!httpRequest->downloadFilePath().isEmpty()) {
        file = std::make_unique<DownloadFile>(httpRequest->downloadFilePath());
        if (!file->open()) {
            failUnsent(httpRequest,
                       QStringLiteral("Failed to open file: ") + httpRequest->downloadFilePath()
                           + QStringLiteral(": ") + file->errorString());
            return;
        }
    }

    QNetworkRequest outgoing = networkRequest(*httpRequest);
    QString failure;
    // The multipart branch returns null when its body cannot be built, with the reason in failure.
    QNetworkReply *reply = sendByMethod(*httpRequest, outgoing, &failure);
    if (!reply) {
        failUnsent(httpRequest, failure);
        return;
    }
    auto *attempt = new HttpAttempt(httpRequest, reply, std::move(file));
    connect(attempt, &HttpAttempt::ended, this, &HttpRequestManager::onAttemptEnded);
}

QNetworkRequest HttpRequestManager::networkRequest(const HttpRequest &request) const
{
    QNetworkRequest outgoing(request.url());
    outgoing.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    outgoing.setSslConfiguration(serverSslConfiguration());
    // setRawHeader() replaces a header of the same name, so the request's own headers, set
    // afterwards, win over the identification headers.
    for (const auto &[name, value] : clientIdentificationHeaders())
        outgoing.setRawHeader(name, value);
    const QMap<QByteArray, QByteArray> headers = request.headers();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        outgoing.setRawHeader(it.key(), it.value());
    return outgoing;
}

QNetworkReply *HttpRequestManager::sendByMethod(HttpRequest &request, QNetworkRequest &outgoing,
                                                QString *failure)
{
    // The request keeps the caller's spelling, so the method is put in upper case again here; the
    // comparisons below depend on it.
    const QByteArray method = request.method().toUpper();
    const QByteArray content = request.content();
    // An exact match: a type with parameters, such as application/json; charset=utf-8, does not
    // count as JSON here.
    const bool json = request.contentType() == kJsonType;
    const bool multipart
        = request.contentType() == kMultipartType && !request.uploadFilePath().isEmpty();

    if ((method == "POST" || method == "PUT") && multipart)
        return sendMultipart(request, outgoing, failure);
    // GET carries its content in the URL, appended to the query already there.
    if (method == "GET" && !content.isEmpty())
        outgoing.setUrl(withQuery(outgoing.url(), content, true));
    // A DELETE whose content is not JSON carries it in the URL as well, but there it replaces the
    // existing query.
    if (method == "DELETE" && !content.isEmpty() && !json)
        outgoing.setUrl(withQuery(outgoing.url(), content, false));
    // A type the request set in its own headers stays.
    const bool typed = outgoing.hasRawHeader("Content-Type");
    if (json && !typed
        && (method == "POST" || method == "PATCH" || (method == "DELETE" && !content.isEmpty())))
        outgoing.setRawHeader("Content-Type", kJsonType);
    // What the network layer would label such a POST anyway, without its warning.
    if (method == "POST" && !json && !typed)
        outgoing.setRawHeader("Content-Type", kFormType);

    qCDebug(lcHttpRequestManager) << "HttpRequestManager::doSend: " << &request << method
                                  << loggablePath(outgoing.url());
    if (method == "GET")
        return m_networkManager->get(outgoing);
    if (method == "HEAD")
        return m_networkManager->head(outgoing);
    if (method == "POST")
        return m_networkManager->post(outgoing, content);
    if (method == "PUT")
        return m_networkManager->put(outgoing, content);
    if (method == "PATCH") {
        return content.isEmpty() ? m_networkManager->sendCustomRequest(outgoing, method)
                                 : m_networkManager->sendCustomRequest(outgoing, method, content);
    }
    // Only DELETE gets this far. deleteResource() takes no body, so a JSON body needs the custom
    // request.
    if (json && !content.isEmpty())
        return m_networkManager->sendCustomRequest(outgoing, method, content);
    return m_networkManager->deleteResource(outgoing);
}

QNetworkReply *HttpRequestManager::sendMultipart(HttpRequest &request,
                                                 const QNetworkRequest &outgoing, QString *failure)
{
    QHttpMultiPart *body = buildMultipartBody(request.multiparts(), failure);
    if (!body)
        return nullptr;
    const QByteArray method = request.method().toUpper();
    qCDebug(lcHttpRequestManager) << "HttpRequestManager::doSend: " << &request << method
                                  << "multipart/form-data" << loggablePath(outgoing.url());
    // Only POST and PUT arrive here. The network layer adds the Content-Type with the boundary,
    // unless the request's headers already set one.
    QNetworkReply *reply = method == "POST" ? m_networkManager->post(outgoing, body)
                                            : m_networkManager->put(outgoing, body);
    // The body is read while the upload runs, so it must live as long as the reply; as its child
    // it is deleted with it.
    body->setParent(reply);
    return reply;
}

void HttpRequestManager::onAttemptEnded(HttpRequest *request, const AttemptOutcome &outcome)
{
    // Comes before the checks on the request, so a notice is passed on even if the request is gone
    // or already finished.
    if (const std::optional<UpdateNotice> &notice = outcome.notice) {
        emit appNeedUpdate(notice->latestBuild, notice->latestVersion, notice->url,
                           notice->platformRequirements, notice->required);
    }
    // Keeps a request from being announced and scheduled for deletion twice.
    if (!request || request->status() == Request::Finished)
        return;

    const bool aborted = request->isAborted();
    // Success after failed attempts, or an abort by the caller, ends without errors; otherwise the
    // errors stay for the listeners to read.
    if (outcome.error == QNetworkReply::NoError
        || (outcome.error == QNetworkReply::OperationCanceledError && aborted)) {
        request->clearErrors();
    }
    // A request the queue does not hold (sent past it, or dropped by clean()) ends here.
    if (queue() && queue()->contains(request)) {
        // Completed here means no further attempt, not success: a 404 takes this branch and keeps
        // its error.
        if (!isRetried(outcome.error, aborted)) {
            queue()->finish(request, RequestQueue::Completed);
        } else if (!queue()->finish(request, RequestQueue::Failed)) {
            // finish() returned false, so the request goes back to waiting for another attempt; it
            // must be neither announced nor deleted yet.
            request->setStatus(Request::Queued);
            return;
        }
    }
    complete(request);
}

void HttpRequestManager::failUnsent(Request *request, const QString &reason)
{
    qCCritical(lcHttpRequestManager).noquote() << reason << request;
    // Recorded before complete() so that listeners of finished() find the reason. The request must
    // not be null.
    request->setError(QNetworkReply::ProtocolInvalidOperationError, reason,
                      QByteArrayLiteral("qt"));
    if (queue() && queue()->contains(request))
        queue()->finish(request, RequestQueue::Exceeded);
    complete(request);
}

void HttpRequestManager::complete(Request *request)
{
    // The status is set before the signals so that listeners see the final state. Deletion is
    // deferred because listeners and the calling method still use the pointer; nobody may keep it
    // beyond that.
    request->setStatus(Request::Finished);
    emit finished(request);
    emit request->finished();
    request->deleteLater();
}

QString HttpRequestManager::getRedirectLocation(const QString &url, int timeoutMs)
{
    QEventLoop loop;
    QString location;
    bool answered = false;
    requestRedirectLocation(url, timeoutMs, &loop, [&](const QString &target) {
        location = target;
        answered = true;
        loop.quit();
    });
    // For a URL that is not http(s) the callback has already run. A quit() before exec() has no
    // effect, so entering the loop then would block for good.
    if (!answered)
        loop.exec();
    return location;
}

void HttpRequestManager::requestRedirectLocation(const QString &url, int timeoutMs,
                                                 QObject *context,
                                                 std::function<void(const QString &)> done)
{
    const QUrl target(url);
    qCDebug(lcHttpRequestManager) << kRedirectLocationSignature << loggablePath(target);
    if (!isHttpUrl(target)) {
        qCWarning(lcHttpRequestManager) << kRedirectLocationSignature << "not an http(s) URL";
        done({});
        return;
    }

    QNetworkRequest outgoing(target);
    // The transfer timeout restarts whenever data moves, so the timer below limits the total time.
    // The timer is tied to the reply and does not fire once that is deleted; abort() makes the
    // reply finish, so done is still reached.
    outgoing.setTransferTimeout(timeoutMs);
    // The redirect must not be followed, or its target could not be read from the reply.
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
    outgoing.setSslConfiguration(serverSslConfiguration());
    QNetworkReply *reply = m_networkManager->head(outgoing);
    QTimer::singleShot(timeoutMs, reply, [reply] { reply->abort(); });
    const QPointer<QObject> guard(context);
    // Connected to the manager rather than to context, so the reply is cleaned up even if context
    // is gone; the guard then holds back only the callback.
    connect(reply, &QNetworkReply::finished, this, [reply, guard, done = std::move(done)] {
        const QString location
            = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString();
        reply->deleteLater();
        // An empty location is logged as empty, since loggablePath() would show it as a slash.
        qCDebug(lcHttpRequestManager)
            << kRedirectLocationSignature << "redirect location:"
            << (location.isEmpty() ? QString() : loggablePath(QUrl(location)));
        if (guard)
            done(location);
    });
}

} // namespace dwel::network
