#include "format/emoji/EmojiMarkup.h"

#include "format/MarkupText.h"
#include "format/emoji/EmojiElider.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <utility>

namespace emoji {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Code points shown as emoji without a selector (Unicode's Emoji_Presentation), below the
// pictograph planes, and the few of those planes that are text by default.
constexpr std::array<Range, 33> kBmpPresentation {{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
}};

constexpr char32_t kPresentationSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool inRanges(char32_t c, const Range *begin, const Range *end)
{
    return std::any_of(begin, end, [c](const Range &r) { return c >= r.first && c <= r.second; });
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool hasEmojiPresentation(char32_t c)
{
    if (c < 0x2000)
        return false;
    if (c < 0x10000)
        return inRanges(c, kBmpPresentation.data(),
                        kBmpPresentation.data() + kBmpPresentation.size());
    if (c == 0x1F004 || c == 0x1F0CF || c == 0x1F18E || (c >= 0x1F191 && c <= 0x1F19A))
        return true;
    if (c == 0x1F201 || c == 0x1F21A || c == 0x1F22F || (c >= 0x1F232 && c <= 0x1F236)
        || (c >= 0x1F238 && c <= 0x1F23A) || (c >= 0x1F250 && c <= 0x1F251))
        return true;
    return c >= 0x1F300 && c <= 0x1FAFF;
}

template<typename Visit>
void forEachCluster(QStringView text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype start = 0;
    while (start < text.size()) {
        finder.setPosition(int(start));
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        visit(text.mid(start, end - start));
        start = end;
    }
}

// False when a code unit can be in no emoji cluster: below U+2000 only the keycap bases and the
// copyright and registered signs start one. Lets a message of ordinary text (or any markup)
// leave before the grapheme analysis of the whole text.
bool mayBeEmojiOnly(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x2000 || u == u'#' || u == u'*' || (u >= u'0' && u <= u'9') || u == 0xA9
            || u == 0xAE;
    });
}

// False when the text holds no emoji cluster: every emoji holds the keycap, the presentation
// selector, a surrogate (the pictographs, skin tones and flags) or a code point shown as an emoji
// by default, all of them from U+231A on. Punctuation such as "—", "…" and "’" leaves at once.
bool mayHoldEmoji(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == kKeycap || c.unicode() >= kBmpPresentation.front().first;
    });
}

} // namespace

EmojiMarkup *EmojiMarkup::instance()
{
    static EmojiMarkup *const markup = new EmojiMarkup;
    return markup;
}

QString EmojiMarkup::colourFontFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QList<std::pair<qsizetype, qsizetype>> EmojiMarkup::emojiRuns(QStringView text)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    if (!mayHoldEmoji(text))
        return runs;
    qsizetype position = 0;
    bool inRun = false;
    forEachCluster(text, [&](QStringView cluster) {
        const bool emoji = isEmojiCluster(cluster);
        if (emoji && inRun)
            runs.last().second += cluster.size();
        else if (emoji)
            runs.append({position, cluster.size()});
        inRun = emoji;
        position += cluster.size();
    });
    return runs;
}

bool EmojiMarkup::isEmojiCluster(QStringView cluster)
{
    const QList<uint> points = cluster.toUcs4();
    if (points.isEmpty())
        return false;
    const bool modified = std::any_of(points.cbegin(), points.cend(),
                                      [](uint c) { return c >= 0x1F3FB && c <= 0x1F3FF; });
    if (modified || points.contains(kPresentationSelector) || points.contains(kKeycap))
        return true;
    const auto first = char32_t(points.first());
    return isRegionalIndicator(first) || hasEmojiPresentation(first);
}

int EmojiMarkup::emojiOnlyCount(QStringView text)
{
    if (!mayBeEmojiOnly(text))
        return 0;
    int count = 0;
    bool onlyEmoji = true;
    forEachCluster(text, [&](QStringView cluster) {
        onlyEmoji = onlyEmoji && isEmojiCluster(cluster);
        ++count;
    });
    return onlyEmoji ? count : 0;
}

int EmojiMarkup::emojiSize(const QString &text)
{
    static constexpr std::array<int, 5> kSizes {88, 56, 36, 28, 22};
    const int count = emojiOnlyCount(text);
    return count >= 1 && count <= int(kSizes.size()) ? kSizes[size_t(count - 1)] : 14;
}

QString EmojiMarkup::wrapEmoji(QStringView escaped, int fontSize)
{
    const auto runs = emojiRuns(escaped);
    if (runs.isEmpty())
        return escaped.toString();
    QString open = QStringLiteral("<span style=\"font-family:'%1';").arg(colourFontFamily());
    if (fontSize > 0)
        open += QStringLiteral("font-size:%1px;").arg(fontSize);
    open += QStringLiteral("\">");
    const QString close = QStringLiteral("</span>");
    QString out;
    out.reserve(escaped.size() + runs.size() * (open.size() + close.size()));
    qsizetype position = 0;
    for (const auto &[start, length] : runs) {
        out += escaped.mid(position, start - position);
        out += open;
        out += escaped.mid(start, length);
        out += close;
        position = start + length;
    }
    out += escaped.mid(position);
    return out;
}

QString EmojiMarkup::emojifyText(const QString &plain, int fontSize)
{
    return wrapEmoji(plain.toHtmlEscaped(), fontSize);
}

QString EmojiMarkup::emojifyMarkup(const QString &markup, int fontSize)
{
    return markdown::rewriteText(markup, markdown::Anchors::Rewrite,
                                 [fontSize](QStringView run) { return wrapEmoji(run, fontSize); });
}

QString EmojiMarkup::colourEmoji(const QString &markup)
{
    return mayHoldEmoji(markup) ? emojifyMarkup(markup, 0) : markup;
}

bool EmojiMarkup::holdsEmoji(const QString &text)
{
    return !emojiRuns(text).isEmpty();
}

QString EmojiMarkup::fittedRichText(const QString &prefix, const QColor &prefixColor,
                                    const QString &text, const QFont &font, qreal width,
                                    int maximumLineCount, int emojiSize)
{
    const QString fitted = elideToLines(prefix + text, font, width, maximumLineCount, emojiSize);
    // A prefix cut short takes the ellipsis with it.
    const qsizetype split = fitted.startsWith(prefix) ? prefix.size() : fitted.size();
    const auto rich = [emojiSize](const QString &plain) {
        return wrapEmoji(plain.toHtmlEscaped(), emojiSize).replace(u'\n', QStringLiteral("<br>"));
    };
    QString out = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    if (split > 0)
        out += QStringLiteral("<span style=\"color:%1\">%2</span>")
                   .arg(prefixColor.name(), rich(fitted.left(split)));
    return out + rich(fitted.mid(split)) + QStringLiteral("</span>");
}

QString EmojiMarkup::glyphOf(const QString &code)
{
    QString glyph;
    for (const QStringView part : QStringView(code).split(u'-')) {
        bool ok = false;
        const uint point = part.toUInt(&ok, 16);
        if (!ok || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return {};
        const char32_t c = point;
        glyph += QString::fromUcs4(&c, 1);
    }
    return glyph;
}

QStringList EmojiMarkup::recentAfterPick(const QStringList &recent, const QString &glyph, int cap)
{
    if (!recent.isEmpty() && recent.first() == glyph)
        return recent;
    QStringList out = recent;
    out.removeAll(glyph);
    out.prepend(glyph);
    while (out.size() > qMax(cap, 1))
        out.removeLast();
    return out;
}

} // namespace emoji
