/*
 * Draws the texture of another item, clipped to a rounded rectangle or an ellipse, for Qt Quick's
 * software renderer. The item's setters store the shape and call update(); the scene graph then
 * calls updatePaintNode, which passes the values to a render node, and that node paints with the
 * renderer's own QPainter. With another graphics API, or without a source that provides textures,
 * there is no node and nothing is drawn.
 */
#include "attachments/avatars/ShapedPicture.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTextureProvider>

#include <private/qsgsoftwarelayer_p.h>
#include <private/qsgsoftwarepixmaptexture_p.h>

#include <algorithm>

namespace {

// The picture the software scene graph holds for a texture: images and layers keep pixmaps.
QPixmap softwarePixmap(QSGTexture *texture)
{
    if (!texture)
        return {};
    if (texture->inherits("QSGSoftwarePixmapTexture"))
        return static_cast<QSGSoftwarePixmapTexture *>(texture)->pixmap();
    if (texture->inherits("QSGSoftwareLayer"))
        return static_cast<QSGSoftwareLayer *>(texture)->pixmap();
    return {};
}

// Paints the provider's picture through the shape with the software renderer's painter.
class ShapedPictureNode : public QSGRenderNode
{
public:
    // Without UsePreprocess the renderer would not call preprocess(), and layers would not be
    // brought up to date before drawing.
    explicit ShapedPictureNode(QQuickWindow *window) : m_window(window) { setFlag(UsePreprocess); }

    // A layer is drawn when the one who shows it asks (an invisible item's layer included).
    void preprocess() override
    {
        if (auto *dynamic
            = qobject_cast<QSGDynamicTexture *>(m_provider ? m_provider->texture() : nullptr))
            dynamic->updateTexture();
    }

    void update(QSGTextureProvider *provider, const QSizeF &size, const QRectF &pictureRect,
                qreal radius)
    {
        m_provider = provider;
        m_size = size;
        // An empty picture rectangle means that the picture fills the item. rect() reads m_size,
        // so the size has to be set first.
        m_pictureRect = pictureRect.isEmpty() ? rect() : pictureRect;
        m_radius = radius;
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
            m_window, QSGRendererInterface::PainterResource));
        const QPixmap pixmap = softwarePixmap(m_provider ? m_provider->texture() : nullptr);
        // The provider may be gone or its picture not loaded yet. Leaving here also keeps the
        // scale below from dividing by the zero size of a null pixmap.
        if (!painter || pixmap.isNull() || m_size.isEmpty())
            return;
        painter->save();
        // The clip is in device coordinates: set before the item's transform.
        const QRegion *clip = state->clipRegion();
        if (clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::IntersectClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QBrush brush(pixmap);
        const QSizeF pixels = pixmap.deviceIndependentSize();
        QTransform toPicture;
        // Brush points are scaled first and moved afterwards, although the calls stand the other
        // way round. A 200 by 100 pixmap for a 50 by 50 rectangle at (10, 0) is scaled by 0.25 and
        // 0.5, then shifted by 10.
        toPicture.translate(m_pictureRect.x(), m_pictureRect.y());
        toPicture.scale(m_pictureRect.width() / pixels.width(),
                        m_pictureRect.height() / pixels.height());
        brush.setTransform(toPicture);
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        const QRectF shape = rect();
        const qreal radius = std::max<qreal>(0, m_radius);
        // From half the shorter side on, the shape becomes an ellipse over the whole item. At 40
        // by 40 a radius of 20 gives a circle and 19 a rounded square; at 60 by 40 a radius of 20
        // gives an ellipse, not a pill.
        if (radius >= std::min(shape.width(), shape.height()) / 2)
            painter->drawEllipse(shape);
        else
            painter->drawRoundedRect(shape, radius, radius);
        painter->restore();
    }

    // No state is reported as changed because render() restores the painter it saved.
    StateFlags changedStates() const override { return {}; }
    // This promises the renderer that painting stays inside rect(), which holds as both shapes are
    // drawn within it.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    QQuickWindow *m_window;
    // The provider belongs to the source item and can be deleted before this node; the guarded
    // pointer then turns null and nothing is painted.
    QPointer<QSGTextureProvider> m_provider;
    QSizeF m_size;
    QRectF m_pictureRect;
    qreal m_radius = 0;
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

void ShapedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new node data, as the position reaches render() through the node's
    // matrix.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *ShapedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || win->rendererInterface()->graphicsApi() != QSGRendererInterface::Software
        || !m_sourceItem || !m_sourceItem->isTextureProvider()) {
        // Returning null does not free the old node, so it has to be deleted here.
        delete oldNode;
        return nullptr;
    }
    QSGTextureProvider *provider = m_sourceItem->textureProvider();
    if (provider != m_provider) {
        // The former provider is disconnected first, or its later changes would go on repainting
        // this item.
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
    node->update(provider, size(), m_pictureRect, m_radius);
    return node;
}
