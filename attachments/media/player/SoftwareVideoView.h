#pragma once

#include "attachments/media/player/VideoFrameConverter.h"

#include <QMutex>
#include <QQuickPaintedItem>
#include <QVideoFrame>

// A video's pictures painted with QPainter, for windows of Qt Quick's software scene graph: there
// VideoOutput draws nothing (its node needs a GPU renderer), and in Qt 6.4 frames reaching it
// corrupt the heap. Made for a VideoOutput, it fills that item under its other children (controls,
// mouse areas) and is destroyed with it; each picture is fitted inside with its aspect ratio kept,
// as VideoOutput does by default. GUI thread, but for paint().
class SoftwareVideoView : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit SoftwareVideoView(QQuickItem *output);

    // The picture to show; an invalid frame clears it.
    void setFrame(const QVideoFrame &frame);
    bool hasFrame() const;

    void paint(QPainter *painter) override;

    // Where a picture of that size goes inside box: as large as fits, centred.
    static QRectF fitted(const QSizeF &picture, const QRectF &box);

private:
    void fillOutput();

    // Painted on the render thread where the render loop has one.
    mutable QMutex m_mutex;
    QVideoFrame m_frame;
    // Used by paint() alone.
    VideoFrameConverter m_converter;
};
