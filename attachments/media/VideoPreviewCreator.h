#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vorlane {

// The first picture of a video for the interface's previews, made for one request on the
// thread that needs it (an image provider's pool thread, or the thread sending a video).
class VideoPreviewCreator
{
public:
    // The first picture of the local video file, upright and at the video's own resolution;
    // size is not applied. A null image when the file is no accepted video.
    QImage createPreview(const QString &path, QSize size) const;
};

} // namespace vorlane
