/*
 * Draws an SVG through QSvgRenderer, with one colour optionally written into chosen attributes
 * first. setSource() makes a new renderer and settles the status; setColor() and setColoredNodes()
 * go through recolor(), which reads the source file again and reloads the renderer, so each
 * recolouring starts from the file's own colours. paint() draws only while the status is Ready.
 */
#include "quickitems/VectorImage.h"

#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

namespace {

// Walks the tree depth first and overwrites the attribute only where it is already present, so
// elements that inherit their colour gain none. The element is passed by value, yet a QDomElement
// refers to shared data, so the caller's document changes.
void recolorElements(QDomElement element, const QString &tag, const QString &attribute,
                     const QString &color)
{
    if (element.tagName() == tag && element.hasAttribute(attribute))
        element.setAttribute(attribute, color);
    const QDomNodeList children = element.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomNode child = children.at(i);
        if (child.isElement())
            recolorElements(child.toElement(), tag, attribute, color);
    }
}

} // namespace

VectorImage::VectorImage(QQuickItem *parent) : QQuickPaintedItem(parent) { }

VectorImage::~VectorImage() = default;

QString VectorImage::fileName() const
{
    QString name = m_source.toString();
    // QFile and QSvgRenderer take resource paths, not qrc URLs: the five characters of the scheme
    // and slash are replaced, making qrc:/icons/a.svg into :/icons/a.svg.
    if (name.startsWith(QLatin1String("qrc:/")))
        name.replace(0, 5, QStringLiteral(":/"));
    else if (m_source.isLocalFile())
        name = m_source.toLocalFile();
    return name;
}

void VectorImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    if (m_source.isEmpty()) {
        setStatus(Null);
        update();
        return;
    }
    setStatus(Loading);
    // A new renderer for each source: recolor() returns without loading when the file does not
    // open, and isValid() below must then be false rather than answer for the previous picture.
    auto *renderer = new QSvgRenderer(this);
    delete m_renderer;
    m_renderer = renderer;
    if (window())
        m_devicePixelRatio = window()->effectiveDevicePixelRatio();
    if (!m_color.isEmpty())
        recolor();
    else
        m_renderer->load(fileName());
    if (m_renderer->isValid()) {
        m_renderer->setAspectRatioMode(Qt::KeepAspectRatio);
        setStatus(Ready);
        update();
    } else {
        setStatus(Error);
    }
}

void VectorImage::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    recolor();
}

void VectorImage::setColoredNodes(const QStringList &nodes)
{
    if (nodes == m_coloredNodes)
        return;
    m_coloredNodes = nodes;
    emit coloredNodesChanged();
    recolor();
}

void VectorImage::recolor()
{
    QFile file(fileName());
    if (m_source.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        setStatus(Error);
        return;
    }
    if (!m_renderer)
        m_renderer = new QSvgRenderer(this);
    // Without a colour the picture keeps its own: the nodes are not emptied.
    if (m_color.isEmpty()) {
        m_renderer->load(file.readAll());
        // While setSource() is running the status is Loading, and it asks for the repaint itself
        // once the load proves valid.
        if (m_status == Ready)
            update();
        return;
    }
    QDomDocument document;
    document.setContent(&file);
    for (const QString &node : std::as_const(m_coloredNodes)) {
        // An entry such as path/fill sets the fill attribute of every path element that has one.
        const QStringList parts = node.split(QLatin1Char('/'));
        recolorElements(document.documentElement(), parts.first(), parts.last(), m_color);
    }
    m_renderer->load(document.toByteArray(1));
    if (m_status == Ready)
        update();
}

void VectorImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    // Stored before the signal, so a handler that reads the status sees the new one.
    m_status = status;
    emit statusChanged(status);
}

void VectorImage::paint(QPainter *painter)
{
    if (m_status != Ready || !m_renderer)
        return;
    // The document's own view box fitted into the item, its aspect kept and centred. The painter
    // works in item units at any device pixel ratio (the node scales it), so the ratio plays no
    // part here.
    m_renderer->render(painter, boundingRect());
}

void VectorImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The painted picture has to be made again at the new ratio to stay sharp; the base class
    // still receives every change.
    if (change == ItemDevicePixelRatioHasChanged
        && !qFuzzyCompare(value.realValue, m_devicePixelRatio)) {
        m_devicePixelRatio = value.realValue;
        update();
    }
    QQuickPaintedItem::itemChange(change, value);
}
