#include "format/emoji/EmojiElider.h"

#include "format/emoji/EmojiMarkup.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace emoji {

namespace {

const QChar kEllipsis(0x2026);

// The first lines of the text's layout at width (one line, unwrapped, for a negative width),
// with its emoji in the colour font; its line separators stand for the text's line breaks.
class LaidOutText
{
public:
    LaidOutText(const QString &text, const QFont &font, qreal width, int emojiSize, int lines)
        : m_layout(QString(text).replace(u'\n', QChar::LineSeparator), font)
    {
        QTextOption option;
        option.setWrapMode(width < 0 ? QTextOption::NoWrap
                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        QTextCharFormat emoji;
        emoji.setFontFamilies({EmojiMarkup::colourFontFamily()});
        if (emojiSize > 0)
            emoji.setProperty(QTextFormat::FontPixelSize, emojiSize);
        QList<QTextLayout::FormatRange> formats;
        for (const auto &[start, length] : EmojiMarkup::emojiRuns(m_layout.text()))
            formats.append({int(start), int(length), emoji});
        m_layout.setFormats(formats);
        m_layout.beginLayout();
        while (m_layout.lineCount() < lines) {
            QTextLine line = m_layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width < 0 ? 1e9 : width);
        }
        m_layout.endLayout();
    }

    int lineCount() const { return m_layout.lineCount(); }
    int lineStart(int line) const { return m_layout.lineAt(line).textStart(); }
    qreal naturalWidth() const { return m_layout.lineAt(0).naturalTextWidth(); }

private:
    QTextLayout m_layout;
};

// The grapheme boundaries of text after from, up to the first line break after it.
QList<qsizetype> boundaries(const QString &text, qsizetype from)
{
    qsizetype end = text.indexOf(u'\n', from);
    if (end < 0)
        end = text.size();
    QList<qsizetype> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(int(from));
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= end; at = finder.toNextBoundary())
        found.append(at);
    return found;
}

QString cutAt(const QString &text, qsizetype end)
{
    QString cut = text.left(end);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + kEllipsis;
}

} // namespace

QString elideToLines(const QString &text, const QFont &font, qreal width, int maximumLineCount,
                     int emojiSize)
{
    if (maximumLineCount < 1 || width <= 0)
        return text;
    // One line more than shown tells whether the text fits.
    const LaidOutText whole(text, font, width, emojiSize, maximumLineCount + 1);
    if (whole.lineCount() <= maximumLineCount)
        return text;
    // The lines before the last shown one stay as laid out; the last takes the longest run of
    // whole clusters that fits with the ellipsis.
    const qsizetype lastStart = whole.lineStart(maximumLineCount - 1);
    const auto fits = [&](qsizetype end) {
        return LaidOutText(cutAt(text, end).mid(lastStart), font, -1, emojiSize, 1).naturalWidth()
            <= width;
    };
    const QList<qsizetype> ends = boundaries(text, lastStart);
    qsizetype low = 0;
    qsizetype high = ends.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (fits(ends.at(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return cutAt(text, low > 0 ? ends.at(low - 1) : lastStart);
}

} // namespace emoji
