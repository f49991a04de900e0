#pragma once

#include <QPointer>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>

// Draws the emoji of a text edit's document with the colour emoji font (the QML type
// EmojiHighlighter of dwel.vorlane, given an edit's textDocument): a plain-text edit has no
// markup to name their font in, and Qt's fallback draws the interface font's text forms of a few
// of them ("❤" with its presentation selector among them). Only the drawing changes: the
// document's text and its undo steps stay as typed. GUI thread.
class EmojiHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged)

public:
    explicit EmojiHighlighter(QObject *parent = nullptr);

    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);

signals:
    void textDocumentChanged();

protected:
    void highlightBlock(const QString &text) override;

private:
    QPointer<QQuickTextDocument> m_textDocument;
    QTextCharFormat m_emojiFormat;
};
