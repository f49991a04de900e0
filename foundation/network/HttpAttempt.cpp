#include "foundation/network/HttpAttempt.h"

#include "foundation/network/DownloadFile.h"
#include "foundation/network/HttpRequest.h"
#include "foundation/network/NetworkLogging.h"

#include <QMetaEnum>
#include <QSslError>
#include <QSslPreSharedKeyAuthenticator>

namespace dwel::network {

namespace {

const char *errorName(QNetworkReply::NetworkError error)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? name : "UnknownNetworkError";
}

// What is left of the body; an aborted reply has none.
QByteArray remainingBody(QNetworkReply &reply)
{
    return reply.isOpen() ? reply.readAll() : QByteArray();
}

// A 2xx answer that announced its length and ended early: the connection closed mid-body.
// Compressed answers are left alone, their length counts the bytes before decoding.
bool endedEarly(const QNetworkReply &reply, qint64 bodyBytes)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299 || reply.operation() == QNetworkAccessManager::HeadOperation)
        return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    bool known = false;
    const qint64 length = reply.rawHeader("Content-Length").trimmed().toLongLong(&known);
    return known && bodyBytes < length;
}

QMap<QByteArray, QByteArray> replyHeaders(const QNetworkReply &reply)
{
    QMap<QByteArray, QByteArray> headers;
    for (const QNetworkReply::RawHeaderPair &pair : reply.rawHeaderPairs())
        headers.insert(pair.first, pair.second);
    return headers;
}

} // namespace

HttpAttempt::HttpAttempt(HttpRequest *request, QNetworkReply *reply,
                         std::unique_ptr<DownloadFile> file)
    : QObject(request), m_request(request), m_reply(reply), m_file(std::move(file))
{
    connect(request, &Request::requestAbort, reply, &QNetworkReply::abort);
    connectReply();
}

HttpAttempt::~HttpAttempt()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
}

void HttpAttempt::connectReply()
{
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        qCDebug(lcHttpRequestManager) << "QNetworkReply::socketStarted" << m_request.data();
    });
    connect(reply, &QNetworkReply::preSharedKeyAuthenticationRequired, this,
            [this](QSslPreSharedKeyAuthenticator *authenticator) {
                qCDebug(lcHttpRequestManager)
                    << "QNetworkReply::preShared" << m_request.data() << authenticator->identity()
                    << authenticator->identityHint();
            });
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        qCDebug(lcHttpRequestManager) << "QNetworkReply::encrypted, " << m_request.data();
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_request)
            m_request->setStatus(Request::Sent);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpAttempt::copyHeaders);
    connect(reply, &QNetworkReply::redirectAllowed, this, [this] {
        qCDebug(lcHttpRequestManager) << "QNetworkReply::redirectAllowed" << m_request.data();
    });
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &url) {
        qCDebug(lcHttpRequestManager)
            << "QNetworkReply::redirected" << m_request.data() << loggablePath(url);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (!m_request)
            return;
        if (m_request->status() != Request::Uploading)
            m_request->setStatus(Request::Uploading);
        emit m_request->uploadProgress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (!m_request)
            return;
        if (m_request->status() != Request::Downloading)
            m_request->setStatus(Request::Downloading);
        emit m_request->downloadProgress(received, total);
    });
    connect(reply, &QIODevice::bytesWritten, this, [this](qint64 count) {
        qCDebug(lcHttpRequestManager) << "QIODevice::bytesWritten" << m_request.data() << count;
        if (m_request && m_request->status() != Request::Uploading)
            m_request->setStatus(Request::Uploading);
    });
    connect(reply, &QIODevice::readyRead, this, &HttpAttempt::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpAttempt::onFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError code) {
        // A cancel is the program's own (its caller, the queue's time-out or clean, the close):
        // whoever cancelled says why.
        if (code == QNetworkReply::OperationCanceledError)
            qCDebug(lcHttpRequestManager)
                << "QNetworkReply::errorOccurred" << m_request.data() << errorName(code);
        else
            qCCritical(lcHttpRequestManager)
                << "QNetworkReply::errorOccurred" << m_request.data() << errorName(code);
    });
    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors) {
            qCCritical(lcHttpRequestManager)
                << "QNetworkReply::sslError:" << static_cast<int>(error.error())
                << error.errorString();
        }
    });
}

void HttpAttempt::copyHeaders()
{
    if (!m_request || !m_reply)
        return;
    for (const QNetworkReply::RawHeaderPair &pair : m_reply->rawHeaderPairs())
        m_request->setResponseHeader(pair.first, pair.second);
    emit m_request->responseHeadersChanged();
}

void HttpAttempt::onReadyRead()
{
    if (!m_request || !m_reply || m_reply->error() != QNetworkReply::NoError)
        return;
    if (m_file) {
        if (!acceptAnswer())
            return;
        if (m_file->answer() == DownloadFile::Store) {
            const QByteArray chunk = m_reply->readAll();
            m_bodyBytes += chunk.size();
            if (!m_file->write(chunk)) {
                stopWith(QNetworkReply::UnknownContentError, m_file->rejection());
                return;
            }
        }
    }
    if (!m_reply->rawHeaderPairs().isEmpty())
        copyHeaders();
}

bool HttpAttempt::acceptAnswer()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_file->accept(status, m_reply->rawHeader("Content-Range")) != DownloadFile::Reject)
        return true;
    stopWith(QNetworkReply::UnknownContentError, m_file->rejection());
    return false;
}

void HttpAttempt::stopWith(QNetworkReply::NetworkError error, const QString &message)
{
    if (m_localError != QNetworkReply::NoError)
        return;
    m_localError = error;
    m_localErrorMessage = message;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void HttpAttempt::onFinished()
{
    const QPointer<QNetworkReply> reply = m_reply;
    if (!reply || !m_request)
        return;
    reply->deleteLater();
    HttpRequest *request = m_request;

    QByteArray body;
    if (m_file) {
        // An answer without a body is judged only now.
        if (reply->error() == QNetworkReply::NoError
            && m_file->answer() == DownloadFile::Undecided) {
            acceptAnswer();
        }
        const DownloadFile::Answer answer = m_file->answer();
        if (answer == DownloadFile::Store) {
            const QByteArray rest = remainingBody(*reply);
            m_bodyBytes += rest.size();
            if (m_localError == QNetworkReply::NoError && !m_file->write(rest))
                stopWith(QNetworkReply::UnknownContentError, m_file->rejection());
        } else if (answer != DownloadFile::Reject) {
            body = remainingBody(*reply);
            m_bodyBytes += body.size();
        }
        m_file->close();
    } else {
        body = remainingBody(*reply);
        m_bodyBytes += body.size();
    }
    if (m_localError == QNetworkReply::NoError && reply->error() == QNetworkReply::NoError
        && endedEarly(*reply, m_bodyBytes)) {
        stopWith(QNetworkReply::RemoteHostClosedError,
                 QStringLiteral("The connection closed before the whole body arrived"));
    }

    const bool localError = m_localError != QNetworkReply::NoError;
    const QNetworkReply::NetworkError error = localError ? m_localError : reply->error();
    if (error != QNetworkReply::NoError) {
        const QString text = localError
            ? m_localErrorMessage
            : withLoggableUrls(reply->errorString(), {reply->url(), request->url()});
        if (error == QNetworkReply::OperationCanceledError && !localError)
            qCDebug(lcHttpRequestManager)
                << "QNetworkReply::finished" << request << errorName(error) << text;
        else
            qCCritical(lcHttpRequestManager)
                << "QNetworkReply::finished" << request << errorName(error) << text;
        request->setError(error, text, QByteArrayLiteral("qt"));
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    qCDebug(lcHttpRequestManager) << "QNetworkReply::finished" << request << status << phrase;
    request->setResponseStatusCode(status);
    request->setResponseStatusMessage(phrase);
    if (status >= 400)
        request->setError(status, phrase, QByteArrayLiteral("http"));
    request->setResponseContent(body);

    // A download that failed is removed, unless its caller cancelled it: then the part
    // already stored is kept for a later range request.
    const bool cancelledByCaller
        = error == QNetworkReply::OperationCanceledError && request->isAborted();
    if (m_file && error != QNetworkReply::NoError && !cancelledByCaller)
        m_file->remove();

    AttemptOutcome outcome;
    outcome.error = error;
    outcome.notice
        = UpdateNotice::fromReply(replyHeaders(*reply), error != QNetworkReply::NoError, body);
    m_reply.clear();
    emit ended(request, outcome);
    deleteLater();
}

} // namespace dwel::network
