/*
 * Reduces a message to a one-line preview. A message that is wholly fenced code, or whose first
 * line is a quote, is answered with a fixed word; otherwise the first line is shown as code or
 * given emphasis and emoji. The tests demand that the pattern cover the whole string, so a line
 * that merely contains code takes the emphasis path.
 */
#include "format/MarkdownParser.h"
#include "format/MarkdownScan.h"

#include <QRegularExpression>

namespace {

// True when the match of `pattern` at the start of `text` is the whole text: the first match
// can only cover the text when it begins at its start.
bool covers(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(
        text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedLength() == text.size();
}

} // namespace

QString MarkdownParser::parseLastMessage(const QString &text) const
{
    // Tested before cutText, since a fence may run over lines that the cut removes.
    if (isMultiLineCode(text))
        return QStringLiteral("Код");
    QString line = text;
    cutText(line);
    // The quote test below looks for "&gt;", so it only works on escaped text.
    escapeTags(line);
    if (isQuoted(line))
        return QStringLiteral("Цитата");
    // Returning here keeps emphasis markers and shortcodes inside the code as typed.
    if (isOneLineCode(line)) {
        makeOneLineCodeBlock(line);
        return line;
    }
    makeBold(line);
    makeItalic(line);
    makeStriketrought(line);
    makeEmoji(line);
    return line;
}

bool MarkdownParser::isMultiLineCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("```.+```"),
                                            QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::MultilineOption);
    return covers(pattern, text);
}

void MarkdownParser::cutText(QString &text)
{
    // The first match of "^.+$" (multi-line) in a trimmed text is its first line.
    text = text.trimmed();
    // Trimming has removed leading line feeds, so "\n\nhello\nbye" gives "hello" and not an empty
    // line. A blank message gives an empty string.
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (lineEnd >= 0)
        text.truncate(lineEnd);
}

bool MarkdownParser::isQuoted(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^&gt;.+$"),
                                            QRegularExpression::MultilineOption);
    return covers(pattern, text);
}

bool MarkdownParser::isOneLineCode(const QString &text)
{
    // "`a`" passes; "``a``" and "`a` b" don't, because the line must be one opening backtick, code
    // without backticks and one closing backtick.
    static const QRegularExpression pattern(QStringLiteral("^(?<![`]{2})(`)([^`]+)(`)(?![`]{2})$"),
                                            QRegularExpression::MultilineOption);
    return covers(pattern, text);
}

void MarkdownParser::makeOneLineCodeBlock(QString &text) const
{
    // isOneLineCode has made sure the line is a single code span, so this replaces once, and \2 is
    // the code without backticks.
    text.replace(markdown::inlineCodePattern(),
                 QLatin1String("<code><span style=\"background-color:")
                     + m_highlightBackgroundColor.name(QColor::HexArgb)
                     + QLatin1String(";\">\\2</span></code>"));
}

void MarkdownParser::makeBold(QString &text)
{
    text = markdown::wrapEmphasis(text, u'*', QLatin1String("b"));
}

void MarkdownParser::makeItalic(QString &text)
{
    text = markdown::wrapEmphasis(text, u'_', QLatin1String("i"));
}

void MarkdownParser::makeStriketrought(QString &text)
{
    text = markdown::wrapEmphasis(text, u'~', QLatin1String("s"));
}
