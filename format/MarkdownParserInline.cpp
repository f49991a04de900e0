/*
 * Rewrites a string in place, each step turning one kind of plain text into markup. makeLink works
 * on UTF-8, because the scanner's ranges are byte offsets, and converts back only when it has made
 * an anchor. The emoji and highlight steps go through markdown::rewriteText, which hands them runs
 * of text to change. escapeTags must run before the others, or it would escape their tags too.
 */
#include "format/MarkdownParser.h"
#include "format/MarkupText.h"
#include "messenger/parsing/LinkScanner.h"
#include "messenger/parsing/LinkUtils.h"

#include <QRegularExpression>

#include <functional>

namespace {

using vorlane::LinkMatch;

QByteArray groupOf(const QByteArray &text, const LinkMatch &match, int group)
{
    // A group that took no part in the match has a negative start and counts as empty.
    const LinkMatch::Range &range = match.groups[group];
    return range.start < 0 ? QByteArray() : text.mid(range.start, range.size);
}

bool isLink(const QByteArray &text, const LinkMatch &match)
{
    // Past a search window only the whole candidate is known, not the address and label an
    // anchor is made of.
    if (match.tooLong)
        return false;
    // An "@" before it makes it the domain of an e-mail address or a name.
    if (match.groups[1].start >= 0 || match.groups[4].isEmpty())
        return false;
    return Utils::hasValidTopDomain(QString::fromUtf8(groupOf(text, match, 0)));
}

QByteArray anchorOf(const QByteArray &text, const LinkMatch &match, const QByteArray &style)
{
    const QByteArray address = groupOf(text, match, 4);
    const QByteArray label = groupOf(text, match, 2);
    QByteArray tail = groupOf(text, match, 7);
    // The ")" that closes "[label](address)".
    if (!match.groups[3].isEmpty() && tail == ")")
        tail.clear();
    // Only the attribute needs this escaping; the visible address or label had its angle brackets
    // escaped before makeLink ran.
    const QByteArray href = markdown::escapeAddress(QString::fromUtf8(address)).toUtf8();
    return "<a href='" + href + "' style=\"" + style + "\" >" + (label.isEmpty() ? address : label)
        + "</a>" + tail;
}

// Replaces, in one pass, every match of `pattern` in `text` for which `replacement` gives a
// text; a null result leaves the match as it is.
QString replaceMatches(QStringView text, const QRegularExpression &pattern,
                       const std::function<QString(const QRegularExpressionMatch &)> &replacement)
{
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString replaced = replacement(match);
        // The skipped match isn't lost: copied stays where it was, so its text comes along with
        // the next piece or with the rest at the end.
        if (replaced.isNull())
            continue;
        result += text.mid(copied, match.capturedStart() - copied);
        result += replaced;
        copied = match.capturedEnd();
    }
    result += text.mid(copied);
    return result;
}

} // namespace

void MarkdownParser::escapeTags(QString &text)
{
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
}

void MarkdownParser::makeLineBreak(QString &text)
{
    text.replace(u'\n', QLatin1String("<br>"));
    text.replace(u'\r', QLatin1String("<br>"));
}

void MarkdownParser::makeLink(QString &text, const QString &linkColor) const
{
    // Every link has a dot in it.
    if (!text.contains(u'.'))
        return;
    const QByteArray utf8 = text.toUtf8();
    const QByteArray style = "color: " + markdown::escapeAttribute(linkColor).toUtf8();
    QByteArray result;
    qsizetype copied = 0;
    for (const LinkMatch &match : Utils::linkScanner().matches(utf8)) {
        if (!isLink(utf8, match))
            continue;
        result += utf8.mid(copied, match.whole().start - copied);
        result += anchorOf(utf8, match, style);
        copied = match.end();
    }
    // An anchor always adds bytes, so an empty result means that no match was accepted and the
    // text can stay untouched.
    if (result.isEmpty())
        return;
    result += utf8.mid(copied);
    text = QString::fromUtf8(result);
}

void MarkdownParser::makeEmoji(QString &text) const
{
    if (m_emojiAliases.isEmpty())
        return;
    static const QRegularExpression shortcode(QStringLiteral("(:)(.+)(:)"));
    // An alias that is not in the table gives a null string, which replaceMatches takes as "leave
    // it", so an unknown shortcode stays as typed.
    text = markdown::rewriteText(text, markdown::Anchors::Rewrite, [this](QStringView run) {
        return replaceMatches(run, shortcode, [this](const QRegularExpressionMatch &match) {
            return m_emojiAliases.value(match.captured(2).toLower());
        });
    });
}

void MarkdownParser::makeHighlight(QString &text) const
{
    if (m_highlightedText.isEmpty() || !m_highlightPattern.isValid())
        return;
    // HexRgb leaves out the alpha, so the mark is opaque whatever the colour's transparency,
    // unlike the background of code.
    const QString marked = QLatin1String("<span style='background-color: ")
        + m_highlightColor.name(QColor::HexRgb) + QLatin1String("'>\\1</span>");
    text = markdown::rewriteText(text, markdown::Anchors::Keep, [&](QStringView run) {
        return run.toString().replace(m_highlightPattern, marked);
    });
}
