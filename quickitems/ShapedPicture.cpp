#include "quickitems/ShapedPicture.h"

#include "quickitems/SoftwarePixmap.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTextureProvider>

#include <algorithm>
#include <cmath>

namespace {

// A shaped picture of at most this many device pixels (an avatar in a list) is kept once painted
// and drawn again as it is: a list that scrolls moves it every frame, and filling the antialiased
// shape with a picture brush costs many times the copy. A larger one is painted through the
// shape each time rather than held twice.
constexpr qreal kKeptPixels = 128 * 128;

// Paints the provider's picture through the shape with the software renderer's painter.
class ShapedPictureNode : public QSGRenderNode
{
public:
    explicit ShapedPictureNode(QQuickWindow *window) : m_window(window) { setFlag(UsePreprocess); }

    // A layer is drawn when the one who shows it asks (an invisible item's layer included).
    void preprocess() override
    {
        if (auto *dynamic
            = qobject_cast<QSGDynamicTexture *>(m_provider ? m_provider->texture() : nullptr))
            dynamic->updateTexture();
    }

    void update(QSGTextureProvider *provider, const QSizeF &size, const QRectF &pictureRect,
                qreal radius, qreal softEdge)
    {
        m_provider = provider;
        m_size = size;
        m_pictureRect = pictureRect.isEmpty() ? rect() : pictureRect;
        m_radius = radius;
        m_softEdge = softEdge;
        m_shaped = QImage();
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
            m_window, QSGRendererInterface::PainterResource));
        const QPixmap pixmap = softwarePixmap(m_provider ? m_provider->texture() : nullptr);
        // The region is the node's rectangle cut by every clip above it: empty when nothing of
        // it shows (scrolled out of a list).
        const QRegion *clip = state->clipRegion();
        if (!painter || pixmap.isNull() || m_size.isEmpty() || (clip && clip->isEmpty()))
            return;
        painter->save();
        // The clip is in device coordinates: set before the item's transform.
        if (clip)
            painter->setClipRegion(*clip, Qt::IntersectClip);
        const QTransform transform = matrix()->toTransform();
        painter->setTransform(transform);
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        const bool faded = isEllipse() && m_softEdge > 0;
        const bool small = m_size.width() * m_size.height() * ratio * ratio <= kKeptPixels;
        if (small && transform.type() <= QTransform::TxTranslate) {
            // Kept as painted at the fraction of a device pixel the item stands at, and copied
            // to the whole pixels: the same pixels as painting it there.
            const QPointF device(transform.dx() * ratio, transform.dy() * ratio);
            const QPointF whole(std::floor(device.x()), std::floor(device.y()));
            keepShaped(pixmap, ratio, faded, device - whole);
            painter->setTransform(QTransform::fromTranslate(whole.x() / ratio, whole.y() / ratio));
            painter->drawImage(QPointF(0, 0), m_shaped);
        } else if (faded) {
            keepShaped(pixmap, ratio, faded, QPointF());
            painter->drawImage(rect(), m_shaped);
        } else {
            paintShape(painter, pixmap);
        }
        painter->restore();
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    bool isEllipse() const { return m_radius >= std::min(m_size.width(), m_size.height()) / 2; }

    void paintShape(QPainter *painter, const QPixmap &pixmap) const
    {
        QBrush brush(pixmap);
        const QSizeF pixels = pixmap.deviceIndependentSize();
        QTransform toPicture;
        toPicture.translate(m_pictureRect.x(), m_pictureRect.y());
        toPicture.scale(m_pictureRect.width() / pixels.width(),
                        m_pictureRect.height() / pixels.height());
        brush.setTransform(toPicture);
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        const qreal radius = std::max<qreal>(0, m_radius);
        if (isEllipse())
            painter->drawEllipse(rect());
        else
            painter->drawRoundedRect(rect(), radius, radius);
    }

    // m_shaped made again unless it holds this picture at this fraction of a device pixel.
    void keepShaped(const QPixmap &pixmap, qreal ratio, bool faded, const QPointF &fraction)
    {
        if (!m_shaped.isNull() && m_shapedKey == pixmap.cacheKey() && m_shapedFraction == fraction)
            return;
        m_shaped = shapedPicture(pixmap, ratio, faded, fraction);
        m_shapedKey = pixmap.cacheKey();
        m_shapedFraction = fraction;
    }

    // The picture in its shape at the ratio, moved by fraction device pixels into the image; an
    // ellipse whose last softEdge pixels fade out to its rim when faded.
    QImage shapedPicture(const QPixmap &pixmap, qreal ratio, bool faded,
                         const QPointF &fraction) const
    {
        const QSize pixels(int(std::ceil(m_size.width() * ratio + fraction.x())),
                           int(std::ceil(m_size.height() * ratio + fraction.y())));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return image;
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(fraction / ratio);
        paintShape(&painter, pixmap);
        if (!faded)
            return image;
        const qreal halfSide = std::min(m_size.width(), m_size.height()) / 2;
        QRadialGradient fade(QPointF(0, 0), 1);
        fade.setColorAt(0, Qt::white);
        fade.setColorAt(std::max<qreal>(0, 1 - m_softEdge / halfSide), Qt::white);
        fade.setColorAt(1, Qt::transparent);
        // The unit circle stretched over the ellipse.
        QTransform toEllipse;
        toEllipse.translate(m_size.width() / 2, m_size.height() / 2);
        toEllipse.scale(m_size.width() / 2, m_size.height() / 2);
        QBrush brush(fade);
        brush.setTransform(toEllipse);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(rect(), brush);
        return image;
    }

    QQuickWindow *m_window;
    QPointer<QSGTextureProvider> m_provider;
    QSizeF m_size;
    QRectF m_pictureRect;
    qreal m_radius = 0;
    qreal m_softEdge = 0;
    QImage m_shaped;
    qint64 m_shapedKey = 0;
    QPointF m_shapedFraction;
};

} // namespace

ShapedPicture::ShapedPicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShapedPicture::setSourceItem(QQuickItem *item)
{
    if (m_sourceItem == item)
        return;
    m_sourceItem = item;
    emit sourceItemChanged();
    update();
}

void ShapedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ShapedPicture::setPictureRect(const QRectF &rect)
{
    if (m_pictureRect == rect)
        return;
    m_pictureRect = rect;
    emit pictureRectChanged();
    update();
}

void ShapedPicture::setSoftEdge(qreal softEdge)
{
    if (qFuzzyCompare(m_softEdge, softEdge))
        return;
    m_softEdge = softEdge;
    emit softEdgeChanged();
    update();
}

void ShapedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *ShapedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || win->rendererInterface()->graphicsApi() != QSGRendererInterface::Software
        || !m_sourceItem || !m_sourceItem->isTextureProvider()) {
        delete oldNode;
        return nullptr;
    }
    QSGTextureProvider *provider = m_sourceItem->textureProvider();
    if (provider != m_provider) {
        if (m_provider)
            disconnect(m_provider, nullptr, this, nullptr);
        m_provider = provider;
        // A new picture (an image loaded, a layer drawn again) is painted again.
        connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update,
                Qt::QueuedConnection);
    }
    auto *node = static_cast<ShapedPictureNode *>(oldNode);
    if (!node)
        node = new ShapedPictureNode(win);
    node->update(provider, size(), m_pictureRect, m_radius, m_softEdge);
    return node;
}
