/*
 * Finds quotes, fences, line breaks and emphasis by walking the text with indexes, and leaves only
 * inline code to a pattern. It expects escaped text, where a quote marker is "&gt;". The two
 * finders copy nothing: they return positions in the view they were given, with exclusive ends, or
 * an invalid match. The scans skip stretches already known to fail, which keeps long runs of
 * blanks or markers from being read again and again.
 */
#include "format/MarkdownScan.h"

#include <algorithm>

namespace markdown {

namespace {

const QString kQuoteMarker = QStringLiteral("&gt;");
const QString kLineBreak = QStringLiteral("<br>");
const QString kFence = QStringLiteral("```");

bool isLineStart(QStringView text, qsizetype position)
{
    // The end of a text that isn't empty is no line start, even right after a line feed.
    return position == 0 || (position < text.size() && text.at(position - 1) == u'\n');
}

qsizetype skipPatternSpace(QStringView text, qsizetype position)
{
    while (position < text.size() && isPatternSpace(text.at(position)))
        ++position;
    return position;
}

qsizetype lineEnd(QStringView text, qsizetype position)
{
    const qsizetype found = text.indexOf(u'\n', position);
    return found < 0 ? text.size() : found;
}

// The quote pattern from the first non-space character w of a candidate: "&gt;", the greedy
// run of markers and blanks, then at least one character of the line. When the run reaches
// the end of the line, the pattern gives its last item back to "(.+)".
QuoteMatch matchQuoteAt(QStringView text, qsizetype w)
{
    QuoteMatch match;
    if (!text.mid(w).startsWith(kQuoteMarker))
        return match;
    qsizetype position = w + kQuoteMarker.size();
    qsizetype lastItem = -1;
    for (;;) {
        if (text.mid(position).startsWith(kQuoteMarker)) {
            lastItem = position;
            position += kQuoteMarker.size();
        } else if (position < text.size()
                   && (text.at(position) == u' ' || text.at(position) == u'\t')) {
            lastItem = position;
            ++position;
        } else {
            break;
        }
    }
    // In "&gt; hi" the marker ends at 5 and the content is 5 to 7. In "&gt;&gt;" nothing follows
    // the run, so its last item at 4 becomes the content: one level, with the text "&gt;". A lone
    // "&gt;" has no item to give back and is no quote.
    if (position < text.size() && text.at(position) != u'\n') {
        match.markerEnd = position;
        match.contentStart = position;
        match.contentEnd = lineEnd(text, position);
    } else if (lastItem >= 0) {
        match.markerEnd = lastItem;
        match.contentStart = lastItem;
        match.contentEnd = position;
    } else {
        return match;
    }
    // Set only on success: findQuote takes a negative markerStart as failure.
    match.markerStart = w;
    match.end = match.contentEnd < text.size() ? match.contentEnd + 1 : match.contentEnd;
    return match;
}

} // namespace

bool isPatternSpace(QChar c)
{
    const char16_t u = c.unicode();
    // The five characters from tab to carriage return and the space. Unlike QChar::isSpace, a
    // no-break space doesn't count.
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

QuoteMatch findQuote(QStringView text, qsizetype from)
{
    // Every candidate start within one run of white space reaches the same first non-space
    // character, so one failed run is skipped whole.
    for (qsizetype start = from; start < text.size(); ++start) {
        // A line feed may itself begin the match: in "a\n&gt; b" the quote starts at 1, so the
        // text before it is "a" without its break.
        const bool takesLineBreak = text.at(start) == u'\n';
        if (!takesLineBreak && !isLineStart(text, start))
            continue;
        const qsizetype w = skipPatternSpace(text, start);
        QuoteMatch match = matchQuoteAt(text, w);
        if (match.markerStart >= 0) {
            match.start = start;
            return match;
        }
        // The character at w has been tested too, so the loop may step past it.
        start = std::max(start, w);
    }
    return {};
}

FenceMatch findFence(QStringView text)
{
    FenceMatch match;
    const qsizetype first = text.indexOf(kFence);
    const qsizetype last = text.lastIndexOf(kFence);
    const qsizetype open = first + kFence.size();
    // The fence runs from the first marker to the last and needs a character between them: a
    // single "```" has last before open, and six backticks have both at 3. Passing this test also
    // keeps text.at(open) in range.
    if (first < 0 || last <= open)
        return match;
    // "\s*?" takes nothing; "\n?" takes a line feed when the code still has a character then.
    const bool skipsLineBreak = text.at(open) == u'\n' && last > open + 1;
    match.start = first;
    match.end = last + kFence.size();
    match.codeStart = skipsLineBreak ? open + 1 : open;
    match.codeEnd = last;
    return match;
}

// The first pass drops runs of "<br>" at line starts, the second those at line ends;
// "<br><br>a<br>b<br>" becomes "a<br>b". Lines are parted by line feeds here, so a "<br>" inside
// the text begins no new line.
QString cutFirstAndLastLineBreak(QStringView text)
{
    QString leading;
    leading.reserve(text.size());
    for (qsizetype position = 0; position < text.size();) {
        if (isLineStart(text, position) && text.mid(position).startsWith(kLineBreak)) {
            while (text.mid(position).startsWith(kLineBreak))
                position += kLineBreak.size();
            if (position >= text.size())
                break;
        }
        const qsizetype next = text.indexOf(u'\n', position);
        const qsizetype stop = next < 0 ? text.size() : next + 1;
        leading.append(text.mid(position, stop - position));
        position = stop;
    }

    QString result;
    result.reserve(leading.size());
    for (qsizetype position = 0; position < leading.size();) {
        const qsizetype run = leading.indexOf(kLineBreak, position);
        if (run < 0) {
            result.append(QStringView(leading).mid(position));
            break;
        }
        qsizetype runEnd = run;
        while (QStringView(leading).mid(runEnd).startsWith(kLineBreak))
            runEnd += kLineBreak.size();
        result.append(QStringView(leading).mid(position, run - position));
        // A run is kept or dropped whole, so it is measured to its end before this test.
        const bool endsLine = runEnd == leading.size() || leading.at(runEnd) == u'\n';
        if (!endsLine)
            result.append(QStringView(leading).mid(run, runEnd - run));
        position = runEnd;
    }
    return result;
}

// Wraps a span whose opening marker stands at a line start or after white space: "*a* b" becomes
// "<b>a</b> b", while "2*3*4" stays as it is.
QString wrapEmphasis(QStringView text, QChar marker, QLatin1String tag)
{
    const qsizetype lastMarker = text.lastIndexOf(marker);
    // The span after the marker at `open`: at least one character, then the closing marker.
    const auto closingAfter = [&](qsizetype open) -> qsizetype {
        // The last marker's position settles without a search that nothing can close the span, so
        // the tail isn't scanned once per opening marker.
        if (open + 2 > lastMarker)
            return -1;
        const qsizetype close = text.indexOf(marker, open + 1);
        // Two markers in a row enclose nothing, so "**a*" is left alone.
        return close > open + 1 ? close : -1;
    };

    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype open = -1;
        if (text.at(start) == marker && isLineStart(text, start)) {
            open = start;
        } else if (isPatternSpace(text.at(start))) {
            const qsizetype spaceEnd = skipPatternSpace(text, start);
            if (spaceEnd < text.size() && text.at(spaceEnd) == marker)
                open = spaceEnd;
            else {
                // Every start in this run of spaces fails alike.
                start = spaceEnd;
                continue;
            }
        }
        const qsizetype close = open < 0 ? -1 : closingAfter(open);
        if (close < 0) {
            // Moves to the marker found after the blanks, or one character on, so every round
            // makes progress.
            start = open > start ? open : start + 1;
            continue;
        }
        result.append(text.mid(copied, open - copied));
        result += QLatin1Char('<') + tag + QLatin1Char('>');
        result.append(text.mid(open + 1, close - open - 1));
        result += QLatin1String("</") + tag + QLatin1Char('>');
        // Scanning resumes after the closing marker, which is no line start, so "*a**b*" gets a
        // single span: "<b>a</b>*b*".
        copied = start = close + 1;
    }
    result.append(text.mid(copied));
    return result;
}

const QRegularExpression &inlineCodePattern()
{
    // Neither backtick may touch a pair of backticks outside the span, so "```a```" has no match.
    // Callers take the code from group 2, so the group numbers must stay.
    static const QRegularExpression pattern(QStringLiteral("(?<![`]{2})(`)([^`]+)(`)(?![`]{2})"));
    return pattern;
}

} // namespace markdown
