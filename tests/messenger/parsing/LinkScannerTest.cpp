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
