#include "messenger/parsing/LinkUtils.h"

#include "messenger/parsing/TopDomainTable.h"

#include <QRegularExpression>

#include <unordered_set>

namespace Utils {

namespace {

// Groups: 1 "@", 2 bracketed label, 3 "(" after it, 4 address, 5 scheme, 6 top-level domain,
// 7 trailing punctuation. "A-z" takes in the six ASCII characters between "Z" and "a" on purpose:
// the pattern is the one every client of the network matches with.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(QString::fromUtf8(
        "(@)?(?:\\[(.+)\\](\\())?((?:(https?):\\/\\/)?(?:www\\.)?(?:[-а-яёA-z0-9]+\\.)+"
        "([а-яёA-z]{2,18})(?:[-А-Яа-яA-Za-z0-9._~:\\/\\?#\\[\\]@!$&'()\\*\\+,;=%]+)?)\\b"
        "([,.);\\]!?]*)"));
    return pattern;
}

// Groups: 1 scheme, 2 host with port, 3 top-level domain, 4 port. The look-behind starts a host
// only after a character that cannot precede one.
const QRegularExpression &domainPattern()
{
    static const QRegularExpression pattern(QString::fromUtf8(
        "(?<![\\w\\$\\-\\_%=\\.])(?:([a-zA-Z]+)://)?((?:[A-Za-zА-ЯЁа-яё0-9\\-\\_]+\\.){1,10}"
        "([A-Za-zрф\\-\\d]{2,22})(\\:\\d+)?)"));
    return pattern;
}

const std::unordered_set<std::string> &topDomains()
{
    static const std::unordered_set<std::string> table(
        TopDomainTable::names, TopDomainTable::names + TopDomainTable::count);
    return table;
}

} // namespace

QStringList getUrlsFromText(const QString &text)
{
    QStringList links;
    for (auto it = linkPattern().globalMatch(text); it.hasNext();) {
        const QString candidate = it.next().captured(0);
        if (validTopDomain(topDomainFromUrl(candidate).toLower().toStdString()))
            links.append(candidate);
    }
    return links;
}

QString topDomainFromUrl(const QString &text)
{
    const QRegularExpressionMatch match = domainPattern().match(text);
    return match.hasMatch() ? match.captured(3) : QString();
}

bool validTopDomain(const std::string &topDomain)
{
    return topDomains().count(topDomain) > 0;
}

} // namespace Utils
