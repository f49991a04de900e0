#include "PatternReference.h"

#include "format/LinkScanner.h"
#include "format/MarkdownParser.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

// The hand-written matchers and the link automaton against the Perl-compatible patterns they
// stand for, on many random texts made of the characters those patterns care about.
namespace {

constexpr int kTexts = 6000;

QString randomText(QRandomGenerator &random, const QStringList &pieces, int maxPieces = 14)
{
    QString text;
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

QByteArray shown(const QString &text, const patternreference::Outcome &outcome)
{
    QString escaped = text.left(200);
    escaped.replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    escaped.replace(u'\t', QLatin1String("\\t")).replace(u'\v', QLatin1String("\\v"));
    return (u'"' + escaped + QStringLiteral("\"\n  by hand:    ") + outcome.byHand.left(300)
            + QStringLiteral("\n  by pattern: ") + outcome.byPattern.left(300))
        .toUtf8();
}

#define COMPARE_OUTCOME(text, outcome) \
    do { \
        const patternreference::Outcome o = (outcome); \
        QVERIFY2(o.agrees(), shown(text, o).constData()); \
    } while (false)

} // namespace

class MarkdownPatternsTest : public QObject
{
    Q_OBJECT

private slots:
    void quoteLines()
    {
        const QStringList pieces {
            QStringLiteral("&gt;"), QStringLiteral("&gt;"), QStringLiteral(" "),
            QStringLiteral("\t"),   QStringLiteral("\n"),   QStringLiteral("\n"),
            QStringLiteral("\r"),   QStringLiteral("\v"),   QStringLiteral("a"),
            QStringLiteral("&g"),   QStringLiteral("t;")};
        QRandomGenerator random(1);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::quotes(text));
        }
    }

    void fences()
    {
        const QStringList pieces {QStringLiteral("`"), QStringLiteral("```"), QStringLiteral("\n"),
                                  QStringLiteral(" "), QStringLiteral("a"),   QStringLiteral("\t")};
        QRandomGenerator random(2);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::fence(text));
        }
    }

    void outerLineBreaks()
    {
        const QStringList pieces {QStringLiteral("<br>"), QStringLiteral("<br>"),
                                  QStringLiteral("\n"),   QStringLiteral("x"),
                                  QStringLiteral("<br"),  QStringLiteral("r>")};
        QRandomGenerator random(3);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::outerLineBreaks(text));
        }
    }

    void emphasis_data()
    {
        QTest::addColumn<QChar>("marker");
        QTest::newRow("bold") << QChar(u'*');
        QTest::newRow("italic") << QChar(u'_');
        QTest::newRow("strike-through") << QChar(u'~');
    }

    void emphasis()
    {
        QFETCH(QChar, marker);
        const QStringList pieces {QString(marker),      QString(marker),      QStringLiteral("a"),
                                  QStringLiteral(" "),  QStringLiteral("\n"), QStringLiteral("\t"),
                                  QStringLiteral("\v"), QStringLiteral("*_")};
        QRandomGenerator random(4);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::emphasis(text, marker));
        }
    }
    void links_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("maxPieces");
        const QStringList address {
            QStringLiteral("a"),      QStringLiteral("bc"),      QStringLiteral("com"),
            QStringLiteral("www."),   QStringLiteral("http://"), QStringLiteral("https://"),
            QStringLiteral("ftp://"), QStringLiteral("."),       QStringLiteral("."),
            QStringLiteral("/"),      QStringLiteral("]("),      QStringLiteral(")"),
            QStringLiteral("@"),      QStringLiteral(","),       QStringLiteral("!"),
            QStringLiteral("?"),      QStringLiteral(";"),       QStringLiteral("-"),
            QStringLiteral("_"),      QStringLiteral("б"),       QStringLiteral("ё"),
            QStringLiteral("Я"),      QStringLiteral("Ё"),       QStringLiteral(" "),
            QStringLiteral("'"),      QStringLiteral("\""),      QStringLiteral("\r"),
            QStringLiteral("`"),      QStringLiteral("^"),       QStringLiteral("\\"),
            QStringLiteral(":"),      QStringLiteral("#"),       QStringLiteral("&"),
            QStringLiteral("é"),      QStringLiteral("1"),       QStringLiteral("%"),
            QStringLiteral("="),      QStringLiteral("~"),       QStringLiteral("\U0001F600"),
        };
        const QStringList hosts {QStringLiteral("a.com"), QStringLiteral("x.ru"),
                                 QStringLiteral("[l](b.org"), QStringLiteral("a.b.c")};
        QTest::newRow("short texts") << address + hosts + hosts
                + QStringList {QStringLiteral("["), QStringLiteral("]"), QStringLiteral("("),
                               QStringLiteral("\n")}
                                     << 14;
        // Lines longer than a search window, with no label to stretch a match across them.
        QTest::newRow("long lines")
            << address + QStringList {QStringLiteral(" a.com/x "), QStringLiteral(" ru.ru ")}
            << 3000;
    }

    void links()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, maxPieces);
        QVERIFY(QRegularExpression(MarkdownParser::LinkSearchRegExp).isValid());
        QVERIFY(markdown::LinkScanner(MarkdownParser::LinkSearchRegExp).isValid());
        QRandomGenerator random(5);
        const int texts = maxPieces > 100 ? 30 : kTexts;
        int matched = 0;
        for (int i = 0; i < texts; ++i) {
            const QString text = randomText(random, pieces, maxPieces);
            matched += patternreference::linkCount(text);
            COMPARE_OUTCOME(text, patternreference::links(text));
        }
        QVERIFY(matched > texts / 4);
    }

    // A candidate longer than a search window is reported as one, and the scan goes on after
    // the white space that ends it.
    void overlongLinks()
    {
        const markdown::LinkScanner scanner(MarkdownParser::LinkSearchRegExp);
        const QByteArray longLink
            = "https://example.com/" + QByteArray(3 * markdown::LinkScanner::kWindow, 'a');
        const QByteArray text = "see " + longLink + " and b.org";
        const QList<markdown::LinkMatch> matches = scanner.matches(text);
        QCOMPARE(matches.size(), 2);
        QVERIFY(matches.at(0).tooLong);
        QCOMPARE(matches.at(0).whole().start, 4);
        QCOMPARE(matches.at(0).end(), 4 + longLink.size());
        QVERIFY(!matches.at(1).tooLong);
        QCOMPARE(text.mid(matches.at(1).whole().start, matches.at(1).whole().size), "b.org");
    }
};

QTEST_GUILESS_MAIN(MarkdownPatternsTest)
#include "MarkdownPatternsTest.moc"
