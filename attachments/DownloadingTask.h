#pragma once

#include "attachments/LoadingTask.h"

#include <QByteArray>
#include <QString>

namespace vorlane {

// Downloads one file into path, continuing a partial file from fromByte. The expected size
// (Content-Range, else a positive Content-Length) and the MD5 of a quoted 32-digit ETag are
// learnt from the headers, whose names are matched without regard to case; a finished file that
// differs from either is deleted and reported as an error.
class DownloadingTask : public LoadingTask
{
    Q_OBJECT

public:
    DownloadingTask(NetworkManager *network, const QString &uuid, const QString &path,
                    qint64 fromByte);

    void start() override;
    void cancel() override;

    qint64 expectedSize() const { return m_expectedSize; }
    QString md5() const { return m_md5; }

    // The MD5 hex digits of an entity tag: a quote, 32 hexadecimal digits and a quote; empty
    // for any other form.
    static QString md5OfEtag(const QByteArray &etag);

private:
    void onHeaders();
    void onFinished();
    void fail(int code, const QByteArray &category);

    qint64 m_fromByte;
    QString m_uuid;
    QString m_path;
    qint64 m_expectedSize = 0;
    QString m_md5;
};

} // namespace vorlane
