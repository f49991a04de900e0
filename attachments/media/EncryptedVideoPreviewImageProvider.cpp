/*
 * Answers each image request with a response object built around one runnable and the provider's
 * own pool. The runnable holds a pointer to the provider, so the destructor waits for the pool
 * before any member goes.
 */
#include "attachments/media/EncryptedVideoPreviewImageProvider.h"

#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/media/AsyncEncryptedVideoPreviewResponseRunnable.h"

namespace vorlane::quick {

// The decryptor must not be null: its database path is read here.
EncryptedVideoPreviewImageProvider::EncryptedVideoPreviewImageProvider(
    const AttachmentDecryptor *decryptor, const QString &filesFolder)
    : m_decryptor(decryptor), m_filesFolder(filesFolder), m_readers(decryptor->databasePath())
{ }

EncryptedVideoPreviewImageProvider::~EncryptedVideoPreviewImageProvider()
{
    // Runnables still use this provider.
    m_pool.waitForDone();
}

QQuickImageResponse *
EncryptedVideoPreviewImageProvider::requestImageResponse(const QString &id,
                                                         const QSize &requestedSize)
{
    // An invalid size, as when the QML image sets no sourceSize, is passed on unchanged.
    return new AsyncImageResponse<AsyncEncryptedVideoPreviewResponseRunnable>(
        new AsyncEncryptedVideoPreviewResponseRunnable(id, requestedSize, this), &m_pool);
}

} // namespace vorlane::quick
