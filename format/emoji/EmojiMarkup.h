#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace emoji {

// Emoji in rich text (the QML singleton EmojiMarkup): which grapheme clusters are emoji, the size
// a message made of emoji only is shown at, and the spans around emoji that draw them with the
// colour emoji font at a size. A cluster is an emoji when it holds an emoji presentation selector
// (U+FE0F), a keycap (U+20E3) or a skin tone, when it is a flag of regional indicators, or when
// it begins with a code point shown as an emoji by default; so punctuation and symbols such as
// "…", "—", "€" and "™" stay text. The interface font holds text forms of a few emoji ("❤" among
// them), which Qt's font fallback takes even when a presentation selector follows: emoji are
// drawn in colour only where their font is named. Pure; one process-wide instance, never
// destroyed; any thread for the static functions.
class EmojiMarkup : public QObject
{
    Q_OBJECT

public:
    static EmojiMarkup *instance();

    // The family of the colour emoji font (fonts-noto-color-emoji).
    static QString colourFontFamily();

    static bool isEmojiCluster(QStringView cluster);
    // The start and length of each run of emoji clusters of text, in order.
    static QList<std::pair<qsizetype, qsizetype>> emojiRuns(QStringView text);
    // The number of grapheme clusters when every one is an emoji; 0 otherwise or when empty.
    static int emojiOnlyCount(QStringView text);

    // The design size of the emoji of a text: 88, 56, 36, 28 or 22 for a text of 1 to 5 emoji and
    // nothing else, 14 for any other text.
    Q_INVOKABLE static int emojiSize(const QString &text);
    // Plain text as rich text: escaped, then each run of emoji wrapped in a span of the colour
    // font at fontSize pixels (at the surrounding text's size for 0). Nothing is dropped.
    Q_INVOKABLE static QString emojifyText(const QString &plain, int fontSize = 14);
    // The same for rich text of the Markdown renderer: only the runs of text between its tags
    // and character references are wrapped; the markup passes unchanged.
    Q_INVOKABLE static QString emojifyMarkup(const QString &markup, int fontSize = 14);
    // Rich text of the Markdown renderer with its emoji in the colour font at the text's size;
    // a text without emoji is returned as it is.
    Q_INVOKABLE static QString colourEmoji(const QString &markup);
    // Whether plain text holds an emoji cluster.
    Q_INVOKABLE static bool holdsEmoji(const QString &text);
    // Plain text after a prefix in prefixColor, cut together to maximumLineCount lines of width
    // in font (elideToLines), as rich text: escaped, its emoji in the colour font at emojiSize
    // pixels (the font's size for 0), its spaces and line breaks kept.
    Q_INVOKABLE static QString fittedRichText(const QString &prefix, const QColor &prefixColor,
                                              const QString &text, const QFont &font, qreal width,
                                              int maximumLineCount, int emojiSize = 0);

    // The text of an emoji code: hexadecimal code points joined by "-" ("1f44b-1f3fb"); empty
    // when a part is no code point.
    Q_INVOKABLE static QString glyphOf(const QString &code);
    // The recent list after a pick: glyph first, no other copy of it, at most cap entries; a
    // list that already begins with glyph is returned as it is.
    Q_INVOKABLE static QStringList recentAfterPick(const QStringList &recent, const QString &glyph,
                                                   int cap = 32);

    // Wraps the emoji runs of text that is already escaped (fontSize 0: no size of their own).
    static QString wrapEmoji(QStringView escaped, int fontSize);

private:
    EmojiMarkup() = default;
};

} // namespace emoji
