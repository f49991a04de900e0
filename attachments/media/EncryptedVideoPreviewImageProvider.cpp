#include "attachments/media/EncryptedVideoPreviewImageProvider.h"

#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/media/VideoPreviewCreator.h"

namespace vorlane::quick {

AsyncEcryptedImageResponseRunnable::AsyncEcryptedImageResponseRunnable(
    const QString &id, QSize size, EncryptedVideoPreviewImageProvider *provider)
    : m_id(id), m_size(size), m_provider(provider)
{ }

void AsyncEcryptedImageResponseRunnable::run()
{
    const VideoPreviewCreator creator(m_provider->m_readers.local(), m_provider->m_decryptor,
                                      m_provider->m_filesFolder, &m_provider->m_failures);
    QString stored;
    const QImage image = creator.createEncryptedPreview(m_id, m_size, &stored);
    if (!stored.isEmpty())
        emit m_provider->stillStored(m_id, stored);
    emit done(image);
}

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
    return new AsyncImageResponse<AsyncEcryptedImageResponseRunnable>(
        new AsyncEcryptedImageResponseRunnable(id, requestedSize, this), &m_pool);
}

} // namespace vorlane::quick
