/*
 * Runs a loop that keeps a small stock of rendered frames for each registered item. Calls from the
 * items change an entry under the mutex and wake the loop, which goes over all entries, fills what
 * is lacking and sleeps again. A paint step fetches an image with frameImage and returns it with
 * frameRendered, which frees a place in the cache and so sets off the next frame. After shutdown()
 * the entries can still be changed, but nothing is rendered any more.
 */
#include "lottie/LottieRenderThread.h"

#include "lottie/LottieAnimation.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <rlottie.h>

Q_LOGGING_CATEGORY(lcLottieRenderThread, "lottie_render_thread", QtInfoMsg)

namespace LottieQuick {

namespace {

LottieRenderThread *s_instance = nullptr;

// Frames of an animation of frameCount frames run in a circle.
int wrapped(int frame, int frameCount)
{
    if (frameCount <= 0)
        return 0;
    // A playback that has ended passes a position just outside the range: 10 of 10 frames gives 0,
    // and -1 gives 0 as well.
    if (frame >= frameCount)
        return frame % frameCount;
    return frame < 0 ? 0 : frame;
}

} // namespace

struct LottieRenderThread::RenderEntry
{
    LottieAnimation *item = nullptr;
    // An empty size, so that an entry renders nothing until a real one is set.
    QSize size {-1, -1};
    int frameCount = 0;
    int currentFrame = 0;
    int direction = 1;
    std::unique_ptr<rlottie::Animation> animation;
    // Rendered frames not yet shown, by frame number.
    QHash<int, QImage> frameCache;
    // Images the paint steps gave back, oldest first.
    QList<QImage> freeImages;
};

LottieRenderThread::LottieRenderThread(QObject *parent) : QThread(parent) { }

LottieRenderThread::~LottieRenderThread()
{
    // The loop uses the mutex and the entries, so it has to end before they are destroyed.
    shutdown();
}

LottieRenderThread *LottieRenderThread::instance()
{
    if (!s_instance) {
        s_instance = new LottieRenderThread();
        // The loop must not outlive the application object; the program ends it earlier.
        qAddPostRoutine(&LottieRenderThread::shutdownInstance);
    }
    return s_instance;
}

void LottieRenderThread::shutdownInstance()
{
    // The object is stopped but not deleted, so items destroyed later can still deregister.
    if (s_instance)
        s_instance->shutdown();
}

void LottieRenderThread::startRendering()
{
    QMutexLocker locker(&m_mutex);
    if (m_shutDown || isRunning())
        return;
    start(QThread::InheritPriority);
}

void LottieRenderThread::shutdown()
{
    {
        // Under the mutex: the loop looks at the request with it held, right before it waits.
        QMutexLocker locker(&m_mutex);
        if (m_shutDown)
            return;
        // Needed besides the interruption request, which Qt ignores on a thread that is not
        // running: without the flag a later startRendering would start the loop.
        m_shutDown = true;
        requestInterruption();
        m_wakeUp.wakeAll();
    }
    // Outside the locked block, because the loop must get the mutex back to leave its wait;
    // holding it here would block both threads.
    wait();
    qCDebug(lcLottieRenderThread) << "shutdown";
}

QImage LottieRenderThread::frameImage(LottieAnimation *item, int frame) const
{
    QMutexLocker locker(&m_mutex);
    const auto entry = m_entries.value(item);
    return entry ? entry->frameCache.value(frame) : QImage();
}

void LottieRenderThread::registerAnimation(LottieAnimation *item, rlottie::Animation *lottie)
{
    QMutexLocker locker(&m_mutex);
    auto &entry = m_entries[item];
    if (!entry)
        entry = std::make_shared<RenderEntry>();
    entry->item = item;
    entry->size = item->renderSize();
    entry->frameCount = item->frameCount();
    entry->currentFrame = 0;
    entry->direction = item->direction();
    // Resetting to the pointer already held would delete the animation and keep a dangling
    // pointer.
    if (entry->animation.get() != lottie)
        entry->animation.reset(lottie);
    entry->frameCache.clear();
    m_wakeUp.wakeAll();
}

void LottieRenderThread::deregisterAnimation(LottieAnimation *item)
{
    QMutexLocker locker(&m_mutex);
    m_entries.remove(item);
}

void LottieRenderThread::setSize(LottieAnimation *item, QSize size)
{
    QMutexLocker locker(&m_mutex);
    const auto entry = m_entries.value(item);
    if (!entry)
        return;
    entry->size = size;
    // An entry that had no size rendered nothing: only a wake-up brings its first frames.
    m_wakeUp.wakeAll();
}

void LottieRenderThread::setCurrentFrame(LottieAnimation *item, int frame)
{
    QMutexLocker locker(&m_mutex);
    const auto entry = m_entries.value(item);
    if (!entry)
        return;
    // Old frames would fill the cache and keep the loop from rendering at the new position.
    entry->frameCache.clear();
    entry->currentFrame = wrapped(frame, entry->frameCount);
    entry->direction = item->direction();
    m_wakeUp.wakeAll();
}

void LottieRenderThread::frameRendered(LottieAnimation *item, int frame)
{
    QMutexLocker locker(&m_mutex);
    const auto entry = m_entries.value(item);
    if (!entry)
        return;
    // The frame may have gone since frameImage returned it, when a new position or registration
    // cleared the cache; there is nothing to give back then.
    const auto shown = entry->frameCache.constFind(frame);
    if (shown == entry->frameCache.cend())
        return;
    // Copied out before the erase, which invalidates the iterator.
    entry->freeImages.append(shown.value());
    entry->frameCache.erase(shown);
    m_wakeUp.wakeAll();
}

void LottieRenderThread::run()
{
    QMutexLocker locker(&m_mutex);
    while (!isInterruptionRequested()) {
        for (const auto &entry : std::as_const(m_entries))
            renderAhead(*entry);
        if (isInterruptionRequested())
            break;
        // Waiting releases the mutex and goes to sleep in one step, so no wake-up is lost between
        // the pass and the wait. Several wake-ups may merge into one, as a pass visits every
        // entry.
        m_wakeUp.wait(&m_mutex);
    }
}

QImage LottieRenderThread::takeFreeImage(RenderEntry &entry)
{
    while (!entry.freeImages.isEmpty()) {
        QImage image = entry.freeImages.takeFirst();
        // Images from before a size change are dropped here one by one until one fits.
        if (image.size() == entry.size)
            return image;
    }
    return QImage(entry.size, QImage::Format_ARGB32_Premultiplied);
}

void LottieRenderThread::renderAhead(RenderEntry &entry)
{
    if (!entry.animation || entry.frameCount <= 0 || entry.size.isEmpty())
        return;
    // With 5 frames, playing forward from 4, this renders 4 and 0 and stops at two; once 4 is
    // given back it renders 1.
    while (entry.frameCache.size() < m_lookAhead && entry.frameCache.size() < entry.frameCount
           && !entry.frameCache.contains(entry.currentFrame)) {
        QImage image = takeFreeImage(entry);
        // QImage is null when its memory could not be allocated; the frame is tried again at the
        // next pass.
        if (image.isNull())
            return;
        // bits() of a non-const image: an image a texture still shares is copied first.
        rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(image.width()),
                                 size_t(image.height()), size_t(image.bytesPerLine()));
        entry.animation->renderSync(size_t(entry.currentFrame), surface, true);
        entry.frameCache.insert(entry.currentFrame, image);
        emit frameReady(entry.item, entry.currentFrame);
        entry.currentFrame = entry.currentFrame + entry.direction;
        if (entry.currentFrame >= entry.frameCount)
            entry.currentFrame = 0;
        else if (entry.currentFrame < 0)
            entry.currentFrame = entry.frameCount - 1;
    }
}

} // namespace LottieQuick
