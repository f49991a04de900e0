#pragma once

#include <QLatin1String>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

// Linear-time matchers for the Markdown patterns whose backtracking form is quadratic on
// hostile input (runs of blank lines, of whitespace, of "<br>", a fence that never closes).
// Each gives exactly the match the named Perl-compatible pattern gives (without Unicode
// properties, "." not matching a line feed), so the parser keeps the patterns' behaviour with
// a bounded cost.
namespace markdown {

// "\s" of such a pattern: space, tab, line feed, vertical tab, form feed, carriage return.
bool isPatternSpace(QChar c);

struct QuoteMatch
{
    qsizetype start = -1; // whole match
    qsizetype end = -1;
    qsizetype markerStart = -1; // group 2: the run of "&gt;" (and blanks between them)
    qsizetype markerEnd = -1;
    qsizetype contentStart = -1; // group 4: the quoted text
    qsizetype contentEnd = -1;

    bool isValid() const { return start >= 0; }
};

// The first match at or after `from` of "(\n)?^\s*(&gt;(&gt;|[ \t])*)(.+)(\n)?" (multi-line).
QuoteMatch findQuote(QStringView text, qsizetype from);

struct FenceMatch
{
    qsizetype start = -1; // whole match, from the first fence to the end of the last
    qsizetype end = -1;
    qsizetype codeStart = -1; // group 1
    qsizetype codeEnd = -1;

    bool isValid() const { return start >= 0; }
};

// The first match of "```\s*?\n?(.+)```" (dot-all). Its group is greedy, so there is at most
// one match: from the first fence to the last.
FenceMatch findFence(QStringView text);

// Every run of "<br>" that begins a line removed, then every run that ends one: the global
// replacements of "^(<br>)+" and then "(<br>)+$" (both multi-line) with nothing.
QString cutFirstAndLastLineBreak(QStringView text);

// Inline code: a backtick not after two others, text without backticks, a backtick not before
// two others (a fence is left alone).
const QRegularExpression &inlineCodePattern();

// The global replacement of "(^|\s+)M([^M]+)M" (multi-line), M the marker, with
// "\1<tag>\2</tag>".
QString wrapEmphasis(QStringView text, QChar marker, QLatin1String tag);

} // namespace markdown
