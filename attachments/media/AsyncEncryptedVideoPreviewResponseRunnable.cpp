/*
 * Creates one encrypted video preview on a pool thread, using the provider's thread-local reader,
 * its decryptor and its failure record, and delivers the image through done().
 */
#include "attachments/media/AsyncEncryptedVideoPreviewResponseRunnable.h"

#include "attachments/media/EncryptedVideoPreviewImageProvider.h"
#include "attachments/media/VideoPreviewCreator.h"

namespace vorlane::quick {

AsyncEncryptedVideoPreviewResponseRunnable::AsyncEncryptedVideoPreviewResponseRunnable(
    const QString &id, QSize size, EncryptedVideoPreviewImageProvider *provider)
    : m_id(id), m_size(size), m_provider(provider)
{ }

void AsyncEncryptedVideoPreviewResponseRunnable::run()
{
    const VideoPreviewCreator creator(m_provider->m_readers.local(), m_provider->m_decryptor,
                                      m_provider->m_filesFolder, &m_provider->m_failures);
    QString stored;
    const QImage image = creator.createEncryptedPreview(m_id, m_size, &stored);
    // The creator fills this string only in some cases; the provider's signal is then emitted from
    // the pool thread, before done().
    if (!stored.isEmpty())
        emit m_provider->stillStored(m_id, stored);
    emit done(image);
}

} // namespace vorlane::quick
