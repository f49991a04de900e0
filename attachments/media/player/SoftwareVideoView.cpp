/*
 * Hands frames from the GUI thread to the painter: setFrame() stores one under the mutex and asks
 * for a repaint, and paint() takes it, converts it and draws it centred. The item's size follows
 * the output's through its change signals.
 */
#include "attachments/media/player/SoftwareVideoView.h"

#include <QPainter>

SoftwareVideoView::SoftwareVideoView(QQuickItem *output) : QQuickPaintedItem(output)
{
    setParentItem(output);
    // Under the output's children of the default stacking order.
    setZ(-1);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(output, &QQuickItem::widthChanged, this, &SoftwareVideoView::fillOutput);
    connect(output, &QQuickItem::heightChanged, this, &SoftwareVideoView::fillOutput);
    fillOutput();
}

void SoftwareVideoView::setFrame(const QVideoFrame &frame)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_frame = frame;
    }
    update();
}

bool SoftwareVideoView::hasFrame() const
{
    const QMutexLocker lock(&m_mutex);
    return m_frame.isValid();
}

void SoftwareVideoView::paint(QPainter *painter)
{
    QVideoFrame frame;
    {
        // The lock covers just the copy, which shares the frame's data, so setFrame() does not
        // wait for a conversion.
        const QMutexLocker lock(&m_mutex);
        frame = m_frame;
    }
    if (!frame.isValid())
        return;
    const QImage shown = m_converter.picture(frame);
    if (shown.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(fitted(shown.size(), boundingRect()), shown);
}

QRectF SoftwareVideoView::fitted(const QSizeF &picture, const QRectF &box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    // A 1920x1080 picture in an 800x800 box at the origin becomes 800x450, placed at y 175.
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void SoftwareVideoView::fillOutput()
{
    setSize(parentItem()->size());
}
