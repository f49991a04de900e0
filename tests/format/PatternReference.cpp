/*
 * Runs a hand-written matcher and a regular expression over the same text and returns both results
 * as strings, so a caller needs only compare them. Quotes and fences become lists of offsets, with
 * a bar closing each match; line breaks and emphasis become the rewritten text. The link
 * comparison is passed on whole to the parsing layer. Patterns built here are static, so later
 * calls do not compile them again.
 */
#include "PatternReference.h"

#include "format/MarkdownScan.h"
#include "messenger/parsing/LinkReference.h"

#include <QHash>
#include <QRegularExpression>

namespace patternreference {

namespace {

void addSpan(QString &out, qsizetype start, qsizetype end)
{
    out += QString::number(start) + u'-' + QString::number(end) + u' ';
}

// Must write spans in the same form as the loops by hand: the groups in the given order, then a
// bar. An end is one past the last character.
QString patternMatches(const QRegularExpression &pattern, const QString &text,
                       std::initializer_list<int> groups)
{
    QString out;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (const int group : groups)
            addSpan(out, match.capturedStart(group), match.capturedEnd(group));
        out += u'|';
    }
    return out;
}

} // namespace

Outcome quotes(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("(\\n)?^\\s*(&gt;(&gt;|[ \\t])*)(.+)(\\n)?"),
        QRegularExpression::MultilineOption);
    Outcome outcome;
    // Resumes at the end of the last match, as globalMatch does. "&gt; a" gives "0-6 0-5 5-6 |".
    for (qsizetype position = 0;;) {
        const markdown::QuoteMatch match = markdown::findQuote(text, position);
        if (!match.isValid())
            break;
        addSpan(outcome.byHand, match.start, match.end);
        addSpan(outcome.byHand, match.markerStart, match.markerEnd);
        addSpan(outcome.byHand, match.contentStart, match.contentEnd);
        outcome.byHand += u'|';
        position = match.end;
    }
    outcome.byPattern = patternMatches(pattern, text, {0, 2, 4});
    return outcome;
}

Outcome fence(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("```\\s*?\\n?(.+)```"),
                                            QRegularExpression::DotMatchesEverythingOption);
    Outcome outcome;
    // One search is enough: the greedy group runs to the last three backticks, so the pattern
    // cannot match twice.
    const markdown::FenceMatch match = markdown::findFence(text);
    if (match.isValid()) {
        addSpan(outcome.byHand, match.start, match.end);
        addSpan(outcome.byHand, match.codeStart, match.codeEnd);
        outcome.byHand += u'|';
    }
    outcome.byPattern = patternMatches(pattern, text, {0, 1});
    return outcome;
}

Outcome outerLineBreaks(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^(<br>)+"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression trailing(QStringLiteral("(<br>)+$"),
                                             QRegularExpression::MultilineOption);
    // In multiline mode the anchors hold at each line, so "<br>a<br>\n<br>b" becomes "a\nb".
    return {markdown::cutFirstAndLastLineBreak(text),
            QString(text).replace(leading, QString()).replace(trailing, QString())};
}

Outcome emphasis(const QString &text, QChar marker)
{
    static QHash<QChar, QRegularExpression> patterns;
    QRegularExpression &pattern = patterns[marker];
    // A marker seen for the first time has a default, empty pattern. Escaping keeps "*" from
    // acting as a quantifier.
    if (pattern.pattern().isEmpty()) {
        const QString m = QRegularExpression::escape(QString(marker));
        pattern = QRegularExpression(QStringLiteral("(^|\\s+)%1([^%1]+)%1").arg(m),
                                     QRegularExpression::MultilineOption);
    }
    return {markdown::wrapEmphasis(text, marker, QLatin1String("b")),
            QString(text).replace(pattern, QStringLiteral("\\1<b>\\2</b>"))};
}

Outcome links(const QString &text)
{
    return {linkreference::scannedSpans(text), linkreference::referenceSpans(text)};
}

} // namespace patternreference
