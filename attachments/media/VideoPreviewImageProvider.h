#pragma once

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vorlane::quick {

// "image://videoPreview/" followed by a local file path: the first picture of a video that
// has not been sent yet (the thumbnails of the attachment preview popup), upright and at the
// video's own resolution, whatever size is asked for. Requests run on a pool of its own.
class VideoPreviewImageProvider : public QQuickAsyncImageProvider
{
    Q_OBJECT

public:
    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

private:
    QThreadPool m_pool;
};

} // namespace vorlane::quick
