/*
 * Loads a Lottie file, hands it to the render thread and shows the finished frames at the pace of
 * a timer. Each tick only asks for a repaint when the wanted frame is ready; the paint step
 * uploads that frame, gives its image back and moves the position on. The position therefore
 * follows what was painted, not how often the timer fired. Changes of size, direction or position
 * are passed to the render thread, which must have the item registered by load() before they have
 * an effect.
 */
#include "lottie/LottieAnimation.h"

#include "lottie/LottieRenderThread.h"

#include <QFile>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QTimer>

#include <rlottie.h>

Q_LOGGING_CATEGORY(lcLottieAnimation, "lottie_animation", QtInfoMsg)

namespace LottieQuick {

LottieAnimation::LottieAnimation(QQuickItem *parent)
    : LottieAnimation(LottieRenderThread::instance(), parent)
{ }

LottieAnimation::LottieAnimation(LottieRenderThread *renderThread, QQuickItem *parent)
    : QQuickItem(parent), m_renderThread(renderThread), m_clock(new QTimer(this))
{
    qRegisterMetaType<LottieQuick::LottieAnimation *>();
    setFlag(ItemHasContents);
    // Whole milliseconds: 30 frames a second give 33, 60 give 16.
    m_clock->setInterval(1000 / m_frameRate);
    connect(m_clock, &QTimer::timeout, this, &LottieAnimation::renderNextFrame);
}

LottieAnimation::~LottieAnimation()
{
    // Waits for a render pass in progress, so the render thread holds no entry for this item once
    // its members go.
    m_renderThread->deregisterAnimation(this);
}

void LottieAnimation::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    // While QML is still setting properties the source is only stored; componentComplete loads it
    // once all of them are known.
    if (isComponentComplete())
        load();
}

void LottieAnimation::setFrameRate(int frameRate)
{
    // Zero must not get through, as applyFrameRate divides by the rate.
    if (frameRate <= 0 || frameRate == m_frameRate)
        return;
    applyFrameRate(frameRate);
}

void LottieAnimation::resetFrameRate()
{
    // The file's rate is 0 until a load has succeeded; a reset before that changes nothing.
    if (m_fileFrameRate > 0 && m_fileFrameRate != m_frameRate)
        applyFrameRate(m_fileFrameRate);
}

void LottieAnimation::applyFrameRate(int frameRate)
{
    m_frameRate = frameRate;
    emit frameRateChanged();
    m_clock->setInterval(1000 / m_frameRate);
}

void LottieAnimation::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void LottieAnimation::setAutoPlay(bool autoPlay)
{
    if (m_autoPlay == autoPlay)
        return;
    m_autoPlay = autoPlay;
    emit autoPlayChanged();
}

void LottieAnimation::setLoops(int loops)
{
    if (m_playback.loops == loops)
        return;
    m_playback.loops = loops;
    emit loopsChanged();
}

void LottieAnimation::setDirection(Direction direction)
{
    if ((direction != Forward && direction != Reverse) || m_playback.direction == direction)
        return;
    m_playback.direction = direction;
    emit directionChanged();
    // The cached frames were rendered ahead in the old direction; this drops them and renders on
    // from the current frame in the new one.
    m_renderThread->setCurrentFrame(this, m_playback.currentFrame);
}

void LottieAnimation::setModelCache(bool modelCache)
{
    if (m_modelCache == modelCache)
        return;
    m_modelCache = modelCache;
    emit modelCacheChanged();
}

QSize LottieAnimation::renderSize() const
{
    // A width of 33.9 at a ratio of 1.25 is cut to 33, gives 41.25 and ends as 41.
    return QSize(qRound(int(width()) * m_devicePixelRatio),
                 qRound(int(height()) * m_devicePixelRatio));
}

bool LottieAnimation::isPlaying() const
{
    return m_clock->isActive();
}

void LottieAnimation::restart()
{
    // Playback goes first, since its new current frame is what the render thread is told to render
    // from.
    m_playback.restart();
    m_renderThread->setCurrentFrame(this, m_playback.currentFrame);
}

void LottieAnimation::start()
{
    restart();
    play();
}

void LottieAnimation::play()
{
    // An animation without frames has nothing to play.
    if (m_playback.frameCount > 0)
        m_clock->start();
}

void LottieAnimation::pause()
{
    m_clock->stop();
}

void LottieAnimation::togglePause()
{
    if (m_clock->isActive())
        m_clock->stop();
    else
        play();
}

void LottieAnimation::componentComplete()
{
    QQuickItem::componentComplete();
    if (QQuickWindow *shown = window()) {
        m_devicePixelRatio = shown->effectiveDevicePixelRatio();
    } else {
        // With no window yet the ratio stays 1.0; the first window brings the real one, and the
        // size is sent again because load() may already have registered the item with the old
        // ratio.
        connect(
            this, &QQuickItem::windowChanged, this,
            [this](QQuickWindow *window) {
                if (!window)
                    return;
                m_devicePixelRatio = window->effectiveDevicePixelRatio();
                m_renderThread->setSize(this, renderSize());
            },
            Qt::SingleShotConnection);
    }
    if (m_source.isValid())
        load();
}

void LottieAnimation::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemDevicePixelRatioHasChanged && value.realValue != m_devicePixelRatio) {
        // Stored before renderSize() is called, which multiplies by it.
        m_devicePixelRatio = value.realValue;
        update();
        m_renderThread->setSize(this, renderSize());
    }
    QQuickItem::itemChange(change, value);
}

void LottieAnimation::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the frames as they are.
    if (newGeometry.size() == oldGeometry.size())
        return;
    m_renderThread->setSize(this, renderSize());
    update();
}

QString LottieAnimation::filePath() const
{
    if (m_source.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        QString path = m_source.toString();
        path.replace(QLatin1String("qrc:"), QLatin1String(":"), Qt::CaseInsensitive);
        path.replace(QLatin1String(":///"), QLatin1String(":/"));
        return path;
    }
    if (m_source.isLocalFile())
        return m_source.toLocalFile();
    return m_source.toString();
}

void LottieAnimation::load()
{
    setStatus(Loading);
    const QString path = filePath();
    QByteArray json;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        json = file.readAll();
    else
        qCDebug(lcLottieAnimation) << "Could not open" << path << "for reading";
    // A file that could not be opened arrives here as empty data, and the null check below
    // decides. The source address is the key under which rlottie caches the model.
    std::unique_ptr<rlottie::Animation> animation = rlottie::Animation::loadFromData(
        json.toStdString(), m_source.toString().toStdString(), std::string(), m_modelCache);
    if (!animation) {
        setStatus(Error);
        return;
    }
    // Must be set before registerAnimation, which reads the frame count from the item.
    m_playback.frameCount = int(animation->totalFrame());
    m_fileFrameRate = int(animation->frameRate());
    // The file's rate replaces one set before the load; setFrameRate has to come afterwards to
    // last.
    if (m_fileFrameRate > 0 && m_fileFrameRate != m_frameRate)
        applyFrameRate(m_fileFrameRate);
    m_renderThread->registerAnimation(this, animation.release());
    // Follows the registration, which begins at frame 0: in Reverse, start() moves the render
    // thread to the last frame.
    if (m_autoPlay)
        start();
    m_renderThread->startRendering();
    setStatus(Ready);
}

void LottieAnimation::renderNextFrame()
{
    if (!m_playback.inRange()) {
        // The paint step of the last frame left the position outside the range, so finished() is
        // emitted on the tick after that paint.
        if (m_playback.finished()) {
            if (m_playback.loops != Infinite)
                m_clock->stop();
            emit finished();
        }
        return;
    }
    if (!m_renderThread->frameImage(this, m_playback.currentFrame).isNull()) {
        update();
        return;
    }
    // One waiting connection is enough; further ticks before the frame arrives add none.
    if (m_frameReadyConnection)
        return;
    m_frameReadyConnection = connect(m_renderThread, &LottieRenderThread::frameReady, this,
                                     [this](LottieAnimation *item, int) {
                                         if (item != this)
                                             return;
                                         disconnect(m_frameReadyConnection);
                                         update();
                                     });
}

QSGNode *LottieAnimation::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // After the last pass the position is outside the range and no image is found for it, so the
    // old node stays and the last frame remains visible.
    const QImage image = m_renderThread->frameImage(this, m_playback.currentFrame);
    if (image.isNull()) {
        qCDebug(lcLottieAnimation) << "Got empty frame";
        return oldNode;
    }
    auto *node = static_cast<QSGSimpleTextureNode *>(oldNode);
    if (!node) {
        node = new QSGSimpleTextureNode();
        // The node deletes its previous texture when it gets the next one, so textures do not pile
        // up.
        node->setOwnsTexture(true);
    }
    node->setTexture(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(boundingRect());
    // Needs the frame number just shown, so it comes before advance() changes it.
    m_renderThread->frameRendered(this, m_playback.currentFrame);
    m_playback.advance();
    return node;
}

} // namespace LottieQuick
