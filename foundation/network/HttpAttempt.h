#pragma once

#include "foundation/network/UpdateNotice.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace dwel::network {

class DownloadFile;
class HttpRequest;

// How one attempt ended: the network-layer error (or the error that stopped the attempt
// here, such as an answer that cannot continue a download) and the update notice of the
// reply, if it carried one.
struct AttemptOutcome
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::optional<UpdateNotice> notice;
};

// One attempt of an HttpRequest: relays the reply's progress and status into the request,
// copies reply headers, stores the body (in memory or in the download file) and records
// errors, then reports ended() once.
//
// A child of its request: deleting the request deletes the attempt, which abandons the
// reply without reporting. The request's requestAbort() aborts the reply.
class HttpAttempt : public QObject
{
    Q_OBJECT

public:
    HttpAttempt(HttpRequest *request, QNetworkReply *reply, std::unique_ptr<DownloadFile> file);
    ~HttpAttempt() override;

signals:
    void ended(dwel::network::HttpRequest *request, const dwel::network::AttemptOutcome &outcome);

private:
    void connectReply();
    void copyHeaders();
    void onReadyRead();
    void onFinished();
    void stopWith(QNetworkReply::NetworkError error, const QString &message);
    bool acceptAnswer();

    QPointer<HttpRequest> m_request;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<DownloadFile> m_file;
    QNetworkReply::NetworkError m_localError = QNetworkReply::NoError;
    QString m_localErrorMessage;
    qint64 m_bodyBytes = 0;
};

} // namespace dwel::network
