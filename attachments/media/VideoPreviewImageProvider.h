#pragma once

#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QRunnable>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vorlane::quick {

// One "videoPreview" request on the provider's pool: the first picture of a local video.
class AsyncImageResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    AsyncImageResponseRunnable(const QString &id, QSize size);
    void run() override;

signals:
    void done(const QImage &image);

private:
    const QString m_path;
    const QSize m_size;
};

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
