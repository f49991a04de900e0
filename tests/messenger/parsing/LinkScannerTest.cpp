// The link pattern's linear-time scanner against the Perl-compatible engine the pattern was
// written for (LinkReference.h), on many random texts made of the characters it cares about:
// every match with all seven groups, and the links found.

#include "LinkReference.h"

#include "messenger/parsing/LinkScanner.h"
#include "messenger/parsing/LinkUtils.h"

#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTexts = 6000;

QString randomText(QRandomGenerator &random, const QStringList &pieces, int maxPieces)
{
    QString text;
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

// Every match with its groups and its flag, as one comparable text.
QByteArray spansOf(const QList<vorlane::LinkMatch> &matches)
{
    QByteArray out;
    for (const vorlane::LinkMatch &match : matches) {
        for (const vorlane::LinkMatch::Range &group : match.groups)
            out += QByteArray::number(group.start) + '+' + QByteArray::number(group.size) + ' ';
        out += match.tooLong ? "long|" : "|";
    }
    return out;
}

QByteArray shown(const QString &text)
{
    QString escaped = text.left(200);
    escaped.replace(u'\n', "\\n"_L1).replace(u'\r', "\\r"_L1);
    return escaped.toUtf8();
}

} // namespace

class LinkScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void patternCompiles()
    {
        QVERIFY(QRegularExpression(Utils::linkPattern()).isValid());
        QVERIFY(Utils::linkScanner().isValid());
    }

    void sameAsReference_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("maxPieces");
        const QStringList address {
            u"a"_s, u"bc"_s, u"com"_s, u"www."_s,       u"http://"_s, u"https://"_s, u"ftp://"_s,
            u"."_s, u"."_s,  u"/"_s,   u"]("_s,         u")"_s,       u"@"_s,        u","_s,
            u"!"_s, u"?"_s,  u";"_s,   u"-"_s,          u"_"_s,       u"б"_s,        u"ё"_s,
            u"Я"_s, u"Ё"_s,  u" "_s,   u"'"_s,          u"\""_s,      u"\r"_s,       u"`"_s,
            u"^"_s, u"\\"_s, u":"_s,   u"#"_s,          u"&"_s,       u"é"_s,        u"1"_s,
            u"%"_s, u"="_s,  u"~"_s,   u"\U0001F600"_s,
        };
        const QStringList hosts {u"a.com"_s, u"x.ru"_s, u"[l](b.org"_s, u"a.b.c"_s,
                                 u"kestrel.net"_s};
        QTest::newRow("short texts")
            << address + hosts + hosts + QStringList {u"["_s, u"]"_s, u"("_s, u"\n"_s} << 14;
        // Lines longer than a search window, with no label to stretch a match across them.
        QTest::newRow("long lines") << address + QStringList {u" a.com/x "_s, u" ru.ru "_s} << 3000;
    }

    void sameAsReference()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, maxPieces);
        QRandomGenerator random(5);
        const int texts = maxPieces > 100 ? 30 : kTexts;
        int matched = 0;
        int links = 0;
        for (int i = 0; i < texts; ++i) {
            const QString text = randomText(random, pieces, maxPieces);
            const QString expected = linkreference::referenceSpans(text);
            matched += expected.count(u'|');
            QVERIFY2(linkreference::scannedSpans(text) == expected, shown(text).constData());
            const QStringList found = linkreference::referenceLinks(text);
            links += found.size();
            QVERIFY2(Utils::getUrlsFromText(text) == found, shown(text).constData());
        }
        // The texts exercise the pattern and the domain check.
        QVERIFY(matched > texts / 4);
        QVERIFY(links > texts / 20);
    }

    // A candidate longer than a search window is reported as one, and the scan goes on after
    // the white space that ends it.
    void overlongCandidate()
    {
        const QByteArray longLink
            = "https://example.com/" + QByteArray(3 * vorlane::LinkScanner::kWindow, 'a');
        const QByteArray text = "see " + longLink + " and b.org";
        const QList<vorlane::LinkMatch> matches = Utils::linkScanner().matches(text);
        QCOMPARE(matches.size(), 2);
        QVERIFY(matches.at(0).tooLong);
        QCOMPARE(matches.at(0).whole().start, 4);
        QCOMPARE(matches.at(0).end(), 4 + longLink.size());
        QVERIFY(!matches.at(1).tooLong);
        QCOMPARE(text.mid(matches.at(1).whole().start, matches.at(1).whole().size), "b.org");
    }

    // The domain pattern read by hand, and on an automaton with the character before a host taken
    // by the match, finds the top-level domain the look-behind of the Perl-compatible engine
    // finds. Blanks before a text make it long enough for the automaton; they hold no host and
    // may precede one.
    void topDomainSameAsReference()
    {
        QStringList pieces {u"a"_s,          u"bc"_s,    u"org"_s,  u"."_s,    u"."_s,
                            u"://"_s,        u"http"_s,  u":8"_s,   u"1"_s,    u"-"_s,
                            u"_"_s,          u"$"_s,     u"%"_s,    u"="_s,    u" "_s,
                            u"/"_s,          u"рф"_s,    u"сайт"_s, u"ё"_s,    u"Ё"_s,
                            u"Я"_s,          u"é"_s,     u"["_s,    u"@"_s,    u"\n"_s,
                            u"\U0001F600"_s, u"a.org"_s, u"x.рф"_s, u"www."_s, u"a.b."_s};
        // A run of letters longer than a top-level domain may be.
        pieces.append(u"abcdefghijklmnopqrstuvwxy"_s);
        QRandomGenerator random(7);
        int found = 0;
        for (int i = 0; i < kTexts; ++i) {
            const QString text = QString(i % 2 ? 200 : 0, u' ') + randomText(random, pieces, 16);
            const QString expected = linkreference::referenceTopDomain(text);
            found += !expected.isNull();
            const QString topDomain = Utils::topDomainFromUrl(text);
            QVERIFY2(topDomain == expected && topDomain.isNull() == expected.isNull(),
                     shown(text.trimmed()).constData());
        }
        QVERIFY2(found > kTexts / 4, QByteArray::number(found).constData());
    }

    // The link scanner made from its parts skips the full pattern where no label can close; on
    // long lines of labels, closes and links it finds what the full pattern finds in every window.
    void sameAsFullPatternOnLongLines_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("maxPieces");
        const QStringList near {u"["_s, u"]("_s,      u"a.com"_s, u"x"_s, u"бб"_s,        u"а.бб"_s,
                                u"@"_s, u"http://"_s, u"."_s,     u"/"_s, u")"_s,         u"_"_s,
                                u"^"_s, u"a"_s,       u"b.org"_s, u"ё"_s, u"[l](b.org)"_s};
        QTest::newRow("spaced") << near + QStringList {u" "_s, u" "_s, u"\n"_s} << 4000;
        QTest::newRow("dense") << near + QStringList {u" "_s} << 4000;
        QTest::newRow("few closes")
            << QStringList {u"[a.com "_s, u"[a.com "_s, u"[a.com "_s, u"a.com "_s, u"]("_s} << 1500;
        QTest::newRow("Cyrillic") << QStringList {u"а.бб"_s, u"]("_s, u"["_s, u"б"_s, u"a.com"_s}
                                  << 3000;
    }

    void sameAsFullPatternOnLongLines()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, maxPieces);
        const vorlane::LinkScanner full(Utils::linkPattern());
        QVERIFY(full.isValid());
        QRandomGenerator random(11);
        int matched = 0;
        for (int i = 0; i < 60; ++i) {
            const QByteArray text = randomText(random, pieces, maxPieces).toUtf8();
            const QByteArray expected = spansOf(full.matches(text));
            matched += expected.count('|');
            QVERIFY2(spansOf(Utils::linkScanner().matches(text)) == expected,
                     shown(QString::fromUtf8(text)).constData());
        }
        QVERIFY(matched > 60);
    }

    // A label whose close lies past what earlier searches of the line have read: its address is
    // found as the label's, as the full pattern finds it.
    void labelClosingFarAhead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("after many links") << QByteArray("[a.com ").repeated(100) + "](b.org) c.net";
        QTest::newRow("after a long word") << "[a.com " + QByteArray(1500, 'x') + "](b.org)";
        QTest::newRow("in the next window") << QByteArray("[a.com ").repeated(400) + "[x](b.org)";
    }

    void labelClosingFarAhead()
    {
        QFETCH(QByteArray, text);
        const QList<vorlane::LinkMatch> matches = Utils::linkScanner().matches(text);
        QCOMPARE(spansOf(matches),
                 spansOf(vorlane::LinkScanner(Utils::linkPattern()).matches(text)));
        const auto labelled
            = std::find_if(matches.cbegin(), matches.cend(), [&](const auto &match) {
                  const vorlane::LinkMatch::Range &address = match.groups[4];
                  return !match.groups[2].isEmpty()
                      && text.mid(address.start, address.size) == "b.org";
              });
        QVERIFY(labelled != matches.cend());
    }

    void invalidPattern()
    {
        QVERIFY(!vorlane::LinkScanner(u"(unclosed"_s).isValid());
        // Another number of groups than the link pattern's.
        QVERIFY(!vorlane::LinkScanner(u"(a)\\.(com)"_s).isValid());
        QVERIFY(vorlane::LinkScanner(u"(a)\\.(com)"_s).matches("a.com").isEmpty());
    }
};

VORLANE_TEST_MAIN(LinkScannerTest)
#include "LinkScannerTest.moc"
