#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace rlottie {
class Animation;
}

namespace LottieQuick {

class LottieAnimation;

// Renders the frames of the animation items ahead of time, at most two frames per item, into
// premultiplied ARGB32 images that the items' paint steps take and give back for re-use. The
// process has one (instance()); tests make their own. Every operation holds the one mutex; the
// render loop holds it for a whole pass over the items and sleeps on the wait condition between
// passes. An item without an entry is ignored by every call.
//
// Each entry renders from its own current frame onwards, in its direction, wrapping at both
// ends, and stops once its cache holds two frames, holds the frame it would render next, or
// holds every frame of the animation. An entry of an empty size renders nothing.
//
// GUI thread: registration, size, position and frameImage from the items' clock ticks. Scene
// graph thread: frameImage and frameRendered from the paint steps. The item accessors (size,
// device pixel ratio, frame count, direction) are read only from the calls of the GUI thread.
class LottieRenderThread : public QThread
{
    Q_OBJECT

public:
    explicit LottieRenderThread(QObject *parent = nullptr);
    // Stops the loop and deletes what the entries hold.
    ~LottieRenderThread() override;

    // The process-wide thread, made on the first call; it lives as long as the process and is
    // shut down when the application object goes, if nobody did so before.
    static LottieRenderThread *instance();
    // Shuts the process-wide thread down, when there is one.
    static void shutdownInstance();

    // Starts the loop with the inherited priority; no effect while it runs or once shut down.
    void startRendering();
    // Requests interruption, wakes the loop and waits for it to end. Later starts do nothing.
    void shutdown();

    // The rendered image of frame for item; null when the cache holds none. The image stays
    // untouched until frameRendered gives it back.
    QImage frameImage(LottieQuick::LottieAnimation *item, int frame) const;

public slots:
    // Takes ownership of lottie; a previous animation of the item is deleted. Sizes the frames
    // from the item, renders from frame 0 in the item's direction, drops cached frames.
    void registerAnimation(LottieQuick::LottieAnimation *item, rlottie::Animation *lottie);
    // Deletes the item's entry; waits for a pass in progress.
    void deregisterAnimation(LottieQuick::LottieAnimation *item);
    // Frames rendered from now on get size (device pixels); cached ones keep theirs.
    void setSize(LottieQuick::LottieAnimation *item, QSize size);
    // Drops the cached frames and renders from frame (clamped at 0, wrapped at the frame count)
    // in the item's present direction.
    void setCurrentFrame(LottieQuick::LottieAnimation *item, int frame);
    // The paint step showed frame: its image goes to the free images for re-use.
    void frameRendered(LottieQuick::LottieAnimation *item, int frame);

signals:
    // A frame was rendered; emitted from the loop, so receivers get it queued.
    void frameReady(LottieQuick::LottieAnimation *item, int frame);

protected:
    void run() override;

private:
    struct RenderEntry;

    void renderAhead(RenderEntry &entry);
    static QImage takeFreeImage(RenderEntry &entry);

    mutable QMutex m_mutex;
    QWaitCondition m_wakeUp;
    const int m_lookAhead = 2;
    QHash<LottieQuick::LottieAnimation *, std::shared_ptr<RenderEntry>> m_entries;
    bool m_shutDown = false;
};

} // namespace LottieQuick
