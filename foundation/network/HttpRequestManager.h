#pragma once

#include "foundation/network/RequestManager.h"

#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace dwel::network {

class HttpRequest;
struct AttemptOutcome;

// Sends HttpRequests over its own QNetworkAccessManager (HTTP/1.1, redirects followed
// except from https to http), with the client identification headers before the
// request's own, the body in the form method and content type call for, and TLS verified
// against the platform's roots plus rootCertificatePem(). Writes status, headers and body
// back into the request (a download into its file, see DownloadFile), reads the update
// notice, lets the queue decide on a retry (network failures and server errors are
// retried, content errors such as 404 are final), and announces (finished(request), then
// the request's finished()) and deletes every request whose last attempt ended.
//
// A request that cannot be sent at all (not an HttpRequest, a URL that is not http or
// https, a method it does not know, an invalid header, a file that does not open) ends at
// once, not retried, with the error (ProtocolInvalidOperationError, reason, "qt").
//
// Lives on one thread; getRedirectLocation() blocks its caller but keeps that thread's
// event loop running, requestRedirectLocation() answers later. Destroying the manager abandons
// the requests in flight.
class HttpRequestManager : public RequestManager
{
    Q_OBJECT

public:
    explicit HttpRequestManager(QObject *parent = nullptr);

    void doSend(Request *request) override;

    // The redirection target of a HEAD request to url, as the server gave it (a relative
    // location stays relative); empty when there is none, the URL is not http(s), or no
    // answer came within timeoutMs.
    QString getRedirectLocation(const QString &url, int timeoutMs);
    // The same without waiting: done gets the target on this thread once the answer came or the
    // time ran out (at once for a URL that is not http(s)), unless context is gone by then.
    void requestRedirectLocation(const QString &url, int timeoutMs, QObject *context,
                                 std::function<void(const QString &location)> done);

signals:
    void appNeedUpdate(QString latestBuild, QString latestVersion, QString url,
                       QString platformRequirements, bool required);

private:
    QNetworkRequest networkRequest(const HttpRequest &request) const;
    QNetworkReply *sendByMethod(HttpRequest &request, QNetworkRequest &networkRequest,
                                QString *failure);
    QNetworkReply *sendMultipart(HttpRequest &request, const QNetworkRequest &networkRequest,
                                 QString *failure);
    void onAttemptEnded(HttpRequest *request, const AttemptOutcome &outcome);
    void failUnsent(Request *request, const QString &reason);
    void complete(Request *request);

    QNetworkAccessManager *m_networkManager;
};

} // namespace dwel::network
