#include "messenger/parsing/TextLimit.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace vorlane::TextLimit {

namespace {

// The last grapheme boundary at or before position. The rules look back only, so the start of
// the text up to the code point at position decides it: the rest, as long as a peer made it, is
// not scanned. A text whose whole start is one grapheme (a letter under thousands of combining
// marks) is cut at the code point instead.
qsizetype graphemeStartAtOrBefore(const QString &text, qsizetype position)
{
    const qsizetype scanned = std::min(text.size(), position + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), scanned);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const qsizetype start = finder.toPreviousBoundary();
    if (start > 0)
        return start;
    return text.at(position - 1).isHighSurrogate() ? position - 1 : position;
}

} // namespace

QString cutMark()
{
    return QStringLiteral("\n[\u2026]");
}

bool cut(QString &text)
{
    if (text.size() <= kMaxLength)
        return false;
    const QString mark = cutMark();
    text.truncate(graphemeStartAtOrBefore(text, kMaxLength - mark.size()));
    text += mark;
    return true;
}

} // namespace vorlane::TextLimit
