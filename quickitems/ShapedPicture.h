#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class QSGTextureProvider;

// The picture of another item (an Image, a ShaderEffectSource) drawn again cut to a shape that
// fills this item: a rounded rectangle of radius, an ellipse once the radius reaches half the
// shorter side, its edge antialiased; an ellipse may fade out over its last softEdge pixels
// inside the rim instead. pictureRect is where the whole picture lies, in this item's
// coordinates (the item's own rectangle while it is empty), so that a picture scaled and cropped
// by its item is cut where it shows.
//
// For the software scene graph, which draws no shader masks: there it paints the picture with a
// brush of it through the shape. Other scene graphs mask with shaders: there it draws nothing.
// The source item is usually invisible; it still provides its picture. A layer or a
// ShaderEffectSource as the source must not mirror its picture (textureMirroring: NoMirroring).
class ShapedPicture : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *sourceItem READ sourceItem WRITE setSourceItem NOTIFY sourceItemChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QRectF pictureRect READ pictureRect WRITE setPictureRect NOTIFY pictureRectChanged)
    Q_PROPERTY(qreal softEdge READ softEdge WRITE setSoftEdge NOTIFY softEdgeChanged)

public:
    explicit ShapedPicture(QQuickItem *parent = nullptr);

    QQuickItem *sourceItem() const { return m_sourceItem; }
    void setSourceItem(QQuickItem *item);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QRectF pictureRect() const { return m_pictureRect; }
    void setPictureRect(const QRectF &rect);
    qreal softEdge() const { return m_softEdge; }
    void setSoftEdge(qreal softEdge);

signals:
    void sourceItemChanged();
    void radiusChanged();
    void pictureRectChanged();
    void softEdgeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<QQuickItem> m_sourceItem;
    QPointer<QSGTextureProvider> m_provider;
    qreal m_radius = 0;
    QRectF m_pictureRect;
    qreal m_softEdge = 0;
};
