// Fuzzes the Markdown parser. The first byte picks a searched text, the rest is the message
// (UTF-8). Whatever the message, every block and the preview carry only the parser's own
// markup, well formed; on short messages the hand-written matchers and the link automaton
// also agree with the patterns they stand for.

#include "MarkupCheck.h"
#include "PatternReference.h"

#include "format/MarkdownParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Beyond this the backtracking patterns the matchers are compared with get slow.
constexpr qsizetype kCompareUpTo = 256;

void require(bool condition, const char *what, const QString &detail = QString())
{
    if (condition)
        return;
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

void requireAgreement(const patternreference::Outcome &outcome, const char *what)
{
    require(outcome.agrees(), what, outcome.byHand + QStringLiteral(" / ") + outcome.byPattern);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MarkdownParser parser;
    static const QString terms[]
        = {QString(),           QStringLiteral("a"), QStringLiteral("br"), QStringLiteral("lt"),
           QStringLiteral("("), QStringLiteral("x*")};
    if (size == 0)
        return 0;
    parser.setHighlightColor(QColor(Qt::yellow));
    parser.setHighlightedText(terms[data[0] % (sizeof terms / sizeof terms[0])]);
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    for (const QVariant &block : parser.parse(text, QStringLiteral("#2a5"))) {
        const QString problem
            = markupcheck::problemIn(block.toMap().value(QStringLiteral("text")).toString());
        require(problem.isEmpty(), "parse:", problem);
    }
    const QString preview = parser.parseLastMessage(text);
    const QString problem = markupcheck::problemIn(preview, markupcheck::Nesting::Loose);
    require(problem.isEmpty(), "parseLastMessage:", problem);

    if (text.size() <= kCompareUpTo) {
        requireAgreement(patternreference::quotes(text), "quotes");
        requireAgreement(patternreference::fence(text), "fence");
        requireAgreement(patternreference::outerLineBreaks(text), "line breaks");
        for (const QChar marker : {u'*', u'_', u'~'})
            requireAgreement(patternreference::emphasis(text, marker), "emphasis");
        requireAgreement(patternreference::links(text), "links");
    }
    return 0;
}
