// Emoji in rich text: which clusters are emoji (against Unicode's emoji-test.txt and its
// default-presentation property), the large sizes of emoji-only texts, the spans around emoji in
// plain and in Markdown-rendered text (nothing dropped, markup escaped), the variant codes and
// the recent list.
#include "format/emoji/EmojiMarkup.h"
#include "EmojiTable.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
#include <QTextDocument>

using emoji::EmojiMarkup;

namespace {

// The code points of emoji-data.txt with the Emoji_Presentation property.
QList<char32_t> presentationCodePoints()
{
    QFile file(QStringLiteral("/usr/share/unicode/emoji/emoji-data.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<char32_t> points;
    const QRegularExpression line(
        QStringLiteral("^([0-9A-F]+)(?:\\.\\.([0-9A-F]+))?\\s*;\\s*Emoji_Presentation\\b"));
    while (!file.atEnd()) {
        const auto match = line.match(QString::fromUtf8(file.readLine()));
        if (!match.hasMatch())
            continue;
        const uint first = match.captured(1).toUInt(nullptr, 16);
        const uint last = match.hasCaptured(2) ? match.captured(2).toUInt(nullptr, 16) : first;
        for (uint c = first; c <= last; ++c)
            points.append(c);
    }
    return points;
}

QString fromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

const QString kThumbsUpMedium = QStringLiteral("\U0001F44D\U0001F3FD");
const QString kFamily = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
const QString kFlag = QStringLiteral("\U0001F1E9\U0001F1EA");
const QString kKeycap = QStringLiteral("1\uFE0F\u20E3");

} // namespace

class EmojiMarkupTest : public QObject
{
    Q_OBJECT

private slots:
    void everyQualifiedEmojiIsOneEmojiCluster()
    {
        const auto table = emojitest::unicodeEmoji();
        QVERIFY(table.size() > 3000);
        for (const auto &entry : table) {
            const QString text = emojitest::textOfCode(entry.code);
            QVERIFY2(EmojiMarkup::emojiOnlyCount(text) == 1, qPrintable(entry.code));
        }
    }

    void defaultPresentationIsEmojiAlone()
    {
        const auto points = presentationCodePoints();
        QVERIFY(points.size() > 1000);
        for (const char32_t c : points)
            QVERIFY2(EmojiMarkup::isEmojiCluster(fromCodePoint(c)),
                     qPrintable(QString::number(uint(c), 16)));
    }

    void textSymbolsAreText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ellipsis") << QStringLiteral("\u2026");
        QTest::newRow("em dash") << QStringLiteral("\u2014");
        QTest::newRow("euro") << QStringLiteral("\u20AC");
        QTest::newRow("trade mark") << QStringLiteral("\u2122");
        QTest::newRow("copyright") << QStringLiteral("\u00A9");
        QTest::newRow("heart without selector") << QStringLiteral("\u2764");
        QTest::newRow("digit") << QStringLiteral("1");
        QTest::newRow("arabic letter") << QStringLiteral("\u0639");
        QTest::newRow("CJK") << QStringLiteral("\u4E2D");
    }
    void textSymbolsAreText()
    {
        QFETCH(QString, text);
        QVERIFY(!EmojiMarkup::isEmojiCluster(text));
        QCOMPARE(EmojiMarkup::emojiSize(text), 14);
        QCOMPARE(EmojiMarkup::emojifyText(text), text.toHtmlEscaped());
    }

    void emojiOnlySizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        const QString smile = QStringLiteral("\U0001F600");
        QTest::newRow("empty") << QString() << 14;
        for (int n = 1; n <= 7; ++n) {
            static const int sizes[] = {88, 56, 36, 28, 22, 14, 14};
            QTest::addRow("%d emoji", n) << smile.repeated(n) << sizes[n - 1];
        }
        QTest::newRow("skin tone") << kThumbsUpMedium << 88;
        QTest::newRow("flag") << kFlag << 88;
        QTest::newRow("family") << kFamily << 88;
        QTest::newRow("keycap") << kKeycap << 88;
        QTest::newRow("heart with selector") << QStringLiteral("\u2764\uFE0F") << 88;
        QTest::newRow("flag and family") << kFlag + kFamily << 56;
        QTest::newRow("emoji and a space") << smile + u' ' << 14;
        QTest::newRow("emoji and a letter") << smile + u'a' << 14;
        QTest::newRow("ellipsis") << QStringLiteral("\u2026") << 14;
        QTest::newRow("markup") << QStringLiteral("<b>") + smile + QStringLiteral("</b>") << 14;
    }
    void emojiOnlySizes()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QCOMPARE(EmojiMarkup::emojiSize(text), size);
    }

    void plainTextIsEscapedAndKept_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        const QString open
            = QStringLiteral("<span style=\"font-family:'Noto Color Emoji';font-size:14px;\">");
        const QString close = QStringLiteral("</span>");
        QTest::newRow("time and bracket")
            << QStringLiteral("10:30>") << QStringLiteral("10:30&gt;");
        QTest::newRow("custom emoji form")
            << QStringLiteral("<a:smile:123>") << QStringLiteral("&lt;a:smile:123&gt;");
        QTest::newRow("markup") << QStringLiteral("<b>x</b> & y")
                                << QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y");
        QTest::newRow("one run of emoji")
            << QStringLiteral("hi ") + kFamily + kFlag + QStringLiteral("!")
            << QStringLiteral("hi ") + open + kFamily + kFlag + close + QStringLiteral("!");
        QTest::newRow("punctuation between emoji")
            << kThumbsUpMedium + QStringLiteral("\u2026\u2122") + kKeycap
            << open + kThumbsUpMedium + close + QStringLiteral("\u2026\u2122") + open + kKeycap
                + close;
    }
    void plainTextIsEscapedAndKept()
    {
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        const QString rich = EmojiMarkup::emojifyText(plain);
        QCOMPARE(rich, expected);
        // Qt's rich-text reader shows the text exactly as typed.
        QTextDocument document;
        document.setHtml(rich);
        QCOMPARE(document.toPlainText(), plain);
    }

    void markupPassesUnchanged()
    {
        const QString markup
            = QStringLiteral("<b>bold \U0001F600</b> <a href=\"x\">link</a> &lt;") + kFlag;
        const QString rich = EmojiMarkup::emojifyMarkup(markup, 56);
        const QString open
            = QStringLiteral("<span style=\"font-family:'Noto Color Emoji';font-size:56px;\">");
        QCOMPARE(rich,
                 QStringLiteral("<b>bold ") + open
                     + QStringLiteral("\U0001F600</span></b> <a href=\"x\">link</a> &lt;") + open
                     + kFlag + QStringLiteral("</span>"));
    }

    // At the text's own size: the emoji only change font; a text without emoji is not
    // rewritten.
    void colourEmojiKeepsTheSize()
    {
        const QString open = QStringLiteral("<span style=\"font-family:'Noto Color Emoji';\">");
        QCOMPARE(EmojiMarkup::colourEmoji(QStringLiteral("I \u2764\uFE0F <b>it</b>")),
                 QStringLiteral("I ") + open + QStringLiteral("\u2764\uFE0F</span> <b>it</b>"));
        const QString plain = QStringLiteral("<b>I \u2764 it \u2026</b> &amp; 10:30");
        QCOMPARE(EmojiMarkup::colourEmoji(plain), plain);
    }

    void emojiRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("runs");
        QTest::newRow("none") << QStringLiteral("I \u2764 it\u2026") << QList<qsizetype> {};
        QTest::newRow("heart with selector")
            << QStringLiteral("I \u2764\uFE0F it") << QList<qsizetype> {2, 2};
        QTest::newRow("a run, then another")
            << kFlag + kKeycap + QStringLiteral(" and ") + kFamily
            << QList<qsizetype> {0, kFlag.size() + kKeycap.size(),
                                 kFlag.size() + kKeycap.size() + 5, kFamily.size()};
    }
    // Starts and lengths in UTF-16 code units.
    void emojiRuns()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, runs);
        QList<qsizetype> found;
        for (const auto &[start, length] : EmojiMarkup::emojiRuns(text))
            found << start << length;
        QCOMPARE(found, runs);
    }

    void glyphOfCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("waving hand, light")
            << QStringLiteral("1f44b-1f3fb") << QStringLiteral("\U0001F44B\U0001F3FB");
        QTest::newRow("thumbs up, medium") << QStringLiteral("1f44d-1f3fd") << kThumbsUpMedium;
        QTest::newRow("keycap") << QStringLiteral("31-fe0f-20e3") << kKeycap;
        QTest::newRow("not hexadecimal") << QStringLiteral("1f44d-xyz") << QString();
        QTest::newRow("surrogate") << QStringLiteral("d83d") << QString();
        QTest::newRow("beyond Unicode") << QStringLiteral("110000") << QString();
    }
    void glyphOfCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, glyph);
        QCOMPARE(EmojiMarkup::glyphOf(code), glyph);
    }

    void recentList_data()
    {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first pick") << QStringList() << u"a"_s << QStringList {u"a"_s};
        QTest::newRow("already first")
            << QStringList {u"a"_s, u"b"_s} << u"a"_s << QStringList {u"a"_s, u"b"_s};
        QTest::newRow("moves to the front") << QStringList {u"a"_s, u"b"_s, u"c"_s} << u"c"_s
                                            << QStringList {u"c"_s, u"a"_s, u"b"_s};
        QTest::newRow("a duplicate stored earlier goes")
            << QStringList {u"a"_s, u"b"_s, u"b"_s} << u"b"_s << QStringList {u"b"_s, u"a"_s};
        QStringList full;
        for (int i = 0; i < 32; ++i)
            full.append(QString::number(i));
        QStringList expected = full.mid(0, 31);
        expected.prepend(QStringLiteral("new"));
        QTest::newRow("cap 32") << full << u"new"_s << expected;
    }
    void recentList()
    {
        QFETCH(QStringList, recent);
        QFETCH(QString, pick);
        QFETCH(QStringList, expected);
        QCOMPARE(EmojiMarkup::recentAfterPick(recent, pick), expected);
    }
};

VORLANE_TEST_MAIN(EmojiMarkupTest)
#include "EmojiMarkupTest.moc"
