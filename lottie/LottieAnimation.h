#pragma once

#include "lottie/LottiePlayback.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QSize>
#include <QUrl>

class QTimer;

namespace LottieQuick {

class LottieRenderThread;

// Plays a Lottie animation (a JSON document from the resources, a local file or any address
// QFile reads) with rlottie. The item keeps the clock, the position among the frames (passes,
// direction) and the scene-graph node; the frames come rendered from the render thread, which
// it registers with on each successful load. The size of the frames follows the item's size in
// device pixels; an item of an empty size draws nothing. It has no implicit size.
//
// GUI thread, but for updatePaintNode, which runs on the scene-graph thread while the GUI thread
// waits.
class LottieAnimation : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int frameRate READ frameRate WRITE setFrameRate RESET resetFrameRate NOTIFY
                   frameRateChanged)
    Q_PROPERTY(Status status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY autoPlayChanged)
    Q_PROPERTY(int loops READ loops WRITE setLoops NOTIFY loopsChanged)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool modelCache READ modelCache WRITE setModelCache NOTIFY modelCacheChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)
    // Of a fixed type, so that a value from QML other than ±1 is held (and refused), not undefined.
    enum Direction : int { Forward = 1, Reverse = -1 };
    Q_ENUM(Direction)
    enum LoopCount { Infinite = -1 };
    Q_ENUM(LoopCount)

    // renderThread: the thread that renders the frames; the process-wide one by default.
    explicit LottieAnimation(QQuickItem *parent = nullptr);
    LottieAnimation(LottieRenderThread *renderThread, QQuickItem *parent = nullptr);
    ~LottieAnimation() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    int frameRate() const { return m_frameRate; }
    void setFrameRate(int frameRate);
    void resetFrameRate();
    Status status() const { return m_status; }
    void setStatus(Status status);
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay);
    int loops() const { return m_playback.loops; }
    void setLoops(int loops);
    Direction direction() const { return Direction(m_playback.direction); }
    // Forward or Reverse; any other value is ignored.
    void setDirection(Direction direction);
    bool modelCache() const { return m_modelCache; }
    void setModelCache(bool modelCache);

    // What the render thread reads.
    int frameCount() const { return m_playback.frameCount; }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    // Width and height cut to whole numbers, times the device pixel ratio, rounded.
    QSize renderSize() const;
    // The frame the next paint step shows; outside 0 .. frameCount() - 1 once the last pass ended.
    int currentFrame() const { return m_playback.currentFrame; }
    bool isPlaying() const;

    // From the first frame in the direction of play (the last one for Reverse), no pass played.
    Q_INVOKABLE void start();
    // Runs the clock on from where the animation stands; an animation without frames stays still.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void togglePause();

signals:
    void statusChanged();
    void sourceChanged();
    void frameRateChanged();
    void autoPlayChanged();
    void loopsChanged();
    void directionChanged();
    void modelCacheChanged();
    // The last of the passes has ended.
    void finished();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private slots:
    void renderNextFrame();

private:
    void load();
    QString filePath() const;
    void applyFrameRate(int frameRate);
    void restart();

    LottieRenderThread *m_renderThread;
    QMetaObject::Connection m_frameReadyConnection;
    Status m_status = Null;
    LottiePlayback m_playback;
    int m_frameRate = 30;
    int m_fileFrameRate = 0;
    QTimer *m_clock;
    QUrl m_source;
    qreal m_devicePixelRatio = 1.0;
    bool m_autoPlay = true;
    bool m_modelCache = true;
};

} // namespace LottieQuick
