#include "api/requests/FileRequests.h"

#include "api/requests/PathId.h"

#include <QJsonObject>

namespace vorlane {

namespace {

const QString kMediaPath = QStringLiteral("/api/v3/media/attachments/");
const QString kInvalidFileUuid = QStringLiteral("Invalid file uuid");
constexpr int kFilePriority = 0;

// The stored file's path; empty when the uuid is not one.
QString filePath(const QString &fileUuid)
{
    return PathId::isFileUuid(fileUuid) ? kMediaPath + fileUuid : QString();
}

} // namespace

HeadFileRequest::HeadFileRequest(const QString &fileUuid, QObject *parent)
    : Request(parent), m_fileUuid(fileUuid)
{
    setMethod(QByteArrayLiteral("HEAD"));
    setPriority(kFilePriority);
    const QString path = filePath(m_fileUuid);
    if (path.isEmpty())
        setLocalError(kInvalidFileUuid);
    else
        setUrlPath(path);
}

QJsonDocument HeadFileRequest::toJson() const
{
    return QJsonDocument(QJsonObject {});
}

GetFileRequest::GetFileRequest(const QString &fileUuid, const QString &downloadPath, qint64 offset,
                               QObject *parent)
    : Request(parent), m_offset(offset), m_fileUuid(fileUuid), m_downloadPath(downloadPath)
{
    setMethod(QByteArrayLiteral("GET"));
    const QString path = filePath(m_fileUuid);
    if (path.isEmpty())
        setLocalError(kInvalidFileUuid);
    else
        setUrlPath(path);
    setDownloadFilePath(m_downloadPath);
    setPriority(kFilePriority);
    if (m_offset > 0)
        setHeader(QByteArrayLiteral("Range"), QStringLiteral("bytes=%1-").arg(m_offset).toLatin1());
}

QJsonDocument GetFileRequest::toJson() const
{
    return QJsonDocument(QJsonObject {});
}

PostFileRequest::PostFileRequest(const QString &uploadPath, QObject *parent)
    : Request(parent), m_uploadPath(uploadPath)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kMediaPath);
    setUploadFilePath(m_uploadPath);
    setPriority(kFilePriority);
}

QJsonDocument PostFileRequest::toJson() const
{
    return QJsonDocument(QJsonObject {});
}

QString PostFileResponse::fileUuid() const
{
    return decryptedResult(QStringLiteral("fileuuid")).toString();
}

} // namespace vorlane
