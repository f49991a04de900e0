#pragma once

#include "foundation/network/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QDebug;

namespace dwel::network {

// One server request of the HTTP request layer, created on the heap by its caller.
//
// The caller fills it in, connects its callbacks (before handing it over) and passes it
// to a RequestManager, which numbers, queues, sends and finally deletes it: every request
// handed to a manager ends with status Finished and one finished() signal, after which it
// is deleted (deleteLater). Read the reply inside the finished() callbacks and keep no
// pointer afterwards. The same object is sent again when the queue retries it; its error
// list then describes the current attempt only.
//
// Lives on the thread of its manager; nothing is locked.
class Request : public QObject
{
    Q_OBJECT

public:
    enum Status {
        New = 0,
        Submitted = 1,
        Queued = 2,
        Sending = 3,
        Uploading = 4,
        Sent = 5,
        Downloading = 6,
        Finished = 7,
    };
    Q_ENUM(Status)

    // Carried for callers; the request layer does not read it.
    enum ResponseType {
        RawResponse = 0,
        JsonResponse = 1,
    };
    Q_ENUM(ResponseType)

    explicit Request(QObject *parent = nullptr);

    // Building; each returns the request itself so that calls chain. The queue copies
    // priority, timeout and maxAttempts when the request is pushed.
    Request *setPriority(int priority);
    Request *setTimeout(int timeoutMs);
    Request *setMaxAttempts(int maxAttempts);
    Request *setRequiredFlag(const QByteArray &flag);
    Request *setStopFlag(const QByteArray &flag);
    Request *setRequiredFlags(const QSet<QByteArray> &flags);
    Request *setStopFlags(const QSet<QByteArray> &flags);
    Request *setUniqueTag(const QByteArray &tag);
    Request *setQueueOptions(void *options);
    Request *setResponseType(ResponseType type);

    int id() const { return m_id; }
    // Higher goes first; 10000 and above also passes a queue that is not ready.
    int priority() const { return m_priority; }
    // Milliseconds without progress; negative: the queue's limit, 0: no limit.
    int timeout() const { return m_timeout; }
    // Times the request may be sent; 0 or less: the queue's limit.
    int maxAttempts() const { return m_maxAttempts; }
    QSet<QByteArray> requiredFlags() const { return m_requiredFlags; }
    QSet<QByteArray> stopFlags() const { return m_stopFlags; }
    QByteArray uniqueTag() const { return m_uniqueTag; }
    void *queueOptions() const { return m_queueOptions; }
    ResponseType responseType() const { return m_responseType; }
    Status status() const { return m_status; }
    QString statusText() const { return m_statusText; }
    QList<Error> errors() const { return m_errors; }

    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &time);
    QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &time);

    // Used by the managers and the queue.
    void setId(int id);
    void setStatus(Status status, const QString &text = QString());
    void setError(const Error &error);
    void setError(int code, const QString &message, const QByteArray &domain);
    void clearErrors();
    // "message (#code)" per entry (the bare code when the message is empty), joined by ", ".
    QString errorString(bool lastOnly = false) const;

    // Cancels the running attempt; an aborted request is not retried.
    void abort();
    bool isAborted() const { return m_aborted; }
    // Set by the queue when it is emptied (the program closing, a reset): the request ends with
    // OperationCanceledError, which is no failure to report.
    void markDropped() { m_dropped = true; }
    bool isDropped() const { return m_dropped; }

    // Each connects the signal of the same name to the function, with the request as the
    // context; functions run in the order they were connected.
    void onStatusChanged(std::function<void()> callback);
    void onUploadProgress(std::function<void(qint64, qint64)> callback);
    void onDownloadProgress(std::function<void(qint64, qint64)> callback);
    void onErrorOccurred(std::function<void()> callback);
    void onResponseReceived(std::function<void()> callback);
    void onResponseHeadersChanged(std::function<void()> callback);
    void onFinished(std::function<void()> callback);

signals:
    void statusChanged();
    void uploadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void errorOccurred();
    void responseReceived();
    void responseHeadersChanged();
    void finished();
    // Asks the running attempt to stop: from abort(), and from the queue (without the
    // aborted flag) when an attempt runs out of time or the queue is emptied.
    void requestAbort();

private:
    int m_id = 0;
    int m_priority = 100;
    int m_timeout = 30000;
    int m_maxAttempts = 3;
    QSet<QByteArray> m_requiredFlags;
    QSet<QByteArray> m_stopFlags;
    QByteArray m_uniqueTag;
    void *m_queueOptions = nullptr;
    ResponseType m_responseType = JsonResponse;
    QDateTime m_startTime;
    QDateTime m_endTime;
    Status m_status = New;
    QString m_statusText;
    QList<Error> m_errors;
    bool m_aborted = false;
    bool m_dropped = false;
};

// Writes "ClassName(#id)"; requests are logged this way, never with their contents.
QDebug operator<<(QDebug debug, const Request *request);

} // namespace dwel::network
