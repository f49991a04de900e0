/*
 * Paints a flat sky, a field and a sun from the id's hash and the requested size alone, reading
 * nothing from disk.
 */
#include "RigPictures.h"

#include <QColor>
#include <QHash>
#include <QPainter>

RigPictures::RigPictures() : QQuickImageProvider(QQuickImageProvider::Image) { }

QImage RigPictures::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : 800,
                     requestedSize.height() > 0 ? requestedSize.height() : 600);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    const int hue = int(qHash(id.section(u'?', 0, 0)) % 360);
    image.fill(QColor::fromHsv(hue, 90, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A third of the hue circle away from the sky, wrapped to stay below 360: a sky of 300 gives a
    // field of 60.
    painter.setBrush(QColor::fromHsv((hue + 120) % 360, 170, 150));
    // At 800 by 600 the field starts at y 360 and is 240 high.
    painter.drawRect(QRectF(0, side.height() * 0.6, side.width(), side.height() * 0.4));
    painter.setBrush(QColor::fromHsv(45, 200, 255));
    const qreal sun = qMin(side.width(), side.height()) * 0.18;
    painter.drawEllipse(QRectF(side.width() * 0.65, side.height() * 0.15, sun, sun));
    painter.end();
    if (size)
        *size = side;
    return image;
}
