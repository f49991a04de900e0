#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vorlane::quick {

// The response of an asynchronous image provider: starts one Runnable (a QObject and
// QRunnable made from the id and the requested size, with a signal done(QImage)) on the
// provider's pool and finishes with the image it delivers. It cannot be cancelled: a started
// job runs to its end, and its image is dropped when the engine has deleted the response.
template<typename Runnable>
class AsyncImageResponse : public QQuickImageResponse
{
public:
    AsyncImageResponse(const QString &id, QSize requestedSize, QThreadPool *pool)
    {
        auto *runnable = new Runnable(id, requestedSize);
        runnable->setAutoDelete(true);
        // done is emitted on a pool thread; the image is taken on the response's own.
        QObject::connect(runnable, &Runnable::done, this, &AsyncImageResponse::handleDone,
                         Qt::QueuedConnection);
        pool->start(runnable, 0);
    }

    // None for a null image: the item then shows nothing.
    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    void handleDone(const QImage &image)
    {
        m_image = image;
        emit finished();
    }

private:
    QImage m_image;
};

} // namespace vorlane::quick
