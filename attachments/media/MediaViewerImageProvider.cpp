/*
 * Serves viewer images by handing each request to a runnable on the provider's own pool, so
 * decoding stays off the requesting thread. The runnables reach back into the provider, which
 * therefore has to outlive them.
 */
#include "attachments/media/MediaViewerImageProvider.h"

#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/media/AsyncMediaViewerImageResponseRunnable.h"

namespace vorlane::quick {

// The decryptor is dereferenced at once for its database path, so it must not be null.
MediaViewerImageProvider::MediaViewerImageProvider(const AttachmentDecryptor *decryptor)
    : m_decryptor(decryptor), m_readers(decryptor->databasePath())
{ }

MediaViewerImageProvider::~MediaViewerImageProvider()
{
    // Runnables still use this provider.
    m_pool.waitForDone();
}

QQuickImageResponse *MediaViewerImageProvider::requestImageResponse(const QString &id,
                                                                    const QSize &requestedSize)
{
    return new AsyncImageResponse<AsyncMediaViewerImageResponseRunnable>(
        new AsyncMediaViewerImageResponseRunnable(id, requestedSize, this), &m_pool);
}

} // namespace vorlane::quick
