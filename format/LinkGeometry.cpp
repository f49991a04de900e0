/*
 * Lays the rich text out in a throwaway document and reads the rectangles of its anchors back from
 * the finished lines. linkRects walks the blocks and their fragments, and addRects cuts each
 * anchor's character range at the line boundaries.
 */
#include "format/LinkGeometry.h"

#include "format/RichTextItemLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace linkgeometry {

namespace {

// The parts of the lines of block that the characters from start to end take.
void addRects(const QTextBlock &block, int start, int end, QList<QRectF> *rects)
{
    const QTextLayout *layout = block.layout();
    const QPointF origin = layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const qreal a = line.cursorToX(from);
        const qreal b = line.cursorToX(to);
        // In right-to-left text the later cursor position lies further left, hence the minimum and
        // the absolute width.
        rects->append(QRectF(origin.x() + std::min(a, b), origin.y() + line.y(), std::abs(b - a),
                             line.height()));
    }
}

} // namespace

QList<QRectF> linkRects(const QString &html, const QFont &font, qreal width, int alignment)
{
    QTextDocument document;
    richtextitem::layOut(&document, html, font, width, alignment);
    QList<QRectF> rects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            // Fragments count from the start of the document, layout lines from the start of their
            // block.
            const int start = fragment.position() - block.position();
            addRects(block, start, start + fragment.length(), &rects);
        }
    }
    return rects;
}

} // namespace linkgeometry
