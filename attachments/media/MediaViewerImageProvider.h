#pragma once

#include "attachments/media/ThreadDatabaseReaders.h"

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vorlane {
class AttachmentDecryptor;
}

namespace vorlane::quick {

// "image://viewer/" followed by the decimal attachment id: the stored image attachment for the
// media viewer, decrypted into memory only, at its full decoded size whatever size is asked for
// (the item scales it). A file that does not authenticate or decode, an unknown id or one that is
// not a number give a null image, delivered as a normal result.
//
// The decryptor is not owned and must outlive the provider; the pool is waited for when the
// provider (owned by the QML engine) goes.
class MediaViewerImageProvider : public QQuickAsyncImageProvider
{
    Q_OBJECT

public:
    explicit MediaViewerImageProvider(const vorlane::AttachmentDecryptor *decryptor);
    ~MediaViewerImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

private:
    friend class AsyncMediaViewerImageResponseRunnable;

    const vorlane::AttachmentDecryptor *m_decryptor;
    vorlane::ThreadDatabaseReaders m_readers;
    QThreadPool m_pool;
};

} // namespace vorlane::quick
