#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QThreadPool>

#include <atomic>

namespace vorlane::quick {

// The responses alive in the process, of every provider.
inline std::atomic<int> liveAsyncImageResponses {0};

// The answer of an asynchronous image provider: runs its runnable (a QObject and QRunnable with a
// done(QImage) signal, deleted by the pool) at priority 0 and finishes with the image it reports,
// delivered on the response's own thread. Cancelling does nothing; the runnable runs to its end,
// and its result is dropped when the response is gone by then. Counted in liveAsyncImageResponses.
template<typename Runnable>
class AsyncImageResponse : public QQuickImageResponse
{
public:
    AsyncImageResponse(Runnable *runnable, QThreadPool *pool)
    {
        QObject::connect(
            runnable, &Runnable::done, this, [this](const QImage &image) { handleDone(image); },
            Qt::QueuedConnection);
        ++liveAsyncImageResponses;
        pool->start(runnable, 0);
    }

    ~AsyncImageResponse() override { --liveAsyncImageResponses; }

    void handleDone(const QImage &image)
    {
        m_image = image;
        emit finished();
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

private:
    QImage m_image;
};

} // namespace vorlane::quick
