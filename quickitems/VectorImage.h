#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QUrl>

class QSvgRenderer;

// A QML item that draws an SVG icon, optionally recoloured: every element/attribute pair of
// coloredNodes ("path/fill" by default) that the document already has is set to color before
// the document is loaded, once per change of source, colour or list. The document's view box is
// drawn into the item's rectangle, keeping its aspect ratio, at the window's device pixel ratio
// (a change of ratio repaints). GUI thread, except paint().
class VectorImage : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(
        QStringList coloredNodes READ coloredNodes WRITE setColoredNodes NOTIFY coloredNodesChanged)

public:
    enum Status { Null = 0, Ready = 1, Loading = 2, Error = 3 };
    Q_ENUM(Status)

    explicit VectorImage(QQuickItem *parent = nullptr);
    ~VectorImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    QString color() const { return m_color; }
    void setColor(const QString &color);
    QStringList coloredNodes() const { return m_coloredNodes; }
    void setColoredNodes(const QStringList &nodes);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void statusChanged(VectorImage::Status status);
    void colorChanged();
    void coloredNodesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void setStatus(Status status);
    QString fileName() const;
    void recolor();

    QUrl m_source;
    qreal m_devicePixelRatio = 1.0;
    QSvgRenderer *m_renderer = nullptr;
    Status m_status = Null;
    QString m_color;
    QStringList m_coloredNodes {QStringLiteral("path/fill")};
};
