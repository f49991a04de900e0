#pragma once

#include <QString>

// The longest text a received message keeps. What a peer sends reaches the window's thread on
// receipt (link finding) and at every render (Markdown and Qt's rich text), so its size bounds
// the time one message can take there. Lengths count UTF-16 code units, as QString and the
// interface's text fields do.
namespace vorlane::TextLimit {

constexpr qsizetype kMaxLength = 64 * 1024;

// What ends a text that was cut: a line of its own, so that it reads as a mark, not as the
// sender's words.
QString cutMark();

// Cuts a text longer than kMaxLength to at most kMaxLength characters, the last of them the cut
// mark. The cut lies on a grapheme boundary (QTextBoundaryFinder): an emoji of several code
// points (a joined family, a flag, a skin tone, a keycap) or a letter with its combining marks
// across it goes whole. False, and the text unchanged, when it fits.
bool cut(QString &text);

} // namespace vorlane::TextLimit
