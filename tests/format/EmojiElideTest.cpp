// Texts with emoji cut to a number of lines for rich text, whose items elide nothing: the rich
// text made of the cut text, laid out by Qt's own rich-text document at the width (what a Text
// item shows), takes no more lines than allowed, and one more grapheme would take more; a text
// that fits is kept as it is; clusters stay whole; the prefix keeps its colour.
#include "format/RichTextItemLayout.h"
#include "format/emoji/EmojiElider.h"
#include "format/emoji/EmojiMarkup.h"
#include "support/TestMain.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

using emoji::EmojiMarkup;

namespace {

const QString kHeart = QStringLiteral("\u2764\uFE0F");
const QString kSunWithSelector = QStringLiteral("\u2600\uFE0F");
const QString kFamilyOfThree = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");

// The lines Qt's rich-text document lays the markup out in at width, as a Text item does.
int richLines(const QString &markup, const QFont &font, qreal width)
{
    QTextDocument document;
    richtextitem::layOut(&document, markup, font, width, Qt::AlignLeft);
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

QString richOf(const QString &plain, int emojiSize)
{
    return EmojiMarkup::fittedRichText(QString(), QColor(), plain, QFont(), 0, 0, emojiSize);
}

bool atBoundary(const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(int(position));
    return finder.isAtBoundary();
}

} // namespace

class EmojiElideTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains(EmojiMarkup::colourFontFamily()),
                 "fonts-noto-color-emoji is not installed");
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Inter")),
                 "fonts-inter is not installed");
        m_font = QFont(QStringLiteral("Inter"));
        m_font.setPixelSize(14);
    }

    void cutToLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("emojiSize");
        QTest::addColumn<bool>("cut");

        QTest::newRow("fits one line")
            << QStringLiteral("I %1 it").arg(kHeart) << 200.0 << 1 << 0 << false;
        QTest::newRow("one line, cut")
            << QStringLiteral("I %1 it, and the sun %2 too, all day long")
                   .arg(kHeart, kSunWithSelector)
            << 120.0 << 1 << 0 << true;
        QTest::newRow("two lines of words")
            << QStringLiteral("%1 see you at eight, and bring the long list of what we need")
                   .arg(kHeart)
            << 150.0 << 2 << 0 << true;
        QTest::newRow("emoji only, larger than the text")
            << kHeart.repeated(40) << 150.0 << 2 << 22 << true;
        QTest::newRow("a word longer than the line")
            << QStringLiteral("%1 supercalifragilisticexpialidocious-and-then-some")
                   .arg(kSunWithSelector)
            << 90.0 << 2 << 0 << true;
        QTest::newRow("a family at the cut")
            << QStringLiteral("abc ") + kFamilyOfThree.repeated(30) << 100.0 << 1 << 0 << true;
        QTest::newRow("line breaks kept")
            << QStringLiteral("%1 first\nsecond\nthird").arg(kHeart) << 300.0 << 2 << 0 << true;
        QTest::newRow("line breaks that fit")
            << QStringLiteral("%1 first\nsecond").arg(kHeart) << 300.0 << 2 << 0 << false;
        QTest::newRow("Arabic")
            << QStringLiteral("%1 أراك في الثامنة، وأحضر القائمة الطويلة لما نحتاجه").arg(kHeart)
            << 140.0 << 2 << 0 << true;
    }

    void cutToLines()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(int, lines);
        QFETCH(int, emojiSize);
        QFETCH(bool, cut);

        const QString fitted = emoji::elideToLines(text, m_font, width, lines, emojiSize);
        QVERIFY2(richLines(richOf(fitted, emojiSize), m_font, width) <= lines, qPrintable(fitted));
        if (!cut) {
            QCOMPARE(fitted, text);
            return;
        }
        QVERIFY2(fitted.endsWith(QChar(0x2026)), qPrintable(fitted));
        const QString kept = fitted.chopped(1);
        QVERIFY2(text.startsWith(kept), qPrintable(fitted));
        QVERIFY2(atBoundary(text, kept.size()), qPrintable(fitted));
        // One grapheme more does not fit.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        finder.setPosition(int(kept.size()));
        qsizetype next = finder.toNextBoundary();
        while (next > 0 && next < text.size() && text.at(next - 1).isSpace())
            next = finder.toNextBoundary();
        if (next > 0 && !text.mid(kept.size(), next - kept.size()).contains(u'\n')) {
            const QString more = text.left(next) + QChar(0x2026);
            QVERIFY2(richLines(richOf(more, emojiSize), m_font, width) > lines, qPrintable(more));
        }
    }

    // The rich text: escaped, the emoji in the colour font, spaces and breaks kept, the prefix in
    // its colour.
    void richTextAroundTheCut()
    {
        const QString rich = EmojiMarkup::fittedRichText(
            QStringLiteral("Draft: "), QColor(0xff, 0x61, 0x61),
            QStringLiteral("<b>a</b>  %1\nb").arg(kHeart), m_font, 400, 2);
        QCOMPARE(rich,
                 QStringLiteral("<span style=\"white-space:pre-wrap\"><span "
                                "style=\"color:#ff6161\">Draft: </span>&lt;b&gt;a&lt;/b&gt;  "
                                "<span style=\"font-family:'Noto Color Emoji';\">%1</span>"
                                "<br>b</span>")
                     .arg(kHeart));
        QTextDocument document;
        document.setHtml(rich);
        QCOMPARE(document.toPlainText(), QStringLiteral("Draft: <b>a</b>  %1\nb").arg(kHeart));
    }

    // A prefix too long for the line takes the ellipsis in its colour.
    void prefixCutShort()
    {
        const QString rich
            = EmojiMarkup::fittedRichText(QStringLiteral("Draft of a very long kind: "),
                                          QColor(0xff, 0x61, 0x61), kHeart, m_font, 60, 1);
        QVERIFY2(rich.startsWith(QStringLiteral(
                     "<span style=\"white-space:pre-wrap\"><span style=\"color:#ff6161\">Draft")),
                 qPrintable(rich));
        QVERIFY2(rich.endsWith(QStringLiteral("\u2026</span></span>")), qPrintable(rich));
    }

private:
    QFont m_font;
};

VORLANE_GUI_TEST_MAIN(EmojiElideTest)
#include "EmojiElideTest.moc"
