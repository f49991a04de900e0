// Base64 helpers, the JSON log renderer, link extraction, links whose text shows another address,
// and the top-level-domain table.

#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/LogJsonFmt.h"
#include "messenger/parsing/TopDomainTable.h"

#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// A digest whose standard Base64 holds "+" and "/".
QByteArray digestWithSpecials()
{
    // Hashes the decimal text of 0, 1, 2 and so on until a digest qualifies. The loop has no upper
    // bound but ends quickly, since roughly a quarter of SHA-256 digests have both characters in
    // their Base64 text. Nothing is random, so each run gets the same digest.
    for (int i = 0;; ++i) {
        const QByteArray digest
            = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256);
        const QByteArray text = digest.toBase64();
        if (text.contains('+') && text.contains('/'))
            return digest;
    }
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each slot with the one of the
// same name plus "_data": the first fills a table, the second runs once for each row. A renamed
// slot needs its partner renamed too, or the rows are no longer fed to it.
class TextHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void decodeBase64_data();
    void decodeBase64();
    void hashForms();
    void logJsonFmt();
    void links_data();
    void links();
    void misleadingLinkTexts_data();
    void misleadingLinkTexts();
    void topDomainFromUrl_data();
    void topDomainFromUrl();
    void tableRows_data();
    void tableRows();
    void tableForm();
};

void TextHelpersTest::decodeBase64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    // The four characters stand for 62, 63, 62, 63, or the bits 111110 111111 111110 111111, which
    // regroup into the bytes fb ff bf. The next row spells the same four values in the URL-safe
    // alphabet and so expects the same bytes.
    QTest::newRow("standard") << u"+/+/"_s << QByteArray::fromHex("fbffbf");
    QTest::newRow("URL-safe") << u"-_-_"_s << QByteArray::fromHex("fbffbf");
    // Three characters carry 18 bits: two whole bytes, "a" and "b", and two left-over bits that
    // are dropped.
    QTest::newRow("no padding") << u"YWI"_s << QByteArray("ab");
    QTest::newRow("space: URL-safe step skips it") << u"YW Jj"_s << QByteArray("abc");
    // "+" and "/" are skipped by the URL-safe step and add nothing.
    QTest::newRow("mixed alphabets")
        << u"YW+J/j-A"_s << QByteArray::fromBase64("YWJj-A", QByteArray::Base64UrlEncoding);
    // The "=" is skipped and does not end the input, so the "j" behind it still counts: "YWj"
    // gives the two bytes "ah".
    QTest::newRow("= third of four")
        << u"YW=j"_s << QByteArray::fromBase64("YWj", QByteArray::Base64UrlEncoding);
    // Here too the "=" inside the text is dropped; the four characters left decode to "abc".
    QTest::newRow("= in a length not of four")
        << u"YWJ=j"_s << QByteArray::fromBase64("YWJj", QByteArray::Base64UrlEncoding);
    QTest::newRow("nothing of the alphabet") << u"%%%%"_s << QByteArray();
}

void TextHelpersTest::decodeBase64()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Utils::decodeBase64(text), bytes);
    // Runs the row again through UTF-8 bytes, so text and byte input are held to the same result.
    QCOMPARE(Utils::decodeBase64(text.toUtf8()), bytes);
}

// Checks that one digest keeps its identity across both alphabets and with or without padding. It
// needs a digest with "+" and "/": without them the standard and the URL-safe text would be equal,
// and the normalizing calls could pass by returning their input.
void TextHelpersTest::hashForms()
{
    const QByteArray digest = digestWithSpecials();
    const QByteArray standard = digest.toBase64();
    const QByteArray urlSafe = digest.toBase64(QByteArray::Base64UrlEncoding);
    QCOMPARE(Utils::decodeBase64(standard), digest);
    QCOMPARE(Utils::decodeBase64(urlSafe), digest);
    QVERIFY(Utils::isSameBase64(QString::fromLatin1(standard), QString::fromLatin1(urlSafe)));
    QCOMPARE(Utils::normalizeBase64(urlSafe), standard);
    QCOMPARE(Utils::normalizeBase64Url(standard), urlSafe);
    // 32 bytes make ten full groups of three and a last one of two, so the text has 11 * 4 = 44
    // characters and ends in a single "=".
    QVERIFY(urlSafe.endsWith('=') && urlSafe.size() == 44);
    QCOMPARE(Utils::normalizePkHash(standard), QString::fromLatin1(urlSafe));
    // Without its "=" the hash has 43 characters; normalizing has to put the padding back, so that
    // both spellings give one and the same string.
    QCOMPARE(Utils::normalizePkHash(QString::fromLatin1(urlSafe.chopped(1))),
             QString::fromLatin1(urlSafe));
    // An empty or undecodable hash equals nothing, not even another such one.
    QVERIFY(!Utils::isSameBase64(QString(), QString()));
    QVERIFY(!Utils::isSameBase64(u"%%%%"_s, u"!!"_s));
    // 40 characters decode to the first 30 bytes of the digest: a matching prefix is not enough.
    QVERIFY(!Utils::isSameBase64(QString::fromLatin1(standard),
                                 QString::fromLatin1(standard.left(40))));
    QCOMPARE(Utils::normalizePkHash(QString()), QString());
    QCOMPARE(Utils::normalizePkHash(u"not a hash"_s), QString());
    // This is well-formed Base64, but of 31 bytes, one short of a SHA-256 digest. The length has
    // to be checked as well as the alphabet.
    QCOMPARE(Utils::normalizePkHash(QByteArray(31, 'a').toBase64()), QString());
}

void TextHelpersTest::logJsonFmt()
{
    QCOMPARE(QByteArray(::logJsonFmt(QVariantMap())), QByteArray("{\n}\n"));
    // Text that does not parse gives an empty result. A null pointer would pass as well, because
    // QByteArray makes an empty array of it.
    QCOMPARE(QByteArray(::logJsonFmt(QByteArray("not json"))), QByteArray());
    QCOMPARE(QByteArray(::logJsonFmt(QByteArray("{\"a\":1}"))), QByteArray("{\n    \"a\": 1\n}\n"));
    const char *first = ::logJsonFmt(QJsonObject {{u"a"_s, 1}});
    // The function returns a bare pointer, so the text is copied before the next call. The
    // comparison below then does not rely on the first pointer still holding its old text.
    const QByteArray firstText(first);
    const char *second = ::logJsonFmt(QJsonObject {{u"b"_s, u"a longer value than before"_s}});
    QVERIFY(QByteArray(second) != firstText);
    QVERIFY(QByteArray(second).contains("longer"));
}

// Each row gives a text and the exact list expected from it. Whether a name counts as a link hangs
// on its last label being in the top-level-domain table, which is why "com" is found and "con" is
// not.
void TextHelpersTest::links_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("com between words")
        << u"go to kestrel.com now"_s << QStringList {u"kestrel.com"_s};
    QTest::newRow("con is no domain") << u"go to kestrel.con now"_s << QStringList();
    QTest::newRow("full stop kept")
        << u"Read https://heron.org/a."_s << QStringList {u"https://heron.org/a."_s};
    // The table holds lower-case names and refuses "COM", so the case has to be folded for the
    // look-up, while the link comes back as it was typed.
    QTest::newRow("upper-case domain") << u"KESTREL.COM"_s << QStringList {u"KESTREL.COM"_s};
    // The label, its brackets and the address come back together as one link.
    QTest::newRow("bracketed label") << u"see [the site](https://heron.org/x) here"_s
                                     << QStringList {u"[the site](https://heron.org/x)"_s};
    QTest::newRow("e-mail: the @ and the domain")
        << u"mail ann@heron.org today"_s << QStringList {u"@heron.org"_s};
    // The table lists this ending only in its ASCII form, "xn--p1ai", and tableRows() expects the
    // Cyrillic spelling to be refused, so no link is found.
    QTest::newRow("Cyrillic domain with path") << u"сайт.рф/путь"_s << QStringList();
    QTest::newRow("Cyrillic domain without path") << u"сайт.рф"_s << QStringList();
    QTest::newRow("Cyrillic domain, other ending") << u"сайт.укр/a"_s << QStringList();
    QTest::newRow("IPv4") << u"http://192.168.1.10/a"_s << QStringList();
    QTest::newRow("no dot") << u"http://localhost/a"_s << QStringList();
    QTest::newRow("file name") << u"open notes.txt please"_s << QStringList();
    QTest::newRow("23-character domain") << u"kestrel.abcdefghijklmnopqrstuvw"_s << QStringList();
    QTest::newRow("no link") << u"plain words"_s << QStringList();
    // Links come back in the order of the text, and repeated ones are kept.
    QTest::newRow("order and duplicates")
        << u"b.org a.net b.org"_s << QStringList {u"b.org"_s, u"a.net"_s, u"b.org"_s};
    QTest::newRow("withdrawn brand domain kept")
        << u"see x.bentley"_s << QStringList {u"x.bentley"_s};
    QTest::newRow("later addition") << u"see x.hotel"_s << QStringList();

    // 100 KB a peer can send to keep a backtracking search busy; found as a short text is.
    QTest::newRow("hostile: dotted letters") << u"a."_s.repeated(51200) << QStringList();
    QTest::newRow("hostile: dotted letters, then a link")
        << u"a."_s.repeated(51200) + u" b.org"_s << QStringList {u"b.org"_s};
    QTest::newRow("hostile: dotted Cyrillic") << u"я."_s.repeated(51200) << QStringList();
    QTest::newRow("hostile: open brackets around a link") << u"["_s.repeated(50000) + u" x.com "_s
            + u"["_s.repeated(50000) << QStringList {u"x.com"_s};
    QTest::newRow("hostile: labels without an address")
        << u"[a]("_s.repeated(25600) + u" b.org"_s << QStringList {u"b.org"_s};
    // Lines of a million characters that made the search read the rest of the line once per
    // match, or the rest of a window once per label that never closes.
    const QString labelled = u"[http://a.b](http://a.b) "_s;
    // One labelled link has 25 characters, so the line repeats it 41943 times. The ending "b" is
    // no top-level domain, as tableForm() demands at least two characters of each name, and
    // nothing may be found.
    QTest::newRow("hostile: labelled links without a domain")
        << labelled.repeated(1024 * 1024 / labelled.size()) << QStringList();
    const QString linksAndNames = u"see https://example.com/x and www.test1.org "_s;
    // Each unit has 44 characters, which gives 23831 repeats and 47662 expected links, the two of
    // each unit in turn.
    const int pairs = 1024 * 1024 / int(linksAndNames.size());
    QStringList pairLinks;
    for (int i = 0; i < pairs; ++i)
        pairLinks << u"https://example.com/x"_s << u"www.test1.org"_s;
    QTest::newRow("hostile: links and names") << linksAndNames.repeated(pairs) << pairLinks;
    // A label without its closing bracket is no labelled link: the word is taken as a plain link,
    // with the bracket in front.
    QTest::newRow("hostile: labels that never close")
        << u"[a.com "_s.repeated(150000) << QStringList(150000, u"[a.com"_s);
    // One candidate past the search window, whose domain check read the rest of it again from
    // each Cyrillic letter before a full stop.
    QTest::newRow("hostile: a long word before a full stop")
        << u"а.бб/"_s + u"бa"_s.repeated(32000) + u". b.org"_s << QStringList {u"b.org"_s};
    const QStringList manyLinks(5000, u"kestrel.com/a"_s);
    QTest::newRow("hostile: many links") << manyLinks.join(u' ') << manyLinks;
    // Past the scanner's search window a link runs to the next white space.
    const QString longLink = u"https://kestrel.com/"_s + u"a"_s.repeated(100 * 1024);
    // The long link must come back whole, and the search must go on behind it to find the second
    // one.
    QTest::newRow("long link") << u"see "_s + longLink + u" and b.org"_s
                               << QStringList {longLink, u"b.org"_s};
}

void TextHelpersTest::links()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QCOMPARE(Utils::getUrlsFromText(text), links);
}

void TextHelpersTest::misleadingLinkTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("misleads");
    // Another address shown than opened.
    QTest::newRow("another host") << u"https://mybank.com"_s << u"https://evil.com/login"_s << true;
    QTest::newRow("another host, no scheme shown")
        << u"mybank.com"_s << u"https://evil.com"_s << true;
    // Whatever stands before the "@" is user information; the host that opens is evil.com.
    QTest::newRow("the shown host as user name")
        << u"https://mybank.com"_s << u"https://mybank.com@evil.com/"_s << true;
    QTest::newRow("a sub-domain of another")
        << u"mybank.com"_s << u"https://mybank.com.evil.com"_s << true;
    // The first letter of the shown host is the Cyrillic U+0430, so the two hosts differ although
    // they look alike.
    QTest::newRow("a look-alike letter")
        << u"https://аpple.com"_s << u"https://apple.com"_s << true;
    QTest::newRow("another path") << u"mybank.com/pay"_s << u"https://mybank.com/steal"_s << true;
    QTest::newRow("another port") << u"https://mybank.com"_s << u"https://mybank.com:8443"_s
                                  << true;
    // A shown "https" must be kept by the target. Where no scheme is shown, as in the row with
    // surrounding spaces, an "http" target is accepted.
    QTest::newRow("https shown, http opened")
        << u"https://mybank.com"_s << u"http://mybank.com"_s << true;
    QTest::newRow("an address for a target that is none")
        << u"https://mybank.com"_s << u"javascript:alert(1)"_s << true;
    // The same address, written another way.
    QTest::newRow("the target itself")
        << u"https://example.org/a?b=c"_s << u"https://example.org/a?b=c"_s << false;
    QTest::newRow("without the scheme")
        << u"example.org/docs"_s << u"https://example.org/docs"_s << false;
    QTest::newRow("case and a trailing slash")
        << u"HTTPS://Example.ORG/"_s << u"https://example.org"_s << false;
    QTest::newRow("www. and the default port")
        << u"www.example.org"_s << u"https://example.org:443/"_s << false;
    QTest::newRow("surrounding spaces") << u" example.org "_s << u"http://example.org"_s << false;
    // No address shown at all.
    QTest::newRow("words") << u"our docs"_s << u"https://evil.com"_s << false;
    QTest::newRow("a version") << u"v1.2"_s << u"https://evil.com"_s << false;
    QTest::newRow("a file name") << u"report.pdf"_s << u"https://evil.com/report.pdf"_s << false;
    QTest::newRow("empty") << QString() << u"https://evil.com"_s << false;
}

void TextHelpersTest::misleadingLinkTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(bool, misleads);
    QCOMPARE(Utils::linkTextMisleads(text, target), misleads);
}

void TextHelpersTest::topDomainFromUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("topDomain");
    // The ending is taken from the host: neither the port nor the dot in the path "a.b" may
    // disturb it.
    QTest::newRow("host, port and path") << u"https://www.heron.org:8080/a.b/c"_s << u"org"_s;
    // The ending is only cut out here, not looked up: it is returned although the table does not
    // hold it in this spelling.
    QTest::newRow("Cyrillic") << u"сайт.рф/путь"_s << u"рф"_s;
    // The last label has 23 letters, "a" to "w"; the result stops after 22, at "v".
    QTest::newRow("longer than 22")
        << u"a.abcdefghijklmnopqrstuvw"_s << u"abcdefghijklmnopqrstuv"_s;
    QTest::newRow("none") << u"nothing"_s << QString();
}

void TextHelpersTest::topDomainFromUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, topDomain);
    const QString found = Utils::topDomainFromUrl(text);
    QCOMPARE(found, topDomain);
    // QCOMPARE takes a null and an empty string as equal, so the null result for a text without an
    // ending needs a check of its own.
    QCOMPARE(found.isNull(), topDomain.isNull());
}

void TextHelpersTest::tableRows_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("present");
    // Besides ordinary names the list holds the first and the last entry of the table and one of
    // 24 characters, the longest that tableForm() allows.
    for (const char *name :
         {"com", "aaa", "aarp", "abb", "abbott", "abbvie", "abc", "arpa", "bentley", "goo",
          "lancaster", "xn--p1ai", "zone", "zuerich", "zw", "xn--vermgensberatung-pwb",
          "xn--vermgensberater-ctb", "xn--clchc0ea0b2g2a9gcd"})
        QTest::newRow(name) << QByteArray(name) << true;
    // "COM" shows that the look-up itself does not fold case. The escaped bytes are the UTF-8 form
    // of the Cyrillic ending whose ASCII form, "xn--p1ai", is present.
    for (const char *name : {"con", "COM", "hotel", "merck", "web", "onion", "abarth", "localhost",
                             "example", "test", "invalid", "yu", "\xd1\x80\xd1\x84"})
        QTest::newRow(name) << QByteArray(name) << false;
}

void TextHelpersTest::tableRows()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, present);
    QCOMPARE(Utils::validTopDomain(name.toStdString()), present);
}

void TextHelpersTest::tableForm()
{
    using Utils::TopDomainTable::count;
    using Utils::TopDomainTable::names;
    QVERIFY(count > 1400);
    int twoLetters = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray name(names[i]);
        QVERIFY2(name.size() >= 2 && name.size() <= 24, names[i]);
        QVERIFY2(name == name.toLower(), names[i]);
        for (char c : name)
            QVERIFY2((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-', names[i]);
        // Strictly ascending byte order rules out duplicates as well as misplaced names. A new
        // entry has to go to its sorted place, not to the end.
        if (i > 0)
            QVERIFY2(std::strcmp(names[i - 1], names[i]) < 0, names[i]);
        twoLetters += name.size() == 2;
    }
    // An exact count, so a two-letter name added to or lost from the table fails here even when
    // the order is still right.
    QCOMPARE(twoLetters, 248);
    QCOMPARE(QByteArray(names[0]), QByteArray("aaa"));
    QCOMPARE(QByteArray(names[count - 1]), QByteArray("zw"));
}

VORLANE_TEST_MAIN(TextHelpersTest)
#include "TextHelpersTest.moc"
