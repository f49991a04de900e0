/*
 * Makes the preview on the pool thread with a creator that lives for one call, and emits whatever
 * it returns.
 */
#include "attachments/media/AsyncVideoPreviewResponseRunnable.h"

#include "attachments/media/VideoPreviewCreator.h"

namespace vorlane::quick {

AsyncVideoPreviewResponseRunnable::AsyncVideoPreviewResponseRunnable(const QString &id, QSize size)
    : m_path(id), m_size(size)
{ }

void AsyncVideoPreviewResponseRunnable::run()
{
    emit done(VideoPreviewCreator().createPreview(m_path, m_size));
}

} // namespace vorlane::quick
