#include "attachments/media/VideoPreviewCreator.h"

#include "attachments/media/MediaLogging.h"
#include "attachments/media/VideoProcessor.h"

namespace vorlane {

QImage VideoPreviewCreator::createPreview(const QString &path, QSize size) const
{
    qCDebug(lcVideoPreviewCreator) << "createPreview" << path;
    VideoProcessor processor;
    return processor.getPreview(path, size);
}

} // namespace vorlane
