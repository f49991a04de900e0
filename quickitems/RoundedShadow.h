#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>

// The soft shadow of a rounded rectangle, drawn as a picture: the rectangle (radius at its
// corners) lies blur pixels inside the item on every side, and its shadow fades from color to
// nothing across its edge, as a Gaussian blur of it (sigma blur / 2) would: half color on the
// edge, nearly nothing blur pixels out. For scene graphs without shader effects; the picture is
// made again only when the size or a property changes.
class RoundedShadow : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)

public:
    explicit RoundedShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);

    void paint(QPainter *painter) override;

    // The shadow of pixelSize, premultiplied; radius and blur in pixels. Null for an empty size.
    static QImage shadowImage(const QSize &pixelSize, qreal radius, qreal blur,
                              const QColor &color);

signals:
    void colorChanged();
    void radiusChanged();
    void blurChanged();

private:
    void changed();

    QColor m_color = QColor(0, 0, 0, 128);
    qreal m_radius = 0;
    qreal m_blur = 0;
    QImage m_picture;
};
