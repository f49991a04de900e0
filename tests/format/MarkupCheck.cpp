/*
 * Walks markup from left to right and accepts only tags that fit a fixed list of rules, then
 * checks anchor addresses and the pairing of tags. The answer is an empty string when nothing is
 * wrong and otherwise a description of the first problem. A separate function lists the anchor
 * addresses without judging them.
 */
#include "MarkupCheck.h"

#include <QRegularExpression>
#include <QUrl>

namespace markupcheck {

namespace {

// A rule uses either the literal or the pattern; an empty literal selects the pattern.
struct TagRule
{
    QString element; // empty for a void element
    bool closing;
    QString literal; // the tag as it stands, or
    QRegularExpression pattern; // the tag with its attributes

    bool matches(const QString &tag) const
    {
        return literal.isEmpty() ? pattern.match(tag).hasMatch() : tag == literal;
    }
};

const QList<TagRule> &tagRules()
{
    const auto literal = [](const char *element, bool closing) {
        const QString name = QString::fromLatin1(element);
        return TagRule {name, closing,
                        (closing ? QStringLiteral("</") : QStringLiteral("<")) + name + u'>',
                        QRegularExpression()};
    };
    const auto pattern = [](const char *element, const char *tag) {
        return TagRule {
            QString::fromLatin1(element), false, QString(),
            QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(tag)))};
    };
    // In an address "&" may stand for itself, but not as the start of "&lt;" or "&gt;". So
    // "?b=1&c=2" fits, and so does a final "&gt" without its ";".
    static const QList<TagRule> rules {
        literal("a", true),
        literal("span", true),
        pattern("a",
                "<a href='([^'\"<>&]*(?:&(?!lt;|gt;)[^'\"<>&]*)*)' style=\"color: [^'\"<>]*\" >"),
        pattern("span", "<span style=\"background-color:#[0-9a-f]{8};\">"),
        pattern("span", "<span style='background-color: #[0-9a-f]{6}'>"),
        literal("code", false),
        literal("code", true),
        literal("b", false),
        literal("b", true),
        literal("i", false),
        literal("i", true),
        literal("s", false),
        literal("s", true),
        TagRule {QString(), false, QStringLiteral("<br>"), QRegularExpression()},
    };
    return rules;
}

// http, https or no scheme: a host name, whose first ":" (a port, a path) follows a dot.
bool isSafeAddress(const QString &address)
{
    const QString lower = address.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return true;
    const qsizetype colon = lower.indexOf(u':');
    return colon < 0 || lower.left(colon).contains(u'.');
}

} // namespace

QString problemIn(const QString &markup, Nesting nesting)
{
    QStringList open;
    qsizetype position = 0;
    while (position < markup.size()) {
        const QChar c = markup.at(position);
        // The walk jumps over whole tags, so a ">" met here belongs to none and should have been
        // escaped.
        if (c == u'>')
            return QStringLiteral("a bare \">\" at %1").arg(position);
        if (c != u'<') {
            ++position;
            continue;
        }
        // The first ">" ends the tag even within a quoted value; such a cut tag then fits no rule.
        const qsizetype end = markup.indexOf(u'>', position);
        if (end < 0)
            return QStringLiteral("an unclosed tag at %1").arg(position);
        const QString tag = markup.mid(position, end + 1 - position);
        const auto &rules = tagRules();
        const auto rule = std::find_if(rules.cbegin(), rules.cend(),
                                       [&](const TagRule &r) { return r.matches(tag); });
        if (rule == rules.cend())
            return QStringLiteral("a foreign tag ") + tag;
        if (rule->element == QLatin1String("a") && !rule->closing) {
            const QString address = rule->pattern.match(tag).captured(1);
            if (!isSafeAddress(address))
                return QStringLiteral("an unsafe address ") + address;
        }
        // "<br>" has no element name, so it never waits for a closing tag.
        if (!rule->element.isEmpty()) {
            if (!rule->closing) {
                open.append(rule->element);
            } else if (nesting == Nesting::Strict) {
                // Strict requires the tag opened last to close first; Loose only requires an open
                // one of that name. "<b><i></b></i>" is a misplaced "</b>" for Strict and passes
                // as Loose.
                if (open.isEmpty() || open.last() != rule->element)
                    return QStringLiteral("a misplaced ") + tag;
                open.removeLast();
            } else if (!open.removeOne(rule->element)) {
                return QStringLiteral("a stray ") + tag;
            }
        }
        position = end + 1;
    }
    return open.isEmpty() ? QString() : QStringLiteral("unclosed ") + open.join(u' ');
}

QStringList anchorAddresses(const QString &markup)
{
    // This relies on href being the first attribute, in single quotes. Addresses come back as
    // written, in order and with repeats, so callers can compare counts.
    static const QRegularExpression anchor(QStringLiteral("<a href='([^']*)'"));
    QStringList addresses;
    for (auto it = anchor.globalMatch(markup); it.hasNext();)
        addresses.append(it.next().captured(1));
    return addresses;
}

} // namespace markupcheck
