#pragma once

#include <QFont>
#include <QString>

class QTextDocument;

namespace richtextitem {

// Lays html out in document as a wrapping rich-text item (a Text of rich text) lays it out: in
// font, at width, wrapped at word boundaries else anywhere, no margin, aligned by alignment (a
// Qt::Alignment). GUI thread (fonts).
void layOut(QTextDocument *document, const QString &html, const QFont &font, qreal width,
            int alignment);

} // namespace richtextitem
