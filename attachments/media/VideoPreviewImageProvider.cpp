/*
 * Each request builds a new runnable from the path and the asked size, wraps it in a response tied
 * to the provider's pool, and leaves that response to the Qt Quick engine.
 */
#include "attachments/media/VideoPreviewImageProvider.h"

#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/media/AsyncVideoPreviewResponseRunnable.h"

namespace vorlane::quick {

QQuickImageResponse *VideoPreviewImageProvider::requestImageResponse(const QString &id,
                                                                     const QSize &requestedSize)
{
    return new AsyncImageResponse<AsyncVideoPreviewResponseRunnable>(
        new AsyncVideoPreviewResponseRunnable(id, requestedSize), &m_pool);
}

} // namespace vorlane::quick
