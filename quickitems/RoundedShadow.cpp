/*
 * Draws a shadow from a cached picture whose pixels are each computed from their distance to the
 * rounded rectangle, with no blur pass. Setters and size changes go through changed(), which drops
 * the picture and asks for a repaint; paint() then makes it again in device pixels. It is also
 * remade when a new device pixel ratio gives another pixel size.
 */
#include "quickitems/RoundedShadow.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace {

// The signed distance of (x, y) from a rounded rectangle centred on the origin with half sides
// (hw, hh) and corner radius r: negative inside.
qreal roundedRectDistance(qreal x, qreal y, qreal hw, qreal hh, qreal r)
{
    // Symmetry folds the point into one quadrant, measured from the corner circle's centre. With
    // half sides 10 and radius 4, (13, 0) gives qx 7 and qy -6, so 7 + 0 - 4 = 3 outside; the
    // centre gives 0 - 6 - 4 = -10.
    const qreal qx = std::abs(x) - (hw - r);
    const qreal qy = std::abs(y) - (hh - r);
    const qreal outside = std::hypot(std::max<qreal>(qx, 0), std::max<qreal>(qy, 0));
    return outside + std::min<qreal>(std::max(qx, qy), 0) - r;
}

} // namespace

RoundedShadow::RoundedShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &RoundedShadow::changed);
    connect(this, &QQuickItem::heightChanged, this, &RoundedShadow::changed);
}

void RoundedShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    changed();
}

void RoundedShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    changed();
}

void RoundedShadow::setBlur(qreal blur)
{
    if (qFuzzyCompare(m_blur, blur))
        return;
    m_blur = blur;
    emit blurChanged();
    changed();
}

void RoundedShadow::changed()
{
    // A null image has size 0 x 0, which differs from any non-empty size, so the next paint() has
    // to rebuild it.
    m_picture = QImage();
    update();
}

void RoundedShadow::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a fractional size is covered; drawImage() below fits the picture back
    // into the item's exact rectangle.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (m_picture.size() != pixels)
        m_picture = shadowImage(pixels, m_radius * ratio, m_blur * ratio, m_color);
    if (m_picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_picture);
}

QImage RoundedShadow::shadowImage(const QSize &pixelSize, qreal radius, qreal blur,
                                  const QColor &color)
{
    if (pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    const qreal spread = std::max<qreal>(0, blur);
    const qreal hw = std::max<qreal>(0, pixelSize.width() / 2.0 - spread);
    const qreal hh = std::max<qreal>(0, pixelSize.height() / 2.0 - spread);
    // std::clamp needs an upper bound no lower than 0, which the floors on hw and hh ensure when
    // blur exceeds half the item.
    const qreal r = std::clamp<qreal>(radius, 0, std::min(hw, hh));
    // erfc(d / (sigma * sqrt 2)) / 2 with sigma = blur / 2; a hard, antialiased edge without blur.
    const qreal scale = spread > 0 ? std::sqrt(2.0) / spread : 0;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const qreal cy = y + 0.5 - pixelSize.height() / 2.0;
        for (int x = 0; x < image.width(); ++x) {
            const qreal cx = x + 0.5 - pixelSize.width() / 2.0;
            const qreal d = roundedRectDistance(cx, cy, hw, hh, r);
            // With blur 8, d = 0 gives 0.5, d = 8 about 0.02 and d = -8 about 0.98. Without blur,
            // d = 0.25 gives 0.25.
            const qreal coverage
                = scale > 0 ? std::erfc(d * scale) / 2 : std::clamp<qreal>(0.5 - d, 0, 1);
            line[x] = qPremultiply(
                qRgba(color.red(), color.green(), color.blue(), qRound(coverage * color.alpha())));
        }
    }
    return image;
}
