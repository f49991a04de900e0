#pragma once

#include "api/Request.h"
#include "api/Response.h"

namespace vorlane {

// The media file store under /api/v3/media/attachments/. The file uuid goes into the path,
// so a uuid outside [A-Za-z0-9-] is refused locally (localError()). All run at priority 0.

// HEAD: size and ETag of a stored file.
class HeadFileRequest : public Request
{
    Q_OBJECT
public:
    explicit HeadFileRequest(const QString &fileUuid, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_fileUuid;
};

// GET: downloads a stored file, appending to downloadPath. An offset above 0 (the bytes
// already in that file) asks for the rest only, with "Range: bytes=<offset>-".
class GetFileRequest : public Request
{
    Q_OBJECT
public:
    GetFileRequest(const QString &fileUuid, const QString &downloadPath, qint64 offset,
                   QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    qint64 m_offset;
    QString m_fileUuid;
    QString m_downloadPath;
};

class GetFileResponse : public Response
{
};

// POST: uploads a local file as the "container" part of a multipart form.
class PostFileRequest : public Request
{
    Q_OBJECT
public:
    explicit PostFileRequest(const QString &uploadPath, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_uploadPath;
};

class PostFileResponse : public Response
{
public:
    // The uuid the uploaded file is stored under.
    QString fileUuid() const;
};

} // namespace vorlane
