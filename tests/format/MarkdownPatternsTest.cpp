/*
 * Runs random texts through the functions of patternreference, each of which returns an Outcome
 * holding two results for the same text. The slots differ in the pieces their texts are made of,
 * chosen so that near misses are frequent. The first text on which the results disagree ends the
 * test and prints both.
 */
#include "PatternReference.h"

#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

// The hand-written matchers against the Perl-compatible patterns they stand for, on many random
// texts made of the characters those patterns care about.
namespace {

// The number is per run of a slot, so emphasis(), with its three markers, tries 18000 texts.
constexpr int kTexts = 6000;

QString randomText(QRandomGenerator &random, const QStringList &pieces, int maxPieces = 14)
{
    // bounded(n) excludes n, hence the + 1: a text has from 0 to maxPieces pieces, and the empty
    // text is among the cases.
    QString text;
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

QByteArray shown(const QString &text, const patternreference::Outcome &outcome)
{
    // The text is cut before its control characters are spelled out, so the printed form can
    // exceed 200 characters.
    QString escaped = text.left(200);
    escaped.replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    escaped.replace(u'\t', QLatin1String("\\t")).replace(u'\v', QLatin1String("\\v"));
    return (u'"' + escaped + QStringLiteral("\"\n  by hand:    ") + outcome.byHand.left(300)
            + QStringLiteral("\n  by pattern: ") + outcome.byPattern.left(300))
        .toUtf8();
}

// This is a macro because QVERIFY2 returns from the function it stands in: in a helper function it
// would leave only the helper, and the loop would go on.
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
        // A piece listed twice is drawn twice as often. "&g" and "t;" form a whole marker when
        // they meet and a broken one otherwise.
        const QStringList pieces {
            QStringLiteral("&gt;"), QStringLiteral("&gt;"), QStringLiteral(" "),
            QStringLiteral("\t"),   QStringLiteral("\n"),   QStringLiteral("\n"),
            QStringLiteral("\r"),   QStringLiteral("\v"),   QStringLiteral("a"),
            QStringLiteral("&g"),   QStringLiteral("t;")};
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(1);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::quotes(text));
        }
    }

    void fences()
    {
        // Single and triple backticks side by side make runs of other lengths, such as four.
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
        // The cut tags give near misses: "<br" followed by "r>" reads "<brr>", which is no line
        // break.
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
        // "*_" mixes in markers other than the one under test, alone or right beside it.
        const QStringList pieces {QString(marker),      QString(marker),      QStringLiteral("a"),
                                  QStringLiteral(" "),  QStringLiteral("\n"), QStringLiteral("\t"),
                                  QStringLiteral("\v"), QStringLiteral("*_")};
        QRandomGenerator random(4);
        for (int i = 0; i < kTexts; ++i) {
            const QString text = randomText(random, pieces);
            COMPARE_OUTCOME(text, patternreference::emphasis(text, marker));
        }
    }
};

VORLANE_TEST_MAIN(MarkdownPatternsTest)
#include "MarkdownPatternsTest.moc"
