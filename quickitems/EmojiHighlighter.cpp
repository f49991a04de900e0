/*
 * Lays one character format, which sets just the font family, over the runs
 * EmojiMarkup::emojiRuns() finds in each text block handed to highlightBlock().
 */
#include "quickitems/EmojiHighlighter.h"

#include "format/emoji/EmojiMarkup.h"

EmojiHighlighter::EmojiHighlighter(QObject *parent) : QSyntaxHighlighter(parent)
{
    m_emojiFormat.setFontFamilies({emoji::EmojiMarkup::colourFontFamily()});
}

void EmojiHighlighter::setTextDocument(QQuickTextDocument *document)
{
    if (m_textDocument == document)
        return;
    m_textDocument = document;
    // Null detaches the highlighter from the document it had.
    setDocument(document ? document->textDocument() : nullptr);
    emit textDocumentChanged();
}

void EmojiHighlighter::highlightBlock(const QString &text)
{
    for (const auto &[start, length] : emoji::EmojiMarkup::emojiRuns(text))
        setFormat(int(start), int(length), m_emojiFormat);
}
