#pragma once

#include <QChar>
#include <QString>

// The parser's hand-written matchers and the link scanner side by side with the
// Perl-compatible patterns they stand for (run through QRegularExpression). Each gives the
// matches, or the rewritten text, as one comparable text. Shared by the patterns test and the
// fuzzer.
namespace patternreference {

struct Outcome
{
    QString byHand;
    QString byPattern;

    bool agrees() const { return byHand == byPattern; }
};

Outcome quotes(const QString &text); // "(\n)?^\s*(&gt;(&gt;|[ \t])*)(.+)(\n)?"
Outcome fence(const QString &text); // "```\s*?\n?(.+)```"
Outcome outerLineBreaks(const QString &text); // "^(<br>)+" then "(<br>)+$"
Outcome emphasis(const QString &text, QChar marker); // "(^|\s+)M([^M]+)M"
// The link pattern, all seven groups: the parsing layer's scanner beside the pattern
// (messenger/parsing/LinkReference.h).
Outcome links(const QString &text);

} // namespace patternreference
