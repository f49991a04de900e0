#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

namespace linkgeometry {

// Where the links of rich text lie once it is laid out as a wrapping rich-text item lays it out
// (richtextitem::layOut): one rectangle per line each link takes, in the item's coordinates, in
// the order of the text. GUI thread (fonts).
QList<QRectF> linkRects(const QString &html, const QFont &font, qreal width, int alignment);

} // namespace linkgeometry
