/*
 * Keeps the state shared by requests of different kinds: scheduling settings, status, collected
 * errors and the abort flag. Setters return the request for chaining, while changes of status, new
 * errors and aborts are announced by signals. The on... methods attach callbacks to those signals.
 */
#include "foundation/network/NetworkRequest.h"

#include <QDebug>
#include <QStringList>

#include <utility>

namespace dwel::network {

Request::Request(QObject *parent) : QObject(parent) { }

Request *Request::setPriority(int priority)
{
    m_priority = priority;
    return this;
}

Request *Request::setTimeout(int timeoutMs)
{
    m_timeout = timeoutMs;
    return this;
}

Request *Request::setMaxAttempts(int maxAttempts)
{
    m_maxAttempts = maxAttempts;
    return this;
}

Request *Request::setRequiredFlag(const QByteArray &flag)
{
    // Adds to the flags already set, whereas setRequiredFlags() replaces the whole set; the stop
    // flags work the same way.
    m_requiredFlags.insert(flag);
    return this;
}

Request *Request::setStopFlag(const QByteArray &flag)
{
    m_stopFlags.insert(flag);
    return this;
}

Request *Request::setRequiredFlags(const QSet<QByteArray> &flags)
{
    m_requiredFlags = flags;
    return this;
}

Request *Request::setStopFlags(const QSet<QByteArray> &flags)
{
    m_stopFlags = flags;
    return this;
}

Request *Request::setUniqueTag(const QByteArray &tag)
{
    m_uniqueTag = tag;
    return this;
}

Request *Request::setQueueOptions(void *options)
{
    m_queueOptions = options;
    return this;
}

Request *Request::setResponseType(ResponseType type)
{
    m_responseType = type;
    return this;
}

void Request::setStartTime(const QDateTime &time)
{
    m_startTime = time;
}

void Request::setEndTime(const QDateTime &time)
{
    m_endTime = time;
}

void Request::setId(int id)
{
    m_id = id;
}

void Request::setStatus(Status status, const QString &text)
{
    // A repeated status is announced again only if its text differs. Both fields are stored before
    // the signal, so listeners read a matching pair.
    if (status == m_status && text == m_statusText)
        return;
    m_status = status;
    m_statusText = text;
    emit statusChanged();
}

void Request::setError(const Error &error)
{
    // Errors add up over the attempts of a request until clearErrors() empties the list, which it
    // does without a signal.
    m_errors.append(error);
    emit errorOccurred();
}

void Request::setError(int code, const QString &message, const QByteArray &domain)
{
    setError(Error {code, message, domain});
}

void Request::clearErrors()
{
    m_errors.clear();
}

QString Request::errorString(bool lastOnly) const
{
    if (m_errors.isEmpty())
        return {};
    // For the errors (3, "Host not found") and (4, no message) the result is "Host not found (#3),
    // 4", or just "4" with lastOnly.
    const QList<Error> shown = lastOnly ? m_errors.mid(m_errors.size() - 1) : m_errors;
    QStringList parts;
    for (const Error &error : shown) {
        parts.append(error.message.isEmpty()
                         ? QString::number(error.code)
                         : QStringLiteral("%1 (#%2)").arg(error.message).arg(error.code));
    }
    return parts.join(QStringLiteral(", "));
}

void Request::abort()
{
    // Set before the signal so that handlers already see the request as aborted. This does not
    // finish the request: the manager reads the flag before sending and when an attempt ends.
    m_aborted = true;
    emit requestAbort();
}

void Request::onStatusChanged(std::function<void()> callback)
{
    // The request is also the context, so the callback stays connected until the request is
    // destroyed, and whatever it captures must live that long. A second call adds a callback
    // rather than replacing the first.
    connect(this, &Request::statusChanged, this, std::move(callback));
}

void Request::onUploadProgress(std::function<void(qint64, qint64)> callback)
{
    connect(this, &Request::uploadProgress, this, std::move(callback));
}

void Request::onDownloadProgress(std::function<void(qint64, qint64)> callback)
{
    connect(this, &Request::downloadProgress, this, std::move(callback));
}

void Request::onErrorOccurred(std::function<void()> callback)
{
    connect(this, &Request::errorOccurred, this, std::move(callback));
}

void Request::onResponseReceived(std::function<void()> callback)
{
    connect(this, &Request::responseReceived, this, std::move(callback));
}

void Request::onResponseHeadersChanged(std::function<void()> callback)
{
    connect(this, &Request::responseHeadersChanged, this, std::move(callback));
}

void Request::onFinished(std::function<void()> callback)
{
    // HttpRequestManager emits this signal before it schedules the deletion, so the callback can
    // still read the reply, but must not keep the request.
    connect(this, &Request::finished, this, std::move(callback));
}

QDebug operator<<(QDebug debug, const Request *request)
{
    // Restores the caller's spacing on return; otherwise nospace() would carry over to the rest of
    // the log line.
    QDebugStateSaver saver(debug);
    if (!request)
        return debug.nospace() << "Request(null)";
    // The class name comes from the meta-object, so a subclass with Q_OBJECT is logged under its
    // own name.
    return debug.nospace() << request->metaObject()->className() << "(#" << request->id() << ')';
}

} // namespace dwel::network
