#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QVariantList>

// Turns the plain text of a message into the rich text (Qt's HTML subset) of the message
// bubbles. parse() splits it into blocks ("TEXT", and one "QUOTE" per line beginning with ">")
// and marks up fenced and inline code, links, line breaks and the searched text; emphasis
// markers stay as typed. parseLastMessage() makes a one-line preview with bold, italic and
// strike-through.
//
// The text is escaped before any markup is added, and every attribute value the parser
// writes has its quotes escaped (percent-encoded in addresses), so a message can never open a
// tag or leave an attribute.
// Only http, https and schemeless addresses with a known top-level domain become links.
// Every step is linear in the text (the links' pattern and their domain check run on an
// automaton, the other patterns whose backtracking can blow up are matched by hand), so hostile
// input renders in bounded time.
//
// The searched text (highlightedText) is marked literally, without regard to case, where it
// begins a word, outside links, code and markup; it is never read as a pattern.
//
// The properties are shared by every caller: a highlightedText set for one label holds for
// every later parse. GUI thread only.
class MarkdownParser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY
                   highlightColorChanged)
    Q_PROPERTY(QColor highlightBackgroundColor READ highlightBackgroundColor WRITE
                   setHighlightBackgroundColor NOTIFY highlightBackgroundColorChanged)
    Q_PROPERTY(QColor highlightBackgroundMentionColor READ highlightBackgroundMentionColor WRITE
                   setHighlightBackgroundMentionColor NOTIFY highlightBackgroundMentionColorChanged)
    Q_PROPERTY(
        int paddingMedium READ paddingMedium WRITE setPaddingMedium NOTIFY paddingMediumChanged)
    Q_PROPERTY(QString highlightedText READ highlightedText WRITE setHighlightedText NOTIFY
                   highlightedTextChanged)

public:
    // The pattern of a link: 1 "@" before it, 2 a label in brackets, 3 the "(" after the
    // label, 4 the address, 5 its scheme, 6 its last name part, 7 punctuation after it.
    static const QString LinkSearchRegExp;

    // The program makes one and registers it as the QML singleton.
    explicit MarkdownParser(QObject *parent = nullptr);

    QColor highlightColor() const;
    void setHighlightColor(const QColor &color);
    QColor highlightBackgroundColor() const;
    void setHighlightBackgroundColor(const QColor &color);
    QColor highlightBackgroundMentionColor() const;
    void setHighlightBackgroundMentionColor(const QColor &color);
    int paddingMedium() const;
    void setPaddingMedium(int padding);
    QString highlightedText() const;
    void setHighlightedText(const QString &text);

    // The blocks of the text: maps with "type" ("TEXT" or "QUOTE"), "text" (rich text) and,
    // for quotes, "quoteNestingLevel". `linkColor` goes into the style of every link.
    Q_INVOKABLE QVariantList parse(const QString &text, const QString &linkColor) const;
    Q_INVOKABLE QString parseLastMessage(const QString &text) const;

signals:
    void highlightColorChanged();
    void highlightBackgroundColorChanged();
    void highlightBackgroundMentionColorChanged();
    void paddingMediumChanged();
    void highlightedTextChanged(const QString &highlightedText);

private:
    void loadEmojiList();

    // Blocks (MarkdownParserBlocks.cpp).
    QVariantList fillBlocks(const QString &text, const QString &linkColor) const;
    QString separateMultilineFromText(QStringView segment, const QString &linkColor) const;
    QString separateCodeFromText(QStringView segment, const QString &linkColor) const;
    QString codeMarkup(QStringView code) const;

    // Inline steps (MarkdownParserInline.cpp).
    static void escapeTags(QString &text);
    static void makeLineBreak(QString &text);
    void makeLink(QString &text, const QString &linkColor) const;
    void makeEmoji(QString &text) const;
    void makeHighlight(QString &text) const;

    // The preview (MarkdownParserPreview.cpp).
    static bool isMultiLineCode(const QString &text);
    static void cutText(QString &text);
    static bool isQuoted(const QString &text);
    static bool isOneLineCode(const QString &text);
    void makeOneLineCodeBlock(QString &text) const;
    static void makeBold(QString &text);
    static void makeItalic(QString &text);
    static void makeStriketrought(QString &text);

    QColor m_highlightColor;
    QColor m_highlightBackgroundColor;
    QColor m_highlightBackgroundMentionColor;
    QString m_highlightedText;
    int m_paddingMedium = 0;
    QMap<QString, QString> m_emojiAliases;
    QRegularExpression m_highlightPattern; // from m_highlightedText
};
