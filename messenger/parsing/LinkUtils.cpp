#include "messenger/parsing/LinkUtils.h"

#include "messenger/parsing/LinkScanner.h"
#include "messenger/parsing/TopDomainTable.h"

#include <QRegularExpression>
#include <QUrl>

#include <re2/re2.h>

#include <string_view>
#include <unordered_set>

namespace Utils {

namespace {

// The domain pattern, (?<![\w$\-_%=.])(?:([a-zA-Z]+)://)?((?:[A-Za-zА-ЯЁа-яё0-9\-_]+\.){1,10}
// ([A-Za-zрф\-\d]{2,22})(:\d+)?) with \w and \d in ASCII, read by hand for short texts: its
// classes, and the top-level domain (group 3) of the first match as a Perl-compatible engine
// finds it.
bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The look-behind's class: a host starts after none of these.
bool precedesNoHost(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'$' || c == u'-' || c == u'%'
        || c == u'=' || c == u'.';
}

// A label's characters: ASCII letters and digits, "-", "_", А-Я, а-я, Ё and ё.
bool isLabelCharacter(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'
        || (c >= u'\u0410' && c <= u'\u044F') || c == u'\u0401' || c == u'\u0451';
}

// A top-level domain's characters: ASCII letters and digits, "-", р and ф.
bool isTopDomainCharacter(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'\u0440' || c == u'\u0444';
}

constexpr int kMaxLabels = 10;
constexpr qsizetype kMinTopDomain = 2;
constexpr qsizetype kMaxTopDomain = 22;

// The top-level domain of a host from position start: as many labels closed by a full stop as
// there are (ten at most), then the longest run of top-level characters after the last of them;
// one label fewer while that run is too short. Null when no number of labels gives one.
QStringView hostTopDomain(QStringView text, qsizetype start)
{
    qsizetype afterLabel[kMaxLabels];
    int labels = 0;
    for (qsizetype at = start; labels < kMaxLabels;) {
        qsizetype end = at;
        while (end < text.size() && isLabelCharacter(text.at(end).unicode()))
            ++end;
        if (end == at || end == text.size() || text.at(end) != u'.')
            break;
        at = end + 1;
        afterLabel[labels++] = at;
    }
    while (labels > 0) {
        const qsizetype from = afterLabel[--labels];
        qsizetype end = from;
        while (end < text.size() && end - from < kMaxTopDomain
               && isTopDomainCharacter(text.at(end).unicode()))
            ++end;
        if (end - from >= kMinTopDomain)
            return text.sliced(from, end - from);
    }
    return {};
}

// The first match's top-level domain: from each place the look-behind allows, the host after a
// scheme, then the host without one.
QStringView firstTopDomain(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (start > 0 && precedesNoHost(text.at(start - 1).unicode()))
            continue;
        qsizetype letters = start;
        while (letters < text.size() && isAsciiLetter(text.at(letters).unicode()))
            ++letters;
        if (letters > start && text.sliced(letters).startsWith(QLatin1String("://"))) {
            const QStringView found = hostTopDomain(text, letters + 3);
            if (!found.isNull())
                return found;
        }
        const QStringView found = hostTopDomain(text, start);
        if (!found.isNull())
            return found;
    }
    return {};
}

// The domain pattern on an automaton, for long texts, where reading it by hand would read a
// long word again from each of its letters when a full stop comes after it. RE2 has no
// look-behind, so the match takes the character before the host (or the start of the text)
// first, which leaves the first match where the look-behind puts it.
const RE2 &automatonDomainPattern()
{
    static const RE2 pattern = [] {
        RE2::Options options;
        options.set_log_errors(false);
        return RE2("(?:^|[^\\w$\\-_%=.])(?:([a-zA-Z]+)://)?((?:[A-Za-zА-ЯЁа-яё0-9\\-_]+\\.){1,10}"
                   "([A-Za-zрф\\-\\d]{2,22})(:\\d+)?)",
                   options);
    }();
    return pattern;
}

// Up to this length (that of most links) the pattern is read by hand, whose worst case, a host
// tried from every letter of a long word, stays small; the automaton reads longer texts.
constexpr qsizetype kByHandLength = 128;

// Views of the table's static names: looked up without making a string.
const std::unordered_set<std::string_view> &topDomains()
{
    static const std::unordered_set<std::string_view> table(
        TopDomainTable::names, TopDomainTable::names + TopDomainTable::count);
    return table;
}

// Whether the table holds topDomain lower-cased. Its names are ASCII, and lower-casing leaves a
// character outside ASCII outside it: such a domain is not looked up.
bool isListedTopDomain(QStringView topDomain)
{
    char lower[64];
    if (topDomain.isEmpty() || topDomain.size() > qsizetype(sizeof lower))
        return false;
    for (qsizetype i = 0; i < topDomain.size(); ++i) {
        const char16_t c = topDomain.at(i).unicode();
        if (c > 0x7F)
            return false;
        lower[i] = char(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    return topDomains().count(std::string_view(lower, size_t(topDomain.size()))) > 0;
}

// use called with the top-level domain of the first host in text, empty when there is none.
template<typename Use>
auto withTopDomain(const QString &text, Use use)
{
    if (text.size() <= kByHandLength)
        return use(firstTopDomain(text));
    const QByteArray utf8 = text.toUtf8();
    re2::StringPiece topDomain;
    const QString found = RE2::PartialMatch(re2::StringPiece(utf8.constData(), size_t(utf8.size())),
                                            automatonDomainPattern(), nullptr, nullptr, &topDomain)
        ? QString::fromUtf8(topDomain.data(), qsizetype(topDomain.size()))
        : QString();
    return use(QStringView(found));
}

// The link pattern in the parts its scanner takes: a leading "@", a bracketed label with the "("
// after it, and the address with its trailing punctuation. Plain characters, so that they are
// there whichever static of another file asks for the pattern first.
constexpr char kLinkPrefix[] = "(@)?";
constexpr char kLinkLabel[] = "\\[(.+)\\](\\()";
constexpr char kLinkLabelClose[] = "\\]\\(";
// "A-z" takes in the six ASCII characters between "Z" and "a" on purpose: the pattern is the one
// every client of the network matches with.
constexpr char kLinkAddress[]
    = "((?:(https?):\\/\\/)?(?:www\\.)?(?:[-а-яёA-z0-9]+\\.)+([а-яёA-z]{2,18})"
      "(?:[-А-Яа-яA-Za-z0-9._~:\\/\\?#\\[\\]@!$&'()\\*\\+,;=%]+)?)\\b([,.);\\]!?]*)";

} // namespace

QString linkPattern()
{
    return QString::fromUtf8(kLinkPrefix) + QStringLiteral("(?:") + QString::fromUtf8(kLinkLabel)
        + QStringLiteral(")?") + QString::fromUtf8(kLinkAddress);
}

const vorlane::LinkScanner &linkScanner()
{
    static const vorlane::LinkScanner scanner(
        QString::fromUtf8(kLinkPrefix),
        {'[', QString::fromUtf8(kLinkLabel), QString::fromUtf8(kLinkLabelClose)},
        QString::fromUtf8(kLinkAddress));
    return scanner;
}

QStringList getUrlsFromText(const QString &text)
{
    QStringList links;
    // Every link has a dot in it.
    if (!text.contains(u'.'))
        return links;
    const QByteArray utf8 = text.toUtf8();
    for (const vorlane::LinkMatch &match : linkScanner().matches(utf8, true)) {
        const QString candidate = QString::fromUtf8(
            QByteArrayView(utf8).sliced(match.whole().start, match.whole().size));
        if (hasValidTopDomain(candidate))
            links.append(candidate);
    }
    return links;
}

QString topDomainFromUrl(const QString &text)
{
    return withTopDomain(text, [](QStringView topDomain) { return topDomain.toString(); });
}

bool validTopDomain(const std::string &topDomain)
{
    return topDomains().count(topDomain) > 0;
}

bool hasValidTopDomain(const QString &candidate)
{
    return withTopDomain(candidate, isListedTopDomain);
}

namespace {

// A web address as a link's text or target has it; an invalid URL when it is none: one word
// with a host whose top-level domain is real. A text without a scheme takes scheme.
QUrl webAddress(const QString &text, const QString &scheme)
{
    static const QRegularExpression schemePrefix(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(blank))
        return {};
    const QUrl url(
        schemePrefix.match(trimmed).hasMatch() ? trimmed : scheme + QStringLiteral("://") + trimmed,
        QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !hasValidTopDomain(url.host()))
        return {};
    return url;
}

// The parts of an address that tell where it leads, in one comparable text.
QString addressKey(const QUrl &url)
{
    QString host = url.host(QUrl::EncodeUnicode).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    const int defaultPort = url.scheme() == QLatin1String("http") ? 80 : 443;
    QString path = url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash)
                       .path(QUrl::FullyEncoded);
    if (path == QLatin1String("/"))
        path.clear();
    return url.scheme().toLower() + QStringLiteral("://") + url.userInfo(QUrl::FullyEncoded)
        + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(url.port(defaultPort)) + path
        + QLatin1Char('?') + url.query(QUrl::FullyEncoded) + QLatin1Char('#')
        + url.fragment(QUrl::FullyEncoded);
}

} // namespace

bool linkTextMisleads(const QString &text, const QString &target)
{
    const QUrl opened = webAddress(target, QStringLiteral("https"));
    const QUrl shown
        = webAddress(text, opened.isValid() ? opened.scheme() : QStringLiteral("https"));
    if (!shown.isValid())
        return false;
    return !opened.isValid() || addressKey(shown) != addressKey(opened);
}

} // namespace Utils
