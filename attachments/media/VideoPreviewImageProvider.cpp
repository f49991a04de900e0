#include "attachments/media/VideoPreviewImageProvider.h"

#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/media/VideoPreviewCreator.h"

namespace vorlane::quick {

AsyncImageResponseRunnable::AsyncImageResponseRunnable(const QString &id, QSize size)
    : m_path(id), m_size(size)
{ }

void AsyncImageResponseRunnable::run()
{
    emit done(VideoPreviewCreator().createPreview(m_path, m_size));
}

QQuickImageResponse *VideoPreviewImageProvider::requestImageResponse(const QString &id,
                                                                     const QSize &requestedSize)
{
    return new AsyncImageResponse<AsyncImageResponseRunnable>(
        new AsyncImageResponseRunnable(id, requestedSize), &m_pool);
}

} // namespace vorlane::quick
