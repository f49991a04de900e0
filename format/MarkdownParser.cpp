/*
 * Holds the parser's settings and prepares what parsing derives from elsewhere: the pattern of the
 * searched text and the emoji alias table. Each setter returns early on an equal value, so its
 * signal marks a real change. The pattern is rebuilt before the signal goes out, so a handler that
 * parses again already works with the new one. The alias table is filled once, in the constructor.
 */
#include "format/MarkdownParser.h"

#include "messenger/parsing/LinkUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString MarkdownParser::LinkSearchRegExp = Utils::linkPattern();

namespace {

const QString kEmojiAliasPath = QStringLiteral(":/resources/emoji.json");

} // namespace

MarkdownParser::MarkdownParser(QObject *parent) : QObject(parent)
{
    loadEmojiList();
}

QColor MarkdownParser::highlightColor() const
{
    return m_highlightColor;
}

void MarkdownParser::setHighlightColor(const QColor &color)
{
    if (color == m_highlightColor)
        return;
    m_highlightColor = color;
    emit highlightColorChanged();
}

QColor MarkdownParser::highlightBackgroundColor() const
{
    return m_highlightBackgroundColor;
}

void MarkdownParser::setHighlightBackgroundColor(const QColor &color)
{
    if (color == m_highlightBackgroundColor)
        return;
    m_highlightBackgroundColor = color;
    emit highlightBackgroundColorChanged();
}

QColor MarkdownParser::highlightBackgroundMentionColor() const
{
    return m_highlightBackgroundMentionColor;
}

void MarkdownParser::setHighlightBackgroundMentionColor(const QColor &color)
{
    if (color == m_highlightBackgroundMentionColor)
        return;
    m_highlightBackgroundMentionColor = color;
    emit highlightBackgroundMentionColorChanged();
}

int MarkdownParser::paddingMedium() const
{
    return m_paddingMedium;
}

void MarkdownParser::setPaddingMedium(int padding)
{
    if (padding == m_paddingMedium)
        return;
    m_paddingMedium = padding;
    emit paddingMediumChanged();
}

QString MarkdownParser::highlightedText() const
{
    return m_highlightedText;
}

void MarkdownParser::setHighlightedText(const QString &text)
{
    if (text == m_highlightedText)
        return;
    m_highlightedText = text;
    // The searched text is matched as typed ("3.5", "c++", "(" are characters, not a pattern).
    // An occurrence begins a word: no letter or digit before it when the text begins with one.
    m_highlightPattern = QRegularExpression();
    // A default pattern is valid and matches at every position, so makeHighlight tests the text
    // for emptiness and does not rely on the pattern alone.
    if (!text.isEmpty()) {
        // With the lookbehind "art" is found in "artist" but not in "part"; "++" goes without it
        // and is found in "c++".
        const bool wordStart = text.front().isLetterOrNumber() || text.front() == u'_';
        // Group 1 holds the whole occurrence, which makeHighlight puts back as \1. Unicode
        // properties make \w cover letters outside ASCII, so the word start holds for Cyrillic
        // text too.
        m_highlightPattern
            = QRegularExpression((wordStart ? QStringLiteral("(?<!\\w)(") : QStringLiteral("("))
                                     + QRegularExpression::escape(text) + u')',
                                 QRegularExpression::CaseInsensitiveOption
                                     | QRegularExpression::UseUnicodePropertiesOption);
        m_highlightPattern.optimize();
    }
    emit highlightedTextChanged(m_highlightedText);
}

void MarkdownParser::loadEmojiList()
{
    m_emojiAliases.clear();
    QFile file(kEmojiAliasPath);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QJsonDocument document = QJsonDocument::fromJson(content);
    // A file that can't be opened gives empty content and a null document, so the table stays
    // empty and makeEmoji returns at once.
    if (!document.isArray())
        return;
    const QJsonArray entries = document.array();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString emoji = entry.value(QLatin1String("emoji")).toString();
        const QJsonArray aliases = entry.value(QLatin1String("aliases")).toArray();
        // Keys are lower case because makeEmoji lowers the name before looking it up. A repeated
        // alias keeps the emoji inserted last.
        for (const QJsonValue &alias : aliases)
            m_emojiAliases.insert(alias.toString().toLower().trimmed(), emoji);
    }
}
