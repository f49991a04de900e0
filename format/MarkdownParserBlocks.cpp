/*
 * Builds the list of blocks that parse returns. The text is escaped once as a whole, then cut at
 * quotes, each piece at its fence, and the rest at inline code. Code goes to codeMarkup, so it is
 * never linked, highlighted or searched for emoji, while the remaining stretches pass through all
 * the inline steps. Escaping has to come first: the quote scan looks for the escaped "&gt;", and a
 * later escape would destroy the tags added on the way.
 */
#include "format/MarkdownParser.h"
#include "format/MarkdownScan.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString kTypeKey = QStringLiteral("type");
const QString kTextKey = QStringLiteral("text");
const QString kNestingKey = QStringLiteral("quoteNestingLevel");
const QString kQuoteMarker = QStringLiteral("&gt;");

QVariantMap textBlock(const QString &text)
{
    return {{kTypeKey, QStringLiteral("TEXT")}, {kTextKey, text}};
}

QVariantMap quoteBlock(const QString &text, qint64 nestingLevel)
{
    return {{kTypeKey, QStringLiteral("QUOTE")}, {kTextKey, text}, {kNestingKey, nestingLevel}};
}

bool isPatternSpaceOnly(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), markdown::isPatternSpace);
}

} // namespace

QVariantList MarkdownParser::parse(const QString &text, const QString &linkColor) const
{
    QString escaped = text;
    escapeTags(escaped);
    return fillBlocks(escaped, linkColor);
}

QVariantList MarkdownParser::fillBlocks(const QString &text, const QString &linkColor) const
{
    QVariantList blocks;
    qsizetype position = 0;
    while (position < text.size()) {
        const markdown::QuoteMatch quote = markdown::findQuote(text, position);
        if (!quote.isValid())
            break;
        if (quote.start > position)
            blocks.append(textBlock(separateMultilineFromText(
                QStringView(text).mid(position, quote.start - position), linkColor)));
        const QStringView marker
            = QStringView(text).mid(quote.markerStart, quote.markerEnd - quote.markerStart);
        const QStringView content
            = QStringView(text).mid(quote.contentStart, quote.contentEnd - quote.contentStart);
        // The marker part may mix markers and blanks, and only the markers count: ">> > hi" gives
        // level 3 with the text "hi".
        blocks.append(
            quoteBlock(separateMultilineFromText(content, linkColor), marker.count(kQuoteMarker)));
        // The end lies past the marker and past the line feed closing the quote, so the loop
        // advances and the next line is again seen as a line start.
        position = quote.end;
    }
    if (position < text.size())
        blocks.append(
            textBlock(separateMultilineFromText(QStringView(text).mid(position), linkColor)));
    return blocks;
}

QString MarkdownParser::separateMultilineFromText(QStringView segment,
                                                  const QString &linkColor) const
{
    if (segment.isEmpty())
        return {};
    const markdown::FenceMatch fence = markdown::findFence(segment);
    if (!fence.isValid())
        return markdown::cutFirstAndLastLineBreak(separateCodeFromText(segment, linkColor));

    QString code = segment.mid(fence.codeStart, fence.codeEnd - fence.codeStart).toString();
    if (isPatternSpaceOnly(code)) {
        // Only line breaks and blanks: kept visible as blank lines of the block.
        makeLineBreak(code);
        // The blanks give every empty row some content. When the fence ends the segment, the last
        // break is dropped, as it would add one more row below; 4 is the length of "<br>".
        code.replace(QLatin1String("<br>"), QLatin1String("&nbsp;&nbsp;&nbsp;<br>"));
        if (fence.end == segment.size() && code.endsWith(QLatin1String("<br>")))
            code.chop(4);
    } else {
        // Trimming comes before the breaks are converted, since trimmed() removes line feeds but
        // not "<br>".
        code = code.trimmed();
        makeLineBreak(code);
    }
    QString result = separateCodeFromText(segment.first(fence.start), linkColor);
    result += codeMarkup(code);
    result += separateCodeFromText(segment.mid(fence.end), linkColor);
    return markdown::cutFirstAndLastLineBreak(result);
}

QString MarkdownParser::separateCodeFromText(QStringView segment, const QString &linkColor) const
{
    if (segment.isEmpty())
        return {};
    // Links are looked for while the stretch has no tags of ours. The highlight goes last, over
    // the anchors and breaks already made, and leaves the anchors alone.
    const auto plain = [&](QStringView stretch) {
        QString text = stretch.toString();
        makeLink(text, linkColor);
        makeEmoji(text);
        makeLineBreak(text);
        makeHighlight(text);
        return text;
    };
    QString result;
    qsizetype position = 0;
    QRegularExpressionMatchIterator it = markdown::inlineCodePattern().globalMatch(segment);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > position)
            result += plain(segment.mid(position, match.capturedStart() - position));
        // Group 2 is the code without its backticks.
        result += codeMarkup(match.capturedView(2));
        position = match.capturedEnd();
    }
    if (position < segment.size())
        result += plain(segment.mid(position));
    return result;
}

QString MarkdownParser::codeMarkup(QStringView code) const
{
    // The code arrives escaped and goes in as it is. HexArgb puts the alpha first, as in
    // "#80ffffff", so a translucent background keeps it.
    QString markup = QLatin1String("<code><span style=\"background-color:")
        + m_highlightBackgroundColor.name(QColor::HexArgb) + QLatin1String(";\">");
    markup += code;
    markup += QLatin1String("</span></code>");
    return markup;
}
