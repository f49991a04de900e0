#include "attachments/DownloadingTask.h"
#include "attachments/AttachmentLogging.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/FileRequests.h"
#include "foundation/network/HttpRequest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vorlane {

namespace {

// Error codes of the file checks.
constexpr int kHashFailed = 1;
constexpr int kHashMismatch = 2;
constexpr int kOpenFailed = 3;
constexpr int kSizeMismatch = 4;

QByteArray headerValue(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

} // namespace

DownloadingTask::DownloadingTask(NetworkManager *network, const QString &uuid, const QString &path,
                                 qint64 fromByte)
    : LoadingTask(network), m_fromByte(fromByte), m_uuid(uuid), m_path(path)
{ }

QString DownloadingTask::md5OfEtag(const QByteArray &etag)
{
    static const QRegularExpression form(QStringLiteral("^\"([0-9A-Fa-f]{32})\"$"));
    const auto match = form.match(QString::fromLatin1(etag.trimmed()));
    return match.hasMatch() ? match.captured(1) : QString();
}

void DownloadingTask::start()
{
    if (m_fromByte > 0) {
        const qint64 size = QFileInfo(m_path).size();
        if (size != m_fromByte) {
            qCDebug(lcDownloadingTask) << "start"
                                       << "Correcting fromByte" << m_fromByte << "->" << size;
            m_fromByte = size;
        }
    }
    auto *request = new GetFileRequest(m_uuid, m_path, m_fromByte);
    // The request layer removes the file after a failed attempt, so a resumed download cannot be
    // sent again with its range: its failure comes back here, and the next transfer starts over.
    if (m_fromByte > 0)
        request->setMaxAttempts(1);
    m_request = request;
    qCDebug(lcDownloadingTask) << "start" << request << m_uuid << m_fromByte;
    QPointer<DownloadingTask> self(this);
    request->onResponseHeadersChanged([self] {
        if (self)
            self->onHeaders();
    });
    request->onFinished([self] {
        if (self)
            self->onFinished();
    });
    request->onDownloadProgress([self](qint64 received, qint64 total) {
        if (self)
            emit self->progressChanged(received, total);
    });
    m_network->send(request, false);
}

void DownloadingTask::onHeaders()
{
    const auto *http = qobject_cast<dwel::network::HttpRequest *>(m_request.data());
    if (!http)
        return;
    const auto headers = http->responseHeaders();
    if (m_expectedSize == 0) {
        const QByteArray range = headerValue(headers, "content-range");
        const QByteArray length = headerValue(headers, "content-length");
        if (!range.isEmpty()) {
            m_expectedSize = qMax<qint64>(0, range.split('/').constLast().trimmed().toLongLong());
            qCDebug(lcDownloadingTask)
                << "DownloadingTask GetFileRequest" << m_uuid << "content-range:" << range;
        } else if (length.trimmed().toLongLong() > 0) {
            m_expectedSize = length.trimmed().toLongLong();
            qCDebug(lcDownloadingTask)
                << "DownloadingTask GetFileRequest" << m_uuid << "content-length:" << length;
        }
    }
    if (m_md5.isEmpty()) {
        m_md5 = md5OfEtag(headerValue(headers, "etag"));
        if (!m_md5.isEmpty())
            qCDebug(lcDownloadingTask)
                << "DownloadingTask GetFileRequest" << m_uuid << "md5:" << m_md5;
    }
}

void DownloadingTask::fail(int code, const QByteArray &category)
{
    QFile::remove(m_path);
    emit errorOcurred(code, category);
}

void DownloadingTask::onFinished()
{
    dwel::network::Request *request = m_request;
    m_request.clear();
    if (!request)
        return;
    if (!request->errors().isEmpty()) {
        const auto error = request->errors().constLast();
        qCDebug(lcDownloadingTask) << "GetFileRequest failed:" << error.code << error.domain;
        fail(error.code, error.domain);
        return;
    }
    GetFileResponse response;
    response.fromJson(m_network->api()->getJsonResponse(request, true));
    if (response.errorCode() != 0) {
        qCCritical(lcDownloadingTask)
            << "GetFileRequest error:" << response.errorCode() << ":" << response.errorMessage();
        fail(response.errorCode(), QByteArrayLiteral("response"));
        return;
    }
    const qint64 size = QFileInfo(m_path).size();
    qCDebug(lcDownloadingTask) << "DownloadingTask GetFileRequest finished" << m_uuid
                               << "size:" << size;
    qCDebug(lcDownloadingTask) << "Target file size:" << m_expectedSize;
    qCDebug(lcDownloadingTask) << "Target md5:" << m_md5;
    if (request->isAborted()) {
        // A cancelled download keeps its partial file for a resume.
        emit finished(QString());
        return;
    }
    if (m_expectedSize > 0 && size != m_expectedSize) {
        qCCritical(lcDownloadingTask) << "DownloadingTask GetFileRequest size mismatch:" << size;
        fail(kSizeMismatch, QByteArrayLiteral("file"));
        return;
    }
    if (size != 0 && !m_md5.isEmpty()) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcDownloadingTask) << "DownloadingTask GetFileRequest error opening file!";
            fail(kOpenFailed, QByteArrayLiteral("file"));
            return;
        }
        QCryptographicHash hash(QCryptographicHash::Md5);
        if (!hash.addData(&file)) {
            qCCritical(lcDownloadingTask) << "DownloadingTask GetFileRequest error hashing file!";
            fail(kHashFailed, QByteArrayLiteral("file"));
            return;
        }
        const QString digest = QString::fromLatin1(hash.result().toHex());
        if (digest != m_md5) {
            qCCritical(lcDownloadingTask)
                << "DownloadingTask GetFileRequest error file md5 mismatch:" << digest;
            fail(kHashMismatch, QByteArrayLiteral("file"));
            return;
        }
    }
    emit finished(QString());
}

void DownloadingTask::cancel()
{
    if (!m_request)
        return;
    dwel::network::Request *request = m_request;
    request->abort();
    if (m_request)
        m_request->disconnect();
}

} // namespace vorlane
