/*
 * Paints one antialiased disc on a transparent picture, its hue taken from a hash of the id, and
 * reports the size it used.
 */
#include "RigAvatars.h"

#include <QColor>
#include <QHash>
#include <QPainter>

RigAvatars::RigAvatars() : QQuickImageProvider(QQuickImageProvider::Image) { }

QImage RigAvatars::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : 64,
                     requestedSize.height() > 0 ? requestedSize.height() : 64);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The query part (a reload counter) does not change the colour.
    const QString key = id.section(u'?', 0, 0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The modulus keeps the hue within 0 to 359, so an id keeps its colour while two ids may share
    // one.
    painter.setBrush(QColor::fromHsv(int(qHash(key) % 360), 150, 210));
    painter.drawEllipse(QRectF(QPointF(0, 0), side));
    painter.end();
    if (size)
        *size = side;
    return image;
}
