#pragma once

#include "attachments/media/PreviewFailures.h"
#include "attachments/media/ThreadDatabaseReaders.h"

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vorlane {
class AttachmentDecryptor;
}

namespace vorlane::quick {

// "image://encryptedVideoPreview/" followed by the decimal attachment id: the first picture of
// a stored video attachment, through the encrypted preview cache of each requested size (see
// VideoPreviewCreator::createEncryptedPreview). Requests run on a pool of its own, each reading
// through a connection of its pool thread's own.
//
// The decryptor is not owned and must outlive the provider; the pool is waited for when the
// provider (owned by the QML engine) goes.
class EncryptedVideoPreviewImageProvider : public QQuickAsyncImageProvider
{
    Q_OBJECT

public:
    EncryptedVideoPreviewImageProvider(const vorlane::AttachmentDecryptor *decryptor,
                                       const QString &filesFolder);
    ~EncryptedVideoPreviewImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

signals:
    // A still of the attachment is stored at path, made now or served from an earlier request;
    // emitted on a pool thread.
    void stillStored(const QString &attachmentId, const QString &path);

private:
    friend class AsyncEncryptedVideoPreviewResponseRunnable;

    const vorlane::AttachmentDecryptor *m_decryptor;
    QString m_filesFolder;
    vorlane::PreviewFailures m_failures;
    // Declared before the pool so that the threads' connections outlive the pool's threads.
    vorlane::ThreadDatabaseReaders m_readers;
    QThreadPool m_pool;
};

} // namespace vorlane::quick
