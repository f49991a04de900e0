#include "format/RichTextItemLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextOption>

namespace richtextitem {

void layOut(QTextDocument *document, const QString &html, const QFont &font, qreal width,
            int alignment)
{
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::Alignment(alignment));
    document->setDefaultTextOption(option);
    document->setHtml(html);
    document->setTextWidth(width);
    document->documentLayout()->documentSize();
}

} // namespace richtextitem
