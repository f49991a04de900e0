#pragma once

#include <QFont>
#include <QString>

namespace emoji {

// Cuts plain text to what maximumLineCount lines of width show of it, laid out as a wrapping
// text item lays it out (at word boundaries, else anywhere; "\n" breaks a line) in font, with its
// emoji in the colour emoji font at emojiSize pixels (the font's own size for 0): rich text, whose
// items elide nothing themselves, then shows all of it. A cut text keeps whole grapheme clusters
// and ends in "…" on its last line; a text that fits is returned as it is. GUI thread (fonts).
QString elideToLines(const QString &text, const QFont &font, qreal width, int maximumLineCount,
                     int emojiSize);

} // namespace emoji
