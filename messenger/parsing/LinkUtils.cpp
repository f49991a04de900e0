#include "messenger/parsing/LinkUtils.h"

#include "messenger/parsing/LinkScanner.h"
#include "messenger/parsing/TopDomainTable.h"

#include <QRegularExpression>

#include <unordered_set>

namespace Utils {

namespace {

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

QString linkPattern()
{
    // "A-z" takes in the six ASCII characters between "Z" and "a" on purpose: the pattern is the
    // one every client of the network matches with.
    return QString::fromUtf8(
        "(@)?(?:\\[(.+)\\](\\())?((?:(https?):\\/\\/)?(?:www\\.)?(?:[-а-яёA-z0-9]+\\.)+"
        "([а-яёA-z]{2,18})(?:[-А-Яа-яA-Za-z0-9._~:\\/\\?#\\[\\]@!$&'()\\*\\+,;=%]+)?)\\b"
        "([,.);\\]!?]*)");
}

const vorlane::LinkScanner &linkScanner()
{
    static const vorlane::LinkScanner scanner(linkPattern());
    return scanner;
}

QStringList getUrlsFromText(const QString &text)
{
    QStringList links;
    // Every link has a dot in it.
    if (!text.contains(u'.'))
        return links;
    const QByteArray utf8 = text.toUtf8();
    for (const vorlane::LinkMatch &match : linkScanner().matches(utf8)) {
        const QString candidate
            = QString::fromUtf8(utf8.mid(match.whole().start, match.whole().size));
        if (hasValidTopDomain(candidate))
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

bool hasValidTopDomain(const QString &candidate)
{
    return validTopDomain(topDomainFromUrl(candidate).toLower().toStdString());
}

} // namespace Utils
